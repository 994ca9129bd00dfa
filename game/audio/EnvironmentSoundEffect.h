#pragma once
// Random ambient one-shots (distant groans, wind) from the object's source: wait a random time
// in [minTime, maxTime] seconds of game time, play one clip of the list picked at random, repeat.
// An empty list plays nothing.
//
//   { "type": "AudioSource", "playOnAwake": false },
//   { "type": "AudioVolumeRunTimeManager" },
//   { "type": "EnvironmentSoundEffect", "effectSoundClipList": ["Sounds/Ambient/Groan"],
//     "minTime": 5, "maxTime": 15 }
#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace game {

class EnvironmentSoundEffect : public MonoBehaviour {
 public:
  std::vector<Asset<AudioClip>> effectSoundClipList;  ///< the ambient clips
  Ref<AudioSource> audioSources;                      ///< the object's source, taken at start
  float minTime = 5.0f;                               ///< [s] shortest wait [Limit: >= 0]
  float maxTime = 15.0f;                              ///< [s] longest wait [Limit: >= minTime]
  /// Seeds the random waits and picks; 0 (default): the engine's stream for this component.
  uint32_t randomSeed = 0;

  /// Schedules the next ambient sound (and the ones after it); replaces a running schedule.
  void PlayEffect();

  void Start() override;
  void OnEnable() override;
  void Serialize(Archive& ar) override;

  /// The wait before the next sound; drawn from the component's generator. [s]
  float NextWait();

 private:
  Routine Schedule();
  void PlayRandomClip();
  engine::Random& Random();

  engine::Random random_;
  bool seeded_ = false;
  bool started_ = false;
  RoutineHandle schedule_;
};

}  // namespace game
