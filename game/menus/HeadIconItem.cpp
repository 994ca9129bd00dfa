/*
 * Shows one selectable head picture and reports clicks to the open panel. The panel answers by
 * calling UpdateChoose on its cells, so a cell does not switch its own frame on.
 */
#include "game/menus/HeadIconItem.h"

#include "game/core/GameUtility.h"
#include "game/menus/ChangeHeadPlane.h"
#include "game/ui/EventTriggerListener.h"

namespace game {

void HeadIconItem::Awake() { FindParts(); }

void HeadIconItem::FindParts() {
  // Awake and Init both come here, in either order; the flag makes the lookup and the listener
  // registration run once.
  if (found_) return;
  found_ = true;
  Transform* t = transform();
  Image_Head = GameUtility::FindDeepChild<engine::ui::Image>(t, "Image_Head");
  Transform* frame = GameUtility::FindDeepChild(t, "Image_Choose");
  Image_Choose = frame ? frame->gameObject() : nullptr;
  Button_Choose = GameUtility::FindDeepChild<engine::ui::Button>(t, "Button_Choose");
  // Falls back to a button on the cell's own object.
  if (!Button_Choose) Button_Choose = gameObject()->GetComponent<engine::ui::Button>();
  EventTriggerListener::OnClickAddListener(
      Button_Choose, [this] { OnClickChooseBtn(); }, true);
}

void HeadIconItem::Init(int32_t index, std::shared_ptr<Sprite> sprite, int32_t selected) {
  FindParts();
  if (Image_Head) Image_Head->SetSprite(std::move(sprite));
  // Must be set before UpdateChoose, which compares against it.
  _imageIndex = index;
  UpdateChoose(selected);
}

void HeadIconItem::UpdateChoose(int32_t selected) {
  if (Image_Choose) Image_Choose->SetActive(selected == _imageIndex);
}

void HeadIconItem::OnClickChooseBtn() {
  if (ChangeHeadPlane::instacne) ChangeHeadPlane::instacne->OnChooseHeadSprite(_imageIndex);
}

}  // namespace game
