#pragma once
// The HUD's zoom button, shown while a sniper weapon is held.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/tween/Tween.h"
#include "game/core/GameCommon.h"

namespace engine {
class TweenAnimation;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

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

}  // namespace game
