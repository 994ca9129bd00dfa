/*
 * Draws one level button and feeds its selection back into UIMapData. The index has to be set
 * before SetMapNowLevel, which compares it with the reached level to pick one of three looks; the
 * map's name and number must already be in UIMapData, since the stars and the caption are read
 * from there. A player's press arrives through the listener bound in Awake and ends in IsOn, the
 * same method that turns the current level on.
 */
#include "game/menus/MapLevelToggle.h"

#include "game/core/GameUtility.h"
#include "game/menus/UIMap.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/UIMapData.h"
#include "game/ui/EventTriggerListener.h"

namespace game {

namespace {

void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// May run twice, from SetMapNowLevel and again from Awake; it only looks parts up, so repeating it
// does no harm.
void MapLevelToggle::FindParts() {
  Transform* root = transform();
  if (!_mapToggle) _mapToggle = gameObject()->GetComponent<engine::ui::Toggle>();
  if (Transform* t = GameUtility::FindDeepChild(root, "img_Normal")) {
    img_Normal = t->gameObject();
    if (Transform* son = GameUtility::FindDeepChild(t, "Image")) img_NormalSon = son->gameObject();
  }
  Text_Level = GameUtility::FindDeepChild<engine::ui::Text>(root, "Text_Level");
  Stars = GameUtility::FindDeepChild(root, "Stars");
  if (Transform* t = GameUtility::FindDeepChild(root, "Image_Selected")) Image_Selected = t->gameObject();
  if (Transform* t = GameUtility::FindDeepChild(root, "img_Lock")) img_Lock = t->gameObject();
}

void MapLevelToggle::Awake() {
  FindParts();
  EventTriggerListener::OnToggleValueChangedListener(
      _mapToggle.get(), [this](bool on) { OnToggleChanged(on); }, false);
}

void MapLevelToggle::OnToggleChanged(bool isOn) {
  if (isOn) UIMapData::Instance().currentMapLevel = _mapLevelIndex;
  IsOn(isOn);
}

void MapLevelToggle::SetMapNowLevel(int32_t now) {
  // A grid built while its window is still being activated gets its toggles before their Awake.
  if (!_mapToggle) FindParts();
  const int32_t i = _mapLevelIndex;
  // With `now` = 3, indices 0 to 2 are passed, 3 is current and 4 onwards are locked.
  if (i < now) {
    if (_mapToggle) _mapToggle->SetInteractable(true);
    Show(img_Lock, false);
    Show(Image_Selected, false);
    Show(img_Normal, true);
    Show(img_NormalSon, true);
    SetStars();
  } else if (i == now) {
    if (_mapToggle) _mapToggle->SetInteractable(true);
    Show(img_Lock, false);
    Show(img_Normal, false);
    Show(Image_Selected, true);
    SetStars();
    IsOn(true);
  } else {
    if (_mapToggle) _mapToggle->SetInteractable(false);
    if (Stars) Stars->gameObject()->SetActive(false);
    Show(img_Lock, true);
    Show(Image_Selected, false);
    Show(img_Normal, true);
    Show(img_NormalSon, false);
  }
  // Both numbers are stored from zero: map 0 with index 2 reads "1-3".
  if (Text_Level)
    Text_Level->SetText(std::to_string(UIMapData::Instance().currentMap + 1) + "-" + std::to_string(i + 1));
}

void MapLevelToggle::SetStars() {
  if (!Stars) return;
  const int32_t earned = ArchiveData::Instance().GetMapLevelStar(UIMapData::Instance().currentMapName, _mapLevelIndex);
  for (int k = 0; k < Stars->childCount(); ++k) {
    auto* star = Stars->GetChild(k)->gameObject()->GetComponent<engine::ui::Image>();
    // With two stars earned, children 0 and 1 get huang_Sprite and the rest bai_Sprite.
    if (star) star->SetSprite(k < earned ? huang_Sprite.ptr : bai_Sprite.ptr);
  }
  Stars->gameObject()->SetActive(true);
}

void MapLevelToggle::IsOn(bool value) {
  UIMapData::Instance().currentMapLevel = _mapLevelIndex;
  // Set without notifying, as a notification would come back through OnToggleChanged into this
  // method.
  if (_mapToggle) _mapToggle->SetIsOnWithoutNotify(value);
  if (value && UIMap::Instance) UIMap::Instance->SetHeadshotsNum(_mapLevelIndex);
  Show(Image_Selected, value);
  Show(img_Normal, !value);
}

void MapLevelToggle::Serialize(Archive& ar) {
  ar.Field("bai_Sprite", bai_Sprite);
  ar.Field("huang_Sprite", huang_Sprite);
}

}  // namespace game
