/*
 * Fills one list row with a promoted game and opens that game's store page from its install
 * button, using whichever entry the row holds at the press.
 */
#include "game/promotion/MoreGameItem.h"

#include "game/core/GameUtility.h"
#include "game/promotion/OpenGoogleStore.h"
#include "game/ui/EventTriggerListener.h"

namespace game {

void MoreGameItem::Awake() { Find(); }

void MoreGameItem::Find() {
  // Runs once, whether Awake or the first fill comes first; a repeat would register the click
  // listener again.
  if (found_) return;
  found_ = true;
  iconImage = GameUtility::FindDeepChild<engine::ui::RawImage>(transform(), "Image_Icon");
  installBtn = GameUtility::FindDeepChild<engine::ui::Button>(transform(), "Button_Install");
  gameNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(transform(), "Text_GameName");
  Ref<MoreGameItem> self(this);
  EventTriggerListener::OnClickAddListener(
      installBtn.get(),
      [self] {
        if (self && self->ami) OpenGoogleStore::OpenGamePage(self->ami->commonGamePackageId);
      },
      true);
}

void MoreGameItem::UpdateMoreGameItem(const CommonPromotionGameInfoPtr& info) {
  Find();
  ami = info;
  // A null entry empties the row, so no earlier game's name or picture remains.
  if (!info) return Clear();
  if (iconImage) iconImage->SetTexture(info->commonGameIconTexture);
  if (gameNameTxt) gameNameTxt->SetText(info->gameName);
}

void MoreGameItem::Clear() {
  Find();
  ami.reset();
  if (iconImage) iconImage->SetTexture(nullptr);
  if (gameNameTxt) gameNameTxt->SetText("");
}

}  // namespace game
