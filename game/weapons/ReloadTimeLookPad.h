#pragma once
// The reload ring in place of the crosshair, and buying a magazine by pressing the look pad when
// the spare rounds are gone.
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameCommon.h"

namespace engine {
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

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
  /// Buys a magazine when the held weapon is not full, has no spare rounds and cash allows; shows
  /// the price paid on the HUD.
  void OnPointerDown(engine::ui::PointerEventData& e) override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
