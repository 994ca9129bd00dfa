#pragma once
// A cash display that keeps itself current: it shows the stored balance when it
// starts and, on every cash change, counts from the old balance to the new one
// in `addPerTime` frames.
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"

namespace game {

class AssetCoin : public MonoBehaviour {
 public:
  Ref<engine::ui::Text> _coinNumTxt;    ///< "Text_Num"
  Ref<engine::ui::Button> _addCoinBtn;  ///< "Button_Add": only plays the click sound
  int32_t addTo = 0;                    ///< the balance being counted to
  int32_t currentDisplay = 0;           ///< the balance the count has reached
  int32_t addPerTime = 50;              ///< frames of one count [Limit: >= 1]

  /// The count is running.
  bool IsCounting() const { return counting_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

  static constexpr const char* kTextName = "Text_Num";
  static constexpr const char* kAddButtonName = "Button_Add";

 private:
  void OnMoneyNumChanged(int oldMoney);
  Routine Count(int32_t from, int32_t to);
  void Show(int32_t value);
  RoutineHandle count_;
  bool counting_ = false;
};

}  // namespace game
