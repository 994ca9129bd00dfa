/*
 * Lets a game object play sounds through the AudioSystem and tells it where the listener is. An
 * AudioSource holds only voice handles: one for the main clip and a list for one-shots. Play and
 * PlayOneShot pass the source as owner, and the AudioSystem then calls back into EffectiveVolume
 * to set the level of its voices. Handles may outlive their voices, because the AudioSystem
 * ignores those that no longer match. Listeners add and remove themselves as they are enabled and
 * disabled.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem* AudioSource::System() const {
  Engine* engine = Engine::TryCurrent();
  return engine ? &engine->Service<AudioSystem>() : nullptr;
}

// Restarts the main clip from the beginning if it is already sounding. The old voice is stopped
// even when no clip is set; one-shots are not touched.
void AudioSource::Play() {
  AudioSystem* audio = System();
  if (!audio) return;
  audio->Stop(main_);
  main_ = {};
  paused_ = false;
  if (!clip) {
    Log::Write(LogLevel::Warning,
               "AudioSource on \"" + (gameObject() ? gameObject()->name : std::string("?")) + "\" has no clip to play");
    return;
  }
  VoiceRequest request;
  // No volume is set in the request, because an owned voice takes its level from EffectiveVolume.
  request.owner = this;
  request.loop = loop;
  request.pitch = pitch;
  main_ = audio->Play(clip.ptr, request);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  AudioSystem* audio = System();
  if (!audio || !oneShot) return;
  // Drops handles of ended one-shots so the list does not grow with every shot. IsAlive is used
  // rather than IsPlaying because a paused voice must stay listed for UnPause to reach it.
  std::erase_if(oneShots_, [audio](VoiceHandle h) { return !audio->IsAlive(h); });
  VoiceRequest request;
  request.owner = this;
  request.volumeScale = volumeScale;
  request.pitch = pitch;
  VoiceHandle h = audio->Play(oneShot, request);
  if (h.valid()) {
    oneShots_.push_back(h);
    // A one-shot started while the source is paused is held at once and sounds after UnPause.
    if (paused_) audio->SetVoicePaused(h, true);
  }
}

// Shared by Stop, OnDisable and OnDestroy. FindService with a null check lets it run when there is
// no engine or audio system left; the handles are cleared either way.
void AudioSource::StopVoices() {
  Engine* engine = Engine::TryCurrent();
  AudioSystem* audio = engine ? engine->FindService<AudioSystem>() : nullptr;
  if (audio) {
    audio->Stop(main_);
    for (VoiceHandle h : oneShots_) audio->Stop(h);
  }
  main_ = {};
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Stop() { StopVoices(); }

void AudioSource::Pause() {
  AudioSystem* audio = System();
  if (!audio) return;
  // Set even when nothing is sounding, since PlayOneShot and isPlaying read it later.
  paused_ = true;
  audio->SetVoicePaused(main_, true);
  for (VoiceHandle h : oneShots_) audio->SetVoicePaused(h, true);
}

void AudioSource::UnPause() {
  AudioSystem* audio = System();
  if (!audio) return;
  paused_ = false;
  audio->SetVoicePaused(main_, false);
  for (VoiceHandle h : oneShots_) audio->SetVoicePaused(h, false);
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  Engine* engine = Engine::TryCurrent();
  AudioSystem* audio = engine ? engine->FindService<AudioSystem>() : nullptr;
  if (!audio) return false;
  if (audio->IsPlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [audio](VoiceHandle h) { return audio->IsPlaying(h); });
}

float AudioSource::time() const {
  Engine* engine = Engine::TryCurrent();
  AudioSystem* audio = engine ? engine->FindService<AudioSystem>() : nullptr;
  return audio ? audio->TimeOf(main_) : 0.0f;
}

// A voice already sounding keeps its old clip; the new one is used at the next Play. The path is
// copied before the pointer is moved from.
void AudioSource::SetClip(std::shared_ptr<AudioClip> newClip) {
  clip.path = newClip ? newClip->path : std::string();
  clip.ptr = std::move(newClip);
}

// Example: volume 0.8, spatialBlend 0.5, minDistance 1 and a listener 4 m away give a gain of 1/4,
// so the result is 0.8 * (0.5 + 0.5 * 0.25) = 0.5. Without a listener the sound is treated as
// flat.
float AudioSource::EffectiveVolume() const {
  if (mute) return 0.0f;
  float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  float blend = std::isfinite(spatialBlend) ? std::clamp(spatialBlend, 0.0f, 1.0f) : 0.0f;
  if (blend <= 0.0f || !gameObject()) return v;
  Engine* engine = Engine::TryCurrent();
  AudioSystem* audio = engine ? engine->FindService<AudioSystem>() : nullptr;
  auto listener = audio ? audio->ListenerPosition() : std::nullopt;
  if (!listener) return v;
  // Inverse-distance rolloff between the two distances, as a logarithmic curve does.
  float minD = std::max(minDistance, 0.01f);
  // std::clamp needs its lower bound not above the upper, so maxD is raised to minD when the
  // fields are the wrong way round.
  float maxD = std::max(maxDistance, minD);
  // Beyond maxD the gain stops falling but does not reach zero: with distances 1 and 50 it stays
  // at 0.02.
  float d = std::clamp(Vec3::Distance(*listener, transform()->position()), minD, maxD);
  float gain = minD / d;
  return v * (1.0f - blend + blend * gain);
}

void AudioSource::OnEnable() {
  // Testing the clip here avoids the warning that Play logs for a source without one.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { StopVoices(); }

void AudioSource::OnDestroy() { StopVoices(); }

void AudioSource::Serialize(Archive& ar) {
  ar.Field("clip", clip);
  ar.Field("volume", volume);
  ar.Field("mute", mute);
  ar.Field("loop", loop);
  ar.Field("playOnAwake", playOnAwake);
  ar.Field("pitch", pitch);
  ar.Field("spatialBlend", spatialBlend);
  ar.Field("minDistance", minDistance);
  ar.Field("maxDistance", maxDistance);
  // The range checks apply to loading only. They are written as negated conditions so that NaN,
  // which fails every comparison, is rejected too.
  if (!ar.IsReading()) return;
  const std::string& at = ar.where();
  if (!(volume >= 0.0f && volume <= 1.0f)) throw SerializeError(at + ".volume: must be between 0 and 1");
  if (!(pitch >= 0.1f && pitch <= 3.0f)) throw SerializeError(at + ".pitch: must be between 0.1 and 3");
  if (!(spatialBlend >= 0.0f && spatialBlend <= 1.0f))
    throw SerializeError(at + ".spatialBlend: must be between 0 and 1");
  if (!(minDistance > 0.0f && maxDistance >= minDistance))
    throw SerializeError(at + ".minDistance/maxDistance: need 0 < minDistance <= maxDistance");
}

// ---- AudioListener ----------------------------------------------------------------------------

void AudioListener::SetPause(bool paused) { Engine::Current().Service<AudioSystem>().SetPaused(paused); }
bool AudioListener::pause() { return Engine::Current().Service<AudioSystem>().paused(); }
void AudioListener::SetVolume(float v) { Engine::Current().Service<AudioSystem>().SetMasterVolume(v); }
float AudioListener::volume() { return Engine::Current().Service<AudioSystem>().masterVolume(); }

void AudioListener::OnEnable() {
  if (Engine* engine = Engine::TryCurrent()) engine->Service<AudioSystem>().AddListener(this);
}

void AudioListener::OnDisable() {
  Engine* engine = Engine::TryCurrent();
  if (AudioSystem* audio = engine ? engine->FindService<AudioSystem>() : nullptr) audio->RemoveListener(this);
}

void RegisterAudioComponents() {
  RegisterAudioResources();
  auto& registry = ComponentRegistry::Instance();
  // The Has checks make repeated calls harmless.
  if (!registry.Has("AudioSource")) registry.Register<AudioSource>("AudioSource");
  if (!registry.Has("AudioListener")) registry.Register<AudioListener>("AudioListener");
}

}  // namespace engine
