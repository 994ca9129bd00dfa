#pragma once
// The sniper scope: the full-screen overlay with its frame bars; kicks up on each shot. Its
// companions: WeaponZoomSelected, WeaponZoomBtn, ReloadTimeLookPad, ZoomReload, ButtonIntoLookPad.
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

}  // namespace game
