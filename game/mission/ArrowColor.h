#pragma once
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace engine {
namespace ui {
class Image;
}
}  // namespace engine

namespace game::mission {

/// A blinking image: white and translucent white every 0.5 s while active.
class ArrowColor : public engine::MonoBehaviour {
 public:
  Ref<engine::ui::Image> changeColorImg;  ///< empty in data: its own image
  bool isToUnOpaque = false;
  int changeTimes = 0;
  static constexpr float kInterval = 0.5f;
  static constexpr engine::Color kTranslucent{1.0f, 1.0f, 1.0f, 0.4117647f};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  float timer_ = 0.0f;
};

}  // namespace game::mission
