#pragma once
// Where voices go: the silent backend for headless runs and tests, or SDL_mixer. The AudioSystem
// owns the voice slots (0..voiceCount-1) and tells the backend what each one does; the backend
// reports whether a voice is still sounding.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct VoiceStart {
  float volume = 1.0f;  ///< [0, 1], master volume already applied
  float pitch = 1.0f;   ///< playback rate [Limit: 0.1 .. 3]
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  /// True when nothing reaches a speaker (headless); voice timing is the same either way.
  virtual bool isSilent() const = 0;

  /// Starts `clip` on `voice`, replacing whatever it played. False when the clip cannot play.
  virtual bool Start(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceStart& start) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  /// A paused voice keeps its place and still counts as sounding.
  virtual void SetPaused(int voice, bool paused) = 0;
  /// The voice has started and not yet ended (a loop ends only when stopped).
  virtual bool IsPlaying(int voice) const = 0;
  /// Called once a frame with the real seconds that passed, unless everything is paused.
  virtual void Advance(double seconds) = 0;
  /// Pause or resume every voice at once (application in the background).
  virtual void SetAllPaused(bool paused) = 0;
};

/// Plays nothing, but keeps each voice's clock: a voice sounds for its clip's length divided by
/// its pitch, counted in the seconds handed to Advance(); a looping voice until stopped.
class SilentBackend : public AudioBackend {
 public:
  explicit SilentBackend(int voices);
  const char* name() const override { return "silent"; }
  bool isSilent() const override { return true; }
  bool Start(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceStart& start) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetPaused(int voice, bool paused) override;
  bool IsPlaying(int voice) const override;
  void Advance(double seconds) override;
  void SetAllPaused(bool paused) override { allPaused_ = paused; }

  /// What a voice would sound at now, for tests: 0 when it is not playing.
  float VolumeOf(int voice) const;

 private:
  struct Voice {
    bool active = false;
    bool paused = false;
    bool loop = false;
    double elapsed = 0.0;  ///< [s] of playback at pitch
    double length = 0.0;   ///< [s] at pitch
    float volume = 0.0f;
  };
  bool Valid(int voice) const { return voice >= 0 && voice < static_cast<int>(voices_.size()); }
  std::vector<Voice> voices_;
  bool allPaused_ = false;
};

/// SDL_mixer output. Open() starts SDL's audio subsystem and the mixer; it fails (nullptr, with
/// the reason) when there is no sound device. One mixer backend at a time.
class MixerBackend : public AudioBackend {
 public:
  static std::unique_ptr<MixerBackend> Open(int voices, std::string* error);
  ~MixerBackend() override;
  const char* name() const override { return "SDL_mixer"; }
  bool isSilent() const override { return false; }
  bool Start(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceStart& start) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetPaused(int voice, bool paused) override;
  bool IsPlaying(int voice) const override;
  void Advance(double seconds) override;
  void SetAllPaused(bool paused) override;

  int deviceFrequency() const;
  int deviceChannels() const;

  struct Impl;

 private:
  explicit MixerBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
