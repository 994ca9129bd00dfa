/*
 * Shares a fixed set of voice slots among all sounds and mirrors their state to a backend, which
 * is silent or SDL_mixer. Play claims a slot and returns a handle made of slot and generation; the
 * other voice calls go through Lookup, which rejects handles to a voice since released. Once per
 * frame BeginFrame applies the global pause, advances the clocks and frees finished voices, and
 * LateStep sends changed volumes. Slot numbers are the same here and in the backend, so both must
 * be created with kVoiceCount voices.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Process-wide rather than per AudioSystem, so creating several systems on a machine without a
// sound device logs the warning once.
bool g_loggedMixerFailure = false;

bool SilentRequested() {
  const char* env = std::getenv("OUTBREAK_AUDIO");
  return env && std::strcmp(env, "silent") == 0;
}

}  // namespace

// Starts on the silent backend and then tries the mixer, so backend_ is valid even if no device
// opens.
AudioSystem::AudioSystem() : AudioSystem(std::make_unique<SilentBackend>(kVoiceCount)) {
  Engine* engine = Engine::TryCurrent();
  if (engine && !engine->config().headless && !SilentRequested()) UseMixer();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)), voices_(kVoiceCount) {
  if (!backend_) backend_ = std::make_unique<SilentBackend>(kVoiceCount);
}

AudioSystem::~AudioSystem() { StopAll(); }

bool AudioSystem::UseMixer() {
  // Already on the mixer: opening a second one is avoided and the sounding voices are left alone.
  if (dynamic_cast<MixerBackend*>(backend_.get())) return true;
  std::string error;
  auto mixer = MixerBackend::Open(kVoiceCount, &error);
  if (!mixer) {
    if (!g_loggedMixerFailure) {
      g_loggedMixerFailure = true;
      Log::Write(LogLevel::Warning, "Audio: no sound device (" + error + "); playing silently");
    }
    return false;
  }
  UseBackend(std::move(mixer));
  return true;
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  // Must come before the swap, since Release stops each voice on the backend that is playing it.
  // Handles held by callers go stale here.
  StopAll();
  backend_ = std::move(backend);
  // Records the new backend as not paused; if a hold is in force, the next BeginFrame sees the
  // difference and applies it.
  allPaused_ = false;
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

// Only records the wish. BeginFrame combines it with the application's own pause and tells the
// backend.
void AudioSystem::SetPaused(bool paused) { listenerPaused_ = paused; }

// A handle to slot 3 with generation 5 stops matching once Release has raised the slot to 6, so it
// cannot affect the sound that takes the slot next.
AudioSystem::Voice* AudioSystem::Lookup(VoiceHandle h) {
  if (h.slot < 0 || h.slot >= static_cast<int>(voices_.size())) return nullptr;
  Voice& v = voices_[h.slot];
  return v.active && v.generation == h.generation ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::Lookup(VoiceHandle h) const { return const_cast<AudioSystem*>(this)->Lookup(h); }

float AudioSystem::TargetVolume(const Voice& v) const {
  float base = v.volume;
  // The owned flag tells a voice that never had a source from one whose source is gone. The latter
  // is silent until BeginFrame releases it.
  if (v.owned) {
    AudioSource* owner = v.owner.get();
    base = owner ? owner->EffectiveVolume() : 0.0f;
  }
  // The scale may exceed 1, so the product is clamped: 0.5 * 1.5 * 0.8 gives 0.6, but 1 * 1.5 * 1
  // gives 1.
  return std::clamp(base * v.volumeScale * masterVolume_, 0.0f, 1.0f);
}

// Prefers an idle slot. If all are taken, it cuts off the non-looping voice that started first;
// loops are never taken over. With orders 7, 4 (looping) and 9, the voice with order 7 goes.
// Returns -1 when every voice loops, which is logged once.
int AudioSystem::FreeSlot(const AudioClip& clip) {
  int oldest = -1;
  for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
    if (!voices_[i].active) return i;
    if (!voices_[i].loop && (oldest < 0 || voices_[i].order < voices_[oldest].order)) oldest = i;
  }
  if (oldest < 0 && !warnedFull_) {
    warnedFull_ = true;
    Log::Write(LogLevel::Warning, "Audio: all " + std::to_string(voices_.size()) + " voices are looping; \"" +
                                      clip.name + "\" is not played");
  }
  if (oldest >= 0) Release(oldest);
  return oldest;
}

void AudioSystem::Release(int slot) {
  Voice& v = voices_[slot];
  if (!v.active) return;
  backend_->Stop(slot);
  v.active = false;
  v.clip.reset();
  v.owner.reset();
  // Makes every handle to the ended sound invalid.
  ++v.generation;
}

VoiceHandle AudioSystem::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceRequest& request) {
  // A clip without frames has nothing to play, so it gets no slot and no other voice is cut off
  // for it.
  if (!clip || clip->samples() <= 0) return {};
  int slot = FreeSlot(*clip);
  if (slot < 0) return {};
  Voice& v = voices_[slot];
  v.active = true;
  v.paused = false;
  v.loop = request.loop;
  v.owned = request.owner != nullptr;
  v.owner = request.owner;
  v.clip = clip;
  v.volume = std::isfinite(request.volume) ? std::clamp(request.volume, 0.0f, 1.0f) : 1.0f;
  v.volumeScale = std::isfinite(request.volumeScale) ? std::max(request.volumeScale, 0.0f) : 1.0f;
  v.pitch = std::isfinite(request.pitch) ? std::clamp(request.pitch, 0.1f, 3.0f) : 1.0f;
  v.elapsed = 0.0;
  v.order = nextOrder_++;
  // Needs owner, volume and scale already set above, because TargetVolume reads them. Starting at
  // this level means the first moments are not heard at a wrong volume.
  v.applied = TargetVolume(v);
  VoiceStart start;
  start.volume = v.applied;
  start.pitch = v.pitch;
  start.loop = v.loop;
  // No handle has been given out for this start, so the generation need not change.
  if (!backend_->Start(slot, clip, start)) {
    v.active = false;
    v.clip.reset();
    v.owner.reset();
    return {};
  }
  return {slot, v.generation};
}

VoiceHandle AudioSystem::PlayClip(const std::shared_ptr<const AudioClip>& clip, float volume) {
  VoiceRequest request;
  request.volume = volume;
  return Play(clip, request);
}

void AudioSystem::Stop(VoiceHandle voice) {
  if (Lookup(voice)) Release(voice.slot);
}

void AudioSystem::StopAll() {
  for (int i = 0; i < static_cast<int>(voices_.size()); ++i) Release(i);
}

// A paused voice is alive but not playing.
bool AudioSystem::IsAlive(VoiceHandle voice) const { return Lookup(voice) && backend_->IsPlaying(voice.slot); }

bool AudioSystem::IsPlaying(VoiceHandle voice) const {
  const Voice* v = Lookup(voice);
  return v && !v->paused && backend_->IsPlaying(voice.slot);
}

void AudioSystem::SetVoicePaused(VoiceHandle voice, bool paused) {
  // Acts on a change only, so repeated calls do not reach the backend.
  if (Voice* v = Lookup(voice); v && v->paused != paused) {
    v->paused = paused;
    backend_->SetPaused(voice.slot, paused);
  }
}

float AudioSystem::TimeOf(VoiceHandle voice) const {
  const Voice* v = Lookup(voice);
  if (!v || !v->clip) return 0.0f;
  double length = v->clip->length();
  if (length <= 0.0) return 0.0f;
  // For a 2 s clip at pitch 1.5, 3 s of real time make elapsed 4.5: a loop reports 0.5 and a
  // single play is capped at 2.
  double t = v->loop ? std::fmod(v->elapsed, length) : std::min(v->elapsed, length);
  return static_cast<float>(t);
}

int AudioSystem::activeVoices() const {
  int n = 0;
  for (int i = 0; i < static_cast<int>(voices_.size()); ++i)
    if (voices_[i].active && backend_->IsPlaying(i)) ++n;
  return n;
}

void AudioSystem::AddListener(AudioListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

std::optional<Vector3> AudioSystem::ListenerPosition() const {
  if (listeners_.empty()) return std::nullopt;
  // The listener added first wins. When it is removed, the next in the list takes over.
  return listeners_.front()->transform()->position();
}

void AudioSystem::BeginFrame() {
  Engine* engine = Engine::TryCurrent();
  bool hold = listenerPaused_ || (engine && engine->app().paused);
  if (hold != allPaused_) {
    allPaused_ = hold;
    backend_->SetAllPaused(hold);
  }
  if (!hold && engine) {
    // Unscaled time keeps sounds at normal speed when game time is slowed or stopped.
    double dt = engine->time().unscaledDeltaTime;
    backend_->Advance(dt);
    for (Voice& v : voices_)
      if (v.active && !v.paused) v.elapsed += dt * v.pitch;
  }
  for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
    Voice& v = voices_[i];
    if (!v.active) continue;
    // Runs after Advance, so voices that ended in this step free their slots in the same frame.
    // Voices whose source was destroyed are stopped here too.
    if (!backend_->IsPlaying(i) || (v.owned && !v.owner)) Release(i);
  }
}

void AudioSystem::LateStep() {
  for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
    Voice& v = voices_[i];
    if (!v.active) continue;
    float target = TargetVolume(v);
    // The difference is taken from the last value sent, not from the last frame, so a slow fade
    // adds up until it passes the threshold.
    if (std::fabs(target - v.applied) > 1e-4f) {
      v.applied = target;
      backend_->SetVolume(i, target);
    }
  }
}

}  // namespace engine
