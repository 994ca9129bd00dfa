#pragma once
// The sniper scope and the reload ring:
//   WeaponZoomSelected  on a sniper weapon's model: announces that the weapon is in the hand.
//   WeaponZoomBtn       the HUD's zoom button, shown while a sniper weapon is held.
//   WeaponZoom          the full-screen scope overlay with its frame bars; kicks up on each shot.
//   ReloadTimeLookPad   the reload ring in place of the crosshair, and buying a magazine by
//                       pressing the look pad when the spare rounds are gone.
//   ZoomReload          the player inventory, with the automatic reload timed for sniper weapons.
//   ButtonIntoLookPad   a pad that swallows pointer events.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameCommon.h"
#include "kits/fps/PlayerInventory.h"

namespace engine {
class TweenAnimation;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

class WeaponZoomSelected : public engine::MonoBehaviour {
 public:
  static constexpr float kAnnounceDelay = 0.05f;  ///< [s] after the weapon comes out
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Announce();
  engine::RoutineHandle wait_;
};

class WeaponZoomBtn : public engine::MonoBehaviour {
 public:
  Ref<engine::ui::Button> _zoomBtn;      ///< on this object
  Ref<engine::ui::Image> _zoomImgIcon;   ///< the image of the child with the pulse
  Ref<engine::TweenAnimation> _doScale;  ///< the pulse, authored on that child
  float animationDuration = 1.0f;        ///< the pulse plays for twice this [s]
  bool _isCanZoom = false;
  std::string _usedName;  ///< the sniper weapon that showed the button last

  /// Shows or hides the button; a hide from another weapon than the one that showed it is ignored.
  void ShowZoomBtn(bool isShow, const std::string& name);
  void OnClikZoomBtn();
  /// The touch controls' "Zoom" button (the desktop's Z key) presses it too.
  void Update() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(engine::Archive& ar) override;

 private:
  Routine StopPulseLater();
  engine::RoutineHandle pulse_;
};

class WeaponZoom : public engine::MonoBehaviour {
 public:
  static constexpr float kKickScale = 1.05f;   ///< vertical scale at the top of a kick
  static constexpr float kKickHeight = 20.0f;  ///< local height at the top of a kick
  static constexpr float kKickSeconds = 0.1f;  ///< each half of a kick [s]

  Ref<engine::ui::Image> _zoomImg;
  Ref<engine::ui::Image> _leftFrameImg, _rightFrameImg, _topFrameImg, _bottomFrameImg;
  bool _isZooming = false;
  engine::TweenHandle _doScaleY;

  void OnZoom(bool isZoom);
  void OnWeaponFired();
  void DoAnimation();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

class ReloadTimeLookPad : public engine::MonoBehaviour, public engine::ui::IPointerDownHandler {
 public:
  static ReloadTimeLookPad* Instance;
  /// The fill steps down once per frame as if the game ran at this rate.
  static constexpr float kAssumedFrameRate = 60.0f;

  Ref<engine::Transform> trans_Crosshair;   ///< "UICrosshair" under "UIRoot"
  Ref<engine::Transform> trans_ReloadTime;  ///< "ReloadTime" under "UIRoot"
  Ref<engine::ui::Image> m_FillImage;       ///< "FillImage" under the reload time
  float time_weapon = 0.0f;                 ///< [s] left
  bool isOver = false;                      ///< a ring is running
  float float_amount = 1.0f;
  float OneUpdateAmount = 0.0f;

  /// A reload started: the ring replaces the crosshair for the held weapon's reload time.
  void OnStartReload();
  /// Buys a magazine when the spare rounds are gone or the magazine is full, and cash allows.
  void OnPointerDown(engine::ui::PointerEventData& e) override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

class ZoomReload : public kits::fps::PlayerInventory {
 public:
  static constexpr float kReloadDelay = 0.3f;              ///< [s] other weapons
  static constexpr float kSniperZoomedReloadDelay = 2.3f;  ///< [s] sniper, scope raised
  static constexpr float kSniperReloadDelay = 1.3f;        ///< [s] sniper, scope down

 protected:
  bool DoRemoveUnits(kits::fps::Weapon& bank, int amount) override;
};

class ButtonIntoLookPad : public engine::Component,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler,
                          public engine::ui::IPointerExitHandler,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler {
 public:
  void OnPointerDown(engine::ui::PointerEventData&) override {}
  void OnPointerUp(engine::ui::PointerEventData&) override {}
  void OnPointerExit(engine::ui::PointerEventData&) override {}
  void OnBeginDrag(engine::ui::PointerEventData&) override {}
  void OnDrag(engine::ui::PointerEventData&) override {}
};

}  // namespace game
