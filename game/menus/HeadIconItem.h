#pragma once
// One cell of the head-icon panel: the picture, its selection frame and the button that picks it.
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameCommon.h"

namespace game {

class HeadIconItem : public MonoBehaviour {
 public:
  Ref<engine::ui::Image> Image_Head;
  Ref<GameObject> Image_Choose;
  Ref<engine::ui::Button> Button_Choose;
  int32_t _imageIndex = -1;  ///< 1-based icon number

  void Init(int32_t index, std::shared_ptr<Sprite> sprite, int32_t selected);
  /// Shows the frame when `selected` is this cell's number.
  void UpdateChoose(int32_t selected);
  void OnClickChooseBtn();

  void Awake() override;

 private:
  void FindParts();
  bool found_ = false;
};

}  // namespace game
