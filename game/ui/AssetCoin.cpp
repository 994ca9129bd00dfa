/*
 * Shows the player's cash and animates its changes. While enabled it listens for the money event,
 * which carries the old balance; the new one is read from the archive, and Count runs from one to
 * the other, a step per frame. counting_ tells whether count_ is a live routine, so each path that
 * stops or ends the count clears it.
 */
#include "game/ui/AssetCoin.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Serialize.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/persistence/ArchiveData.h"
#include "game/ui/EventTriggerListener.h"

namespace game {

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void AssetCoin::Awake() {
  _coinNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(transform(), kTextName);
  _addCoinBtn = GameUtility::FindDeepChild<engine::ui::Button>(transform(), kAddButtonName);
  EventTriggerListener::OnClickAddListener(
      _addCoinBtn.get(), [] {}, true);
}

void AssetCoin::Start() {
  currentDisplay = ArchiveData::Instance().GetPlayerCash();
  Show(currentDisplay);
}

void AssetCoin::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnMoneyNumChanged, this, &AssetCoin::OnMoneyNumChanged);
}

void AssetCoin::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnMoneyNumChanged, this, &AssetCoin::OnMoneyNumChanged);
  // Routines stop with the object; land the count where it was going instead of
  // freezing halfway.
  if (counting_) {
    StopCoroutine(count_);
    counting_ = false;
    currentDisplay = addTo;
    Show(addTo);
  }
}

void AssetCoin::Serialize(Archive& ar) { ar.Field("addPerTime", addPerTime); }

void AssetCoin::OnMoneyNumChanged(int oldMoney) {
  addTo = ArchiveData::Instance().GetPlayerCash();
  // A change during a count drops the running one; the new count starts at the event's old
  // balance, not at the number on screen.
  if (counting_) StopCoroutine(count_);
  counting_ = false;
  if (!_coinNumTxt) {
    currentDisplay = addTo;
    return;
  }
  currentDisplay = oldMoney;
  counting_ = true;
  count_ = StartCoroutine(Count(oldMoney, addTo));
}

Routine AssetCoin::Count(int32_t from, int32_t to) {
  // A setting of 0 or less acts as 1, which avoids a division by zero and covers the whole
  // difference in one step.
  const int32_t steps = addPerTime > 0 ? addPerTime : 1;
  // From 0 to 121 in 50 steps is 2.42, rounded up to 3. A fall of 121 gives -2, because rounding
  // up goes towards zero.
  int32_t step = static_cast<int32_t>(std::ceil(static_cast<double>(to - from) / steps));
  // Rounded up, a fall of less than `steps` gives 0 and would never arrive:
  // move by one.
  if (step == 0 && to != from) step = to > from ? 1 : -1;
  while (true) {
    co_await NextFrame{};
    if (from == to) {
      currentDisplay = from;
      break;
    }
    // Less than a step remains, so it lands exactly: counting 0 to 121 by 3 reaches 120, then
    // jumps to 121. The 64-bit difference cannot overflow.
    if (std::abs(static_cast<int64_t>(to) - from) < std::abs(static_cast<int64_t>(step)))
      from = to;
    else
      from += step;
    Show(from);
  }
  counting_ = false;
}

void AssetCoin::Show(int32_t value) {
  if (_coinNumTxt) _coinNumTxt->SetText(std::to_string(value));
}

}  // namespace game
