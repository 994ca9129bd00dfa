#pragma once
// Makes any scene source (weapons, enemies, ambience) follow the player's music or sound switch:
// full `targetVolume` when the followed setting is on, silent when it is off. It applies the
// settings when it becomes active and again on every "ON_VOLUME_CHANGED".
//
//   { "type": "AudioSource", "clip": "Sounds/Weapons/AK47" },
//   { "type": "AudioVolumeRunTimeManager", "isMusic": false, "targetVolume": 0.6 }
#include "engine/audio/AudioSource.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace game {

class AudioVolumeRunTimeManager : public MonoBehaviour {
 public:
  bool isMusic = false;                 ///< follows the music setting when true, else the sound setting
  Ref<AudioSource> selfAudioSources;    ///< the object's source, taken when it becomes active
  float targetVolume = 1.0f;            ///< volume while the setting is on [0, 1]
  bool isAIPlayerGunScript = false;     ///< kept for the scene data; no rule reads it
  float bulletSoundVolumeEnter = 0.0f;  ///< kept for the scene data; no rule reads it
  float reloadVolumeEnter = 0.0f;       ///< kept for the scene data; no rule reads it

  /// Applies the followed setting to the object's source; nothing without a source.
  void OnVolumeChanged();
  /// Makes `go`'s source follow the sound (or music) switch from now on, at the volume the source
  /// has now; nothing when it has no source or already follows. For objects built from templates
  /// that another kit owns (the zombies), which the game completes when it spawns them.
  static AudioVolumeRunTimeManager* Follow(GameObject& go, bool isMusic = false);

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;
};

}  // namespace game
