#pragma once
// The crosshair's state for the HUD: how wide shots spread now, whether it shows, and what it is
// on. Put it on the player (or its camera). The weapon handler adds its bloom to every shot.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "kits/fps/Layers.h"

namespace kits::fps {

class PlayerEventHandler;

class Crosshair : public engine::Component {
 public:
  float bloomPerShot = 1.0f;  ///< spread added by each shot [degrees] [Limit: >= 0]
  float maxBloom = 6.0f;      ///< [degrees] [Limit: >= 0]
  float recovery = 8.0f;      ///< bloom lost per second [degrees/s] [Limit: >= 0]
  bool trackTargets = true;   ///< look for a damage receiver under the crosshair each frame
  float trackRange = 100.0f;  ///< [m]
  uint32_t trackMask = kPlayerShotMask;

  /// Extra spread from recent shots [degrees].
  float bloom() const { return bloom_; }
  /// The held weapon's own spread plus the bloom [degrees]: what the HUD draws.
  float spread() const;
  /// Hidden while reloading, zoomed or dead.
  bool visible() const;
  /// The object (with an IDamageReceiver) under the crosshair, or nullptr; none while not tracking.
  engine::GameObject* target() const { return target_.get(); }

  void OnShot();

  void Awake() override;
  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  float bloom_ = 0.0f;
  engine::Ref<engine::GameObject> target_;
  engine::Ref<PlayerEventHandler> handler_;
};

}  // namespace kits::fps
