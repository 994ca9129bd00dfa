// SDL_mixer output: voice i is mixer channel i. Clips with PCM data are converted once per
// (clip, pitch) to the device format, which is also how pitch is done (a resample); OGG clips are
// decoded from their file by the mixer and play at their own pitch.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

// The cache only watches its clips, while playing holds them. A clip with no other owner therefore
// lives until its channel is stopped or reused, and its chunk cannot be swept while it sounds.
struct MixerBackend::Impl {
  bool ownsSubsystem = false;
  int frequency = 44100;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  struct Cached {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<std::pair<uint64_t, int>, Cached> chunks;      ///< (clip id, pitch in hundredths)
  std::vector<std::shared_ptr<const AudioClip>> playing;  ///< keeps a voice's clip (and chunk) alive
  std::vector<bool> paused;
  bool allPaused = false;
  int startsSinceSweep = 0;

  // The caller owns the chunk; null means there is nothing to play or the conversion failed. A
  // clip without PCM data is loaded from its file and pitch is ignored.
  Mix_Chunk* Convert(const AudioClip& clip, float pitch) {
    if (!clip.hasData()) {
      if (clip.file.empty()) return nullptr;
      Mix_Chunk* c = Mix_LoadWAV(clip.file.string().c_str());
      if (!c) Log::Write(LogLevel::Error, "Audio: cannot decode " + clip.file.string() + ": " + Mix_GetError());
      return c;
    }
    // Pitch is made by misstating the source rate: a 22050 Hz clip at pitch 2 is declared as 44100
    // Hz, so on a 44100 Hz device its samples pass unresampled and play in half the time.
    int sourceRate = static_cast<int>(std::lround(clip.frequency() * pitch));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), sourceRate, format,
                          static_cast<Uint8>(channels), frequency) < 0) {
      Log::Write(LogLevel::Error, "Audio: cannot convert clip \"" + clip.name + "\": " + SDL_GetError());
      return nullptr;
    }
    size_t bytes = clip.data().size() * sizeof(int16_t);
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place, so the buffer must hold the largest intermediate result, len_mult
    // times the input. It comes from SDL_malloc because Mix_FreeChunk releases it with SDL's own
    // allocator.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)) + 16));
    if (!buffer) return nullptr;
    std::memcpy(buffer, clip.data().data(), bytes);
    cvt.buf = buffer;
    Uint32 length = static_cast<Uint32>(bytes);
    if (cvt.needed) {
      if (SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(buffer);
        return nullptr;
      }
      length = static_cast<Uint32>(cvt.len_cvt);
    }
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
      SDL_free(buffer);
      return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the buffer too
    chunk->abuf = buffer;
    chunk->alen = length;
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
  }

  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    // Every 64th call frees the chunks of clips that are gone. The requested clip is held by the
    // caller, so its own entry survives the sweep.
    if (++startsSinceSweep >= 64) {
      startsSinceSweep = 0;
      for (auto it = chunks.begin(); it != chunks.end();) {
        if (it->second.clip.expired()) {
          Mix_FreeChunk(it->second.chunk);
          it = chunks.erase(it);
        } else {
          ++it;
        }
      }
    }
    // Start clamps pitch to 0.1 .. 3, so a PCM clip has keys 10 to 300. Pitch 1.234 gives key 123
    // and is converted at 1.23, so every request that shares a key sounds the same.
    int pitchKey = clip->hasData() ? static_cast<int>(std::lround(pitch * 100.0f)) : 100;
    auto key = std::make_pair(clip->id(), pitchKey);
    auto it = chunks.find(key);
    if (it != chunks.end()) return it->second.chunk;
    Mix_Chunk* chunk = Convert(*clip, pitchKey / 100.0f);
    // A failed conversion is not cached, so the next start tries again.
    if (chunk) chunks[key] = {clip, chunk};
    return chunk;
  }
};

std::unique_ptr<MixerBackend> MixerBackend::Open(int voices, std::string* error) {
  auto impl = std::make_unique<Impl>();
  // Only a subsystem started here is shut down here; one that was already running belongs to
  // someone else.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("SDL audio: ") + SDL_GetError();
      return nullptr;
    }
    impl->ownsSubsystem = true;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (error) *error = std::string("Mix_OpenAudio: ") + Mix_GetError();
    if (impl->ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);  // OGG chunks; WAV needs nothing, so a failure here is not fatal
  // Convert targets the format the device reports, not the one asked for.
  Mix_QuerySpec(&impl->frequency, &impl->format, &impl->channels);
  Mix_AllocateChannels(voices);
  impl->playing.resize(static_cast<size_t>(voices));
  impl->paused.resize(static_cast<size_t>(voices));
  return std::unique_ptr<MixerBackend>(new MixerBackend(std::move(impl)));
}

MixerBackend::MixerBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MixerBackend::~MixerBackend() {
  // Channels stop before their chunks are freed, and the chunks go before the device closes.
  Mix_HaltChannel(-1);
  for (auto& [key, cached] : impl_->chunks) Mix_FreeChunk(cached.chunk);
  impl_->chunks.clear();
  Mix_CloseAudio();
  Mix_Quit();
  if (impl_->ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerBackend::Start(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceStart& start) {
  if (voice < 0 || voice >= static_cast<int>(impl_->playing.size()) || !clip || clip->samples() <= 0) return false;
  Mix_Chunk* chunk = impl_->ChunkFor(clip, std::clamp(start.pitch, 0.1f, 3.0f));
  if (!chunk) return false;
  // The old sound is halted before the volume changes, so it does not jump, and the volume is set
  // before playing, so the new one does not begin at the old level. Volume 0.5 becomes 64 of 128.
  Mix_HaltChannel(voice);
  Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(start.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(voice, chunk, start.loop ? -1 : 0) < 0) {
    Log::Write(LogLevel::Warning, std::string("Audio: cannot play \"") + clip->name + "\": " + Mix_GetError());
    return false;
  }
  impl_->playing[voice] = clip;
  impl_->paused[voice] = false;
  // A sound started during a global pause is held at once, then released by SetAllPaused(false).
  if (impl_->allPaused) Mix_Pause(voice);
  return true;
}

void MixerBackend::Stop(int voice) {
  if (voice < 0 || voice >= static_cast<int>(impl_->playing.size())) return;
  Mix_HaltChannel(voice);
  impl_->playing[voice].reset();
  impl_->paused[voice] = false;
}

void MixerBackend::SetVolume(int voice, float volume) {
  if (voice < 0 || voice >= static_cast<int>(impl_->playing.size())) return;
  Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerBackend::SetPaused(int voice, bool paused) {
  if (voice < 0 || voice >= static_cast<int>(impl_->playing.size())) return;
  // The voice's own flag is recorded even during a global pause; resuming the channel is then left
  // to SetAllPaused.
  impl_->paused[voice] = paused;
  if (paused)
    Mix_Pause(voice);
  else if (!impl_->allPaused)
    Mix_Resume(voice);
}

bool MixerBackend::IsPlaying(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(impl_->playing.size()) || !impl_->playing[voice]) return false;
  // Mix_Playing also counts paused channels, so a paused voice does not read as ended.
  return Mix_Playing(voice) != 0;
}

void MixerBackend::Advance(double) {}  // the device keeps time

void MixerBackend::SetAllPaused(bool paused) {
  impl_->allPaused = paused;
  if (paused) {
    Mix_Pause(-1);
    return;
  }
  // Mix_Resume(-1) would also wake voices that were paused one by one.
  for (size_t i = 0; i < impl_->paused.size(); ++i)
    if (!impl_->paused[i]) Mix_Resume(static_cast<int>(i));
}

int MixerBackend::deviceFrequency() const { return impl_->frequency; }
int MixerBackend::deviceChannels() const { return impl_->channels; }

}  // namespace engine
