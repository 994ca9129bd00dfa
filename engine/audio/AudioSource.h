#pragma once
// Sound components, as templates name them:
//
//   { "type": "AudioSource", "clip": "Music/Alert", "volume": 0.8, "mute": false, "loop": false,
//     "playOnAwake": false, "pitch": 1.0, "spatialBlend": 0.0, "minDistance": 1, "maxDistance": 50 }
//   { "type": "AudioListener" }
//
// isPlaying is true while the main clip (Play) or any one-shot (PlayOneShot) sounds, and false
// while paused (Pause). Stop ends both. Mute and volume never change it. The source's volume, mute
// and distance are applied to its voices every frame; loop, pitch and clip are read at Play().
// Disabling the component (or its object) stops it; enabling it plays again when playOnAwake.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Serialize.h"

namespace engine {

class AudioSource : public Component {
 public:
  Asset<AudioClip> clip;
  float volume = 1.0f;  ///< [0, 1]
  bool mute = false;    ///< silences without stopping
  bool loop = false;
  bool playOnAwake = true;     ///< starts playing each time it is enabled
  float pitch = 1.0f;          ///< playback rate, changes length too [Limit: 0.1 .. 3]
  float spatialBlend = 0.0f;   ///< 0: flat (2D), 1: full distance rolloff from the listener
  float minDistance = 1.0f;    ///< [m] full volume inside
  float maxDistance = 500.0f;  ///< [m] rolloff stops here

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `oneShot` over whatever plays, at volume × volumeScale, never looping.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;
  /// Seconds into the main clip; 0 when it is not playing.
  float time() const;
  void SetClip(std::shared_ptr<AudioClip> newClip);
  /// What a voice of this source sounds at now: volume, mute and distance.
  float EffectiveVolume() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

 private:
  AudioSystem* System() const;
  void StopVoices();

  VoiceHandle main_;
  std::vector<VoiceHandle> oneShots_;
  bool paused_ = false;
};

/// Where the player hears from (on the camera); also the global listener settings.
class AudioListener : public Component {
 public:
  /// Holds every sound while paused; they go on where they were when released.
  static void SetPause(bool paused);
  static bool pause();
  /// Master volume [0, 1].
  static void SetVolume(float volume);
  static float volume();

  void OnEnable() override;
  void OnDisable() override;
};

/// Registers AudioSource and AudioListener for data, and the clip resource type; safe to call
/// more than once.
void RegisterAudioComponents();

}  // namespace engine
