#pragma once
// A weapon pick-up: lies in the level for 3 to 5 s and hands the player a weapon when walked into.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

namespace game::mission {

class PickUpWeaponItem : public engine::MonoBehaviour {
 public:
  /// The weapon it gives: its display name and its catalogue index.
  std::string weaponName;
  int weaponIndex = 0;
  Ref<engine::AudioSource> audioSource;
  Asset<engine::AudioClip> pickUpClip;
  engine::Vector2 lifetime{3.0f, 5.0f};  ///< random time it lies there [s]

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::Random rng_ = engine::Random::ForObject("PickUpWeaponItem", *this);
};

}  // namespace game::mission
