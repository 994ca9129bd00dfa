#pragma once
// The crosshair's label: hidden when created; it remembers the camera and the player when it starts
// and does nothing per frame (the aiming help it once had is not part of the game).
#include <cstdint>

#include "game/core/GameCommon.h"

namespace engine {
class Camera;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class CrossHairHp : public MonoBehaviour {
 public:
  Ref<engine::ui::Text> nameLable;  ///< "Text_Name" below it
  uint32_t enemyMask = 0x2000000;   ///< layer 25 only
  float AssistedTargetingRadius = 1.0f;
  Ref<engine::Camera> m_PlayerCamera;
  Ref<GameObject> Player;  ///< the object tagged "Player"
  bool m_Interacting = false;
  Ref<GameObject> m_CurrentTrackedEnemy;

  void Awake() override;
  void Start() override;
};

}  // namespace game
