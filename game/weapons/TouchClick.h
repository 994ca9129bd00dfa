#pragma once
// The mission's touch layer: the sticks feed the first-person kit (LookController,
// InputController), and TouchClick owns the grenade and medical-kit buttons with their counters,
// the ammunition readout and the weapon switch. A grenade or a medical kit costs 5 gold on the spot
// when none is left. The kit's desktop keys "Grenade", "Cure" and "ChangeWeapon" press the same
// buttons.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/tween/Tween.h"
#include "game/core/GameCommon.h"

namespace engine {
class Animator;
class Camera;
class CharacterController;
namespace ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace engine
namespace kits::fps {
class PlayerEventHandler;
class FirstPersonInput;
}  // namespace kits::fps

namespace game {

class TouchClick : public engine::MonoBehaviour {
 public:
  static constexpr int kGoldPrice = 5;  ///< one grenade or one medical kit bought in a mission
  static constexpr int kHealStep = 10;  ///< health the bar climbs per step
  static constexpr float kHealStepSeconds = 0.1f;

  Ref<engine::ui::Button> btn_Grenade;
  Ref<engine::ui::Text> tx_GrenadeNum;
  Ref<GameObject> img_GrenadeBuy;  ///< shown instead of the count when none is left
  Ref<engine::ui::Button> btn_Cure;
  Ref<engine::ui::Text> tx_CureCount;
  Ref<GameObject> img_CureBuy;
  Ref<engine::ui::Text> tx_Ammo;
  Ref<engine::ui::Text> tx_Clip;
  Ref<engine::ui::CanvasGroup> trans_Tips;  ///< the not-enough-gold hint
  bool isFirstGrenade = false;              ///< star 1 lit this mission
  int32_t jiaHealth = 0;                    ///< health still to climb into the bar

  void OnGrenadeClick();
  void OnCureClick();
  void OnChangeWeaponClick();
  void GrenadeNumUpdate();
  void CureNumUpdate();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  kits::fps::PlayerEventHandler* FPPlayer();
  void ShowTips(float stay);
  Routine HealBar();
  Ref<kits::fps::PlayerEventHandler> m_FPPlayer;
  engine::RoutineHandle heal_;
  engine::TweenHandle tips_;
  int shownAmmo_ = -1, shownClip_ = -1;
};

}  // namespace game
