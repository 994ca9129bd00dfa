#pragma once
// The engine's sound service: a fixed pool of voices over a backend (silent or SDL_mixer), the
// master volume, and pause. Reach it with Engine::Current().Service<AudioSystem>().
//
// Timing: voices run on unscaled time, so a time scale of 0 does not stop them; they hold while
// the application is paused (Application::SetPaused) or AudioListener::SetPause(true). Each
// frame's BeginFrame advances the clocks and retires voices that ended; a voice started in frame
// N sounds for ceil(length / frameTime) frames after it. With SDL_mixer a voice ends when its
// channel does.
//
// Pool: kVoiceCount voices. When all are busy a new sound takes the slot of the oldest one that
// does not loop; when every voice loops the new sound is dropped with a warning.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;
class AudioListener;

/// Names one playback; goes stale (reads as not playing) once the voice ends or is reused.
struct VoiceHandle {
  int slot = -1;
  uint32_t generation = 0;
  bool valid() const { return slot >= 0; }
};

struct VoiceRequest {
  float volume = 1.0f;       ///< [0, 1]; ignored when `owner` is set (the source's volume is used)
  float volumeScale = 1.0f;  ///< multiplies the owner's volume (one-shots)
  float pitch = 1.0f;        ///< [Limit: 0.1 .. 3]
  bool loop = false;
  AudioSource* owner = nullptr;  ///< volume, mute and distance follow this source while it plays
};

class AudioSystem : public EngineSystem {
 public:
  static constexpr int kVoiceCount = 32;

  /// Headless engines (and OUTBREAK_AUDIO=silent) get the silent backend; otherwise it tries
  /// SDL_mixer and stays silent when there is no sound device.
  AudioSystem();
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  /// Switches to SDL_mixer; false (and stays on the current backend) when it cannot open. The
  /// first failure in a process is logged. Voices playing at the switch are stopped.
  bool UseMixer();
  void UseBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  bool isSilent() const { return backend_->isSilent(); }

  /// Multiplies every voice. [0, 1]
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  /// Holds every voice (the listener's pause); the application's pause holds them as well.
  bool paused() const { return listenerPaused_; }
  void SetPaused(bool paused);

  /// Starts a voice; an invalid handle when the clip is empty or no voice is free.
  VoiceHandle Play(const std::shared_ptr<const AudioClip>& clip, const VoiceRequest& request);
  void Stop(VoiceHandle voice);
  void StopAll();
  /// Started, not yet ended, not paused by SetVoicePaused.
  bool IsPlaying(VoiceHandle voice) const;
  /// Still holds a voice (playing or paused by SetVoicePaused).
  bool IsAlive(VoiceHandle voice) const;
  void SetVoicePaused(VoiceHandle voice, bool paused);
  /// Seconds into the clip (wrapped for loops); 0 for a stale handle.
  float TimeOf(VoiceHandle voice) const;
  int activeVoices() const;

  /// Fire and forget at a fixed volume (UI clicks, stingers).
  VoiceHandle PlayClip(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f);

  // Listeners register themselves; the first enabled one is where distances are measured from.
  void AddListener(AudioListener* listener);
  void RemoveListener(AudioListener* listener);
  std::optional<Vector3> ListenerPosition() const;

  void BeginFrame() override;
  void LateStep() override;

 private:
  struct Voice {
    uint32_t generation = 0;
    bool active = false;
    bool paused = false;
    bool loop = false;
    bool owned = false;
    std::shared_ptr<const AudioClip> clip;
    Ref<AudioSource> owner;
    float volume = 1.0f;  ///< unowned voices
    float volumeScale = 1.0f;
    float pitch = 1.0f;
    double elapsed = 0.0;   ///< [s] of clip time
    float applied = -1.0f;  ///< last volume handed to the backend
    uint64_t order = 0;
  };
  Voice* Lookup(VoiceHandle h);
  const Voice* Lookup(VoiceHandle h) const;
  float TargetVolume(const Voice& v) const;
  int FreeSlot(const AudioClip& clip);
  void Release(int slot);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  std::vector<AudioListener*> listeners_;
  float masterVolume_ = 1.0f;
  bool listenerPaused_ = false;
  bool allPaused_ = false;
  bool warnedFull_ = false;
  uint64_t nextOrder_ = 1;
};

}  // namespace engine
