/*
 * Ties one map card to the event bus. A click only broadcasts the card's name; the enabled cards,
 * the clicked one included, compare it with their own, so one selection clears the others without
 * the cards knowing each other. The card that matches then announces OnChooseMap with its index
 * and lock state.
 */
#include "game/menus/MapChooseBtn.h"

#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameConst.h"
#include "game/core/GameUtility.h"

namespace game {

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

void Show(Transform* t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}

}  // namespace

void MapChooseBtn::Awake() { _mapName = gameObject()->name; }

void MapChooseBtn::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnSelectedMapChanged, this, &MapChooseBtn::OnSelectedMapChanged);
  Bus().AddEventListener(EventStringEnum::OnUnlockMapByMoney, this, &MapChooseBtn::CheckLock);
}

void MapChooseBtn::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnSelectedMapChanged, this, &MapChooseBtn::OnSelectedMapChanged);
  Bus().RemoveEventListener(EventStringEnum::OnUnlockMapByMoney, this, &MapChooseBtn::CheckLock);
}

void MapChooseBtn::OnClickMapBtn() { Bus().TriggerEvent(EventStringEnum::OnSelectedMapChanged, _mapName); }

void MapChooseBtn::OnSelectedMapChanged(const std::string& name) {
  _isSelected = name == _mapName;
  Show(GameUtility::FindDeepChild(transform(), "Image_Selected"), _isSelected);
  // The lock is read again before OnChooseMap goes out, because that event carries _isLocked.
  CheckLock();
  if (_isSelected) Bus().TriggerEvent(EventStringEnum::OnChooseMap, _mapName, mapIndex, _isLocked);
}

void MapChooseBtn::CheckLock() {
  // The answer is inverted: true from CheckIsLocked means open here, so the name shows and
  // lockedImg is hidden.
  _isLocked = !GameConst::GetInstance().CheckIsLocked(mapIndex);
  Show(GameUtility::FindDeepChild(transform(), "MapName"), !_isLocked);
  if (lockedImg) lockedImg->SetActive(_isLocked);
}

void MapChooseBtn::Serialize(Archive& ar) {
  ar.Field("mapIndex", mapIndex);
  ar.Field("lockedImg", lockedImg);
}

}  // namespace game
