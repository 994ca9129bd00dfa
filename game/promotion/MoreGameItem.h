#pragma once
// One row of the more-games window: a promoted game's icon and name with an install button that
// opens its store page.
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"
#include "game/promotion/PromotionGameInfo.h"

namespace game {

class MoreGameItem : public MonoBehaviour {
 public:
  Ref<engine::ui::RawImage> iconImage;  ///< "Image_Icon"
  Ref<engine::ui::Button> installBtn;   ///< "Button_Install"
  Ref<engine::ui::Text> gameNameTxt;    ///< "Text_GameName"
  CommonPromotionGameInfoPtr ami;       ///< the entry shown; none when the row is unused

  /// Shows `info` (its icon when it has one, an empty picture otherwise).
  void UpdateMoreGameItem(const CommonPromotionGameInfoPtr& info);
  /// Forgets the entry and hides its picture.
  void Clear();

  void Awake() override;

 private:
  void Find();
  bool found_ = false;
};

}  // namespace game
