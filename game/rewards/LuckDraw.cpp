/*
 * Runs one prize board, from the click on its button to the light stopping on the won cell. The
 * click handler settles how the spin is paid, then StartLuckDraw picks a cell, saves price and
 * prize in one batch and starts the wheel. From there Update moves the light through phases held
 * in the is...RotateSpeed flags, and Step advances it one cell at a time. The result is therefore
 * fixed before the light moves, and the animation only has to arrive at chooseLuckDrawItemIndex.
 * Both the pick and the wheel rely on the cell list being ordered by itemIndex.
 */
#include "game/rewards/LuckDraw.h"

#include <algorithm>
#include <random>

#include "engine/core/Serialize.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/online/PlayFabManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/rewards/LuckDrawItem.h"
#include "game/rewards/LuckDrawPlane.h"
#include "game/rewards/RewardCalendar.h"
#include "game/rewards/RewardTexts.h"
#include "game/ui/EventTriggerListener.h"
#include "game/weapons/WeaponManager.h"

namespace game {

std::function<int32_t(int32_t)> LuckDraw::randomRange;

namespace {

int32_t RandomBelow(int32_t total) {
  // An empty range returns 0, because the distribution below needs an upper bound that is not less
  // than its lower one.
  if (total <= 0) return 0;
  // A replaced source is clamped, so it cannot hand the pick a number outside the weights.
  if (LuckDraw::randomRange) return std::clamp(LuckDraw::randomRange(total), 0, total - 1);
  // Seeded once from the wall clock's fraction of a second.
  static std::mt19937 generator(static_cast<uint32_t>(engine::WallClock::NowPrecise() * 1e6));
  return std::uniform_int_distribution<int32_t>(0, total - 1)(generator);
}

void Report(const std::string& name) {
  if (PlayFabManager* online = PlayFabManager::instance) online->TriggerCustomEvent(name);
}

}  // namespace

void LuckDraw::Serialize(Archive& ar) {
  ar.Field("luckyDrawType", luckyDrawType);
  ar.Field("maxContainMaxSpeedTime", maxContainMaxSpeedTime);
  ar.Field("maxRotateSpeed", maxRotateSpeed);
  ar.Field("minRotateSpeed", minRotateSpeed);
  ar.Field("normalRoteSpeed", normalRoteSpeed);
  ar.Field("addRotateSpeed", addRotateSpeed);
  ar.Field("reduceRotateSpeed", reduceRotateSpeed);
}

LuckDrawPlane* LuckDraw::Plane() const { return LuckDrawPlane::Instance; }

// Fills only what is still empty, so references that are already set are kept. The cells are
// sorted because the order in which they are found need not be the order of the ring.
void LuckDraw::FindParts() {
  Transform* t = transform();
  if (!itemParent) itemParent = GameUtility::FindDeepChild(t, kItemParentName);
  if (!luckDrawStartBtn) luckDrawStartBtn = GameUtility::FindDeepChild<engine::ui::Button>(t, kStartButtonName);
  if (luckDrawStartBtn) {
    Transform* button = luckDrawStartBtn->transform();
    if (!luckDrawBtnContentTxt)
      luckDrawBtnContentTxt = GameUtility::FindDeepChild<engine::ui::Text>(button, kContentTextName);
    if (!luckDrawBtnContentWatchImg)
      luckDrawBtnContentWatchImg = GameUtility::FindDeepChild<engine::ui::Image>(button, kWatchImageName);
  }
  if (luckDrawItemList.empty() && itemParent) {
    for (LuckDrawItem* cell : itemParent->gameObject()->GetComponentsInChildren<LuckDrawItem>(true))
      luckDrawItemList.emplace_back(cell);
    std::stable_sort(
        luckDrawItemList.begin(), luckDrawItemList.end(),
        [](const Ref<LuckDrawItem>& a, const Ref<LuckDrawItem>& b) { return a->itemIndex < b->itemIndex; });
  }
}

void LuckDraw::Awake() {
  FindParts();
  if (!itemParent || !luckDrawStartBtn)
    Debug::LogError("LuckDraw " + gameObject()->name + ": the layout lacks \"" + kItemParentName + "\" or \"" +
                    kStartButtonName + "\"");
  // The pick returns an itemIndex and the wheel counts positions: they must be the same.
  for (size_t i = 0; i < luckDrawItemList.size(); ++i)
    if (luckDrawItemList[i]->itemIndex != static_cast<int32_t>(i)) {
      Debug::LogError("LuckDraw " + gameObject()->name + ": the cells' itemIndex values must run 0, 1, 2 ... (cell " +
                      luckDrawItemList[i]->gameObject()->name + " has " +
                      std::to_string(luckDrawItemList[i]->itemIndex) + " at position " + std::to_string(i) + ")");
      break;
    }
  // Gives the first highlight change a cell to switch off.
  if (!luckDrawItemList.empty()) lastSelecteditem = luckDrawItemList.front();
  EventTriggerListener::OnClickAddListener(
      luckDrawStartBtn.get(), [this] { OnClickStartLuckDrawBtn(); }, true);
}

void LuckDraw::OnEnable() {
  UpdateFreeLuckDrawBtnState();
  // A spin under way keeps its phase and speed when the board is shown again; otherwise the idle
  // light resumes from the cell where it last stood.
  if (!IsSpinning()) {
    SetNormalRotateSpeed();
    UpdateSelectedItemState(currentSelectedIndex, false, false);
  }
}

// ---- the spin button ---------------------------------------------------------------------------

void LuckDraw::OnClickStartLuckDrawBtn() {
  // One test covers a missing window, a window that may not be changed now, and a video still
  // awaited, so a second click cannot pay twice.
  LuckDrawPlane* plane = Plane();
  if (!plane || !plane->IsCanChangedOrClosedLuckDrawPlane() || waitingForVideo_) return;
  ArchiveData& archive = ArchiveData::Instance();
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();

  if (luckyDrawType == LuckyDrawType::Uncommon) {
    const int32_t gold = archive.GetPlayerGold();
    // With 25 gold the spin goes ahead and leaves 5; with 19 the player gets the shortage message
    // and nothing is written.
    if (gold < kUncommonSpinGold) {
      RewardTexts::Toast(RewardTexts::GoldShortage());
      return;
    }
    // The price is passed as a callback, not taken here, so that it is written inside
    // StartLuckDraw's batch together with the prize.
    if (StartLuckDraw([&archive, gold] { archive.SetPlayerGold(gold - kUncommonSpinGold); })) {
      plane->RefreshGold();
      bus.TriggerEvent(EventStringEnum::OnGoldNumChanged, gold);
    }
    return;
  }

  if (plane->IsCanFreeLuckDrawToday()) {
    // The day is marked as used inside the same batch, so a refused save does not cost the player
    // the free spin.
    if (StartLuckDraw([this] { SetFreeLuckDrawDay(); })) UpdateFreeLuckDrawBtnState();
    return;
  }
  AdIronSourcesManager* ads = AdIronSourcesManager::Instance;
  if (!ads || !ads->IsRewardVideoLoaded()) {
    RewardTexts::Toast(RewardTexts::NoFill());
    return;
  }
  Report(std::string(Analytics::watchRewardVideoAds) + "_LuckDraw");
  // Locked until the video's answer: the window must still be there to spin when it comes.
  waitingForVideo_ = true;
  plane->SetLocked(true);
  Ref<LuckDraw> self(this);
  // The answer may come after the board is gone, hence the Ref and the null test. The window is
  // unlocked before the result is looked at, so a video without a reward leaves it usable; a
  // rewarded one goes on to StartLuckDraw, which locks it again.
  ads->ShowRewardVideo([self](bool rewarded) {
    LuckDraw* board = self.get();
    if (!board) return;
    board->waitingForVideo_ = false;
    if (LuckDrawPlane* p = board->Plane()) p->SetLocked(false);
    if (!rewarded) return;
    Report(std::string(Analytics::watchVideoAdsSuccess) + "_LuckDraw");
    // No price callback here: the video was the payment.
    board->StartLuckDraw();
  });
}

bool LuckDraw::StartLuckDraw(const std::function<void()>& pay) {
  LuckDrawPlane* plane = Plane();
  if (!plane || luckDrawItemList.empty()) return false;
  plane->SetLocked(true);
  const int32_t pick = GetLuckDrawItemIndex();
  chooseLuckDrawItemIndex = pick;
  // The clamp keeps the access inside the list even if the layout's itemIndex values do not match
  // the positions.
  currentluckDrawItem = luckDrawItemList[static_cast<size_t>(
      std::clamp<int32_t>(pick, 0, static_cast<int32_t>(luckDrawItemList.size()) - 1))];
  LuckDrawItem& cell = *currentluckDrawItem;
  WeaponItem* weapon = cell.giftType == SignInGiftType::Gun ? cell.RewardWeapon() : nullptr;
  // Remembered before the grant, so that a refused save can put the weapon's flag in memory back
  // to what it was.
  const bool weaponWasOwned = weapon && weapon->owned;

  // The price and the prize land together, before anything moves.
  bool saved = false;
  {
    engine::PlayerPrefs::Batch batch;
    if (pay) pay();
    plane->RecieveDayReward(cell.giftType, cell.rewardNum, false);
    saved = batch.Commit();
  }
  if (!saved) {
    if (weapon) weapon->owned = weaponWasOwned;
    currentluckDrawItem = nullptr;
    chooseLuckDrawItemIndex = -1;
    plane->SetLocked(false);
    Debug::LogError("LuckDraw: the spin could not be saved; nothing was paid or won");
    return false;
  }
  if (weapon && WeaponManager::Instance) WeaponManager::Instance->Save2File(true);  // the upload, now it landed
  Debug::Log("LuckDraw: " + gameObject()->name + " won cell " + std::to_string(pick));
  // Reached only once the batch is saved, so the light never runs for a prize that was not stored.
  SetStarteAddRotateSpeed();
  plane->OnSpinStarted();
  return true;
}

// ---- the pick ----------------------------------------------------------------------------------

int LuckDraw::GetTotalLuckDrawWeight() const {
  // Cells out of play are left out and a negative weight counts as 0. The pick below applies the
  // same two rules, and must keep doing so for its intervals to add up to this total.
  int total = 0;
  for (const Ref<LuckDrawItem>& cell : luckDrawItemList)
    if (cell && cell->IsInPlay()) total += std::max(cell->drawWeight, 0);
  return total;
}

int LuckDraw::GetLuckDrawItemIndex() {
  totalLuckDrawWeight = GetTotalLuckDrawWeight();
  return GetLuckDrawItemIndex(RandomBelow(totalLuckDrawWeight));
}

// Each cell owns a stretch of numbers as long as its weight. With weights 10, 0 and 30, r from 0
// to 9 gives the first cell and 10 to 39 the third; the second cannot be chosen, since the sum
// does not grow there.
int LuckDraw::GetLuckDrawItemIndex(int32_t r) {
  int32_t sum = 0;
  int32_t chosen = -1;
  for (const Ref<LuckDrawItem>& cell : luckDrawItemList) {
    if (!cell || !cell->IsInPlay()) continue;
    sum += std::max(cell->drawWeight, 0);
    if (r < sum) {
      chosen = cell->itemIndex;
      break;
    }
  }
  // Happens, for example, when the total weight is 0: r is 0 and no sum ever exceeds it.
  if (chosen == -1) {
    Debug::LogError("choose Index = -1 : middleWeight " + std::to_string(sum));
    return 0;
  }
  return chosen;
}

// ---- the button's look and the free spin ---------------------------------------------------------

void LuckDraw::UpdateFreeLuckDrawBtnState() {
  if (luckyDrawType != LuckyDrawType::Common) return;
  const LuckDrawPlane* plane = Plane();
  // Without a window the calendar is asked directly, so the button still shows the right label.
  const bool free = plane ? plane->IsCanFreeLuckDrawToday() : !RewardCalendar::HasUsedFreeSpinToday();
  if (luckDrawBtnContentTxt) luckDrawBtnContentTxt->gameObject()->SetActive(free);
  if (luckDrawBtnContentWatchImg) luckDrawBtnContentWatchImg->gameObject()->SetActive(!free);
}

void LuckDraw::RefreshCells() {
  for (const Ref<LuckDrawItem>& cell : luckDrawItemList)
    if (cell) cell->ShowPrize();
}

void LuckDraw::SetFreeLuckDrawDay() { RewardCalendar::MarkFreeSpinUsedToday(); }

// ---- the wheel -----------------------------------------------------------------------------------

void LuckDraw::SetStarteAddRotateSpeed() {
  // The spin starts from the idle speed. With the header's default values it takes about 4 s to
  // climb from 1 to 5 cells per second, holds for 3 s, and takes about 4 s to fall back to 1.
  isNormalRotateSpeed = isReduceRotateSpeed = isMaxRotateSpeed = isMinRotateSpeed = false;
  isAddRotateSpeed = true;
  middleRotateSpeed = normalRoteSpeed;
  middleContainMaxSpeedTime = Time::time() + maxContainMaxSpeedTime;
}

// Leaves middleRotateSpeed alone, so the wheel slows down from the speed it has reached instead of
// jumping.
void LuckDraw::SetStarteReduceRotateSpeed() {
  isAddRotateSpeed = isNormalRotateSpeed = isMinRotateSpeed = false;
  isReduceRotateSpeed = true;
}

void LuckDraw::SetNormalRotateSpeed() {
  isAddRotateSpeed = isReduceRotateSpeed = isMaxRotateSpeed = isMinRotateSpeed = false;
  isNormalRotateSpeed = true;
  middleRotateSpeed = normalRoteSpeed;
}

// With every phase flag off, Update does nothing and the light stays where it is.
void LuckDraw::SetNoRotate() {
  isAddRotateSpeed = isReduceRotateSpeed = isNormalRotateSpeed = isMaxRotateSpeed = isMinRotateSpeed = false;
}

void LuckDraw::AddCurrentIndex() {
  if (luckDrawItemList.empty()) return;
  // Wraps round the ring: with 8 cells, 7 is followed by 0.
  currentSelectedIndex = (currentSelectedIndex + 1) % static_cast<int32_t>(luckDrawItemList.size());
}

void LuckDraw::UpdateSelectedItemState(int32_t index, bool isCurrentIndex, bool isPlayAudio) {
  if (index < 0 || index >= static_cast<int32_t>(luckDrawItemList.size())) return;
  LuckDrawItem* cell = luckDrawItemList[static_cast<size_t>(index)].get();
  // The old cell is switched off only if it is a different one, so highlighting the same cell
  // again does not first clear it.
  if (lastSelecteditem && lastSelecteditem.get() != cell) lastSelecteditem->SetIsSelected(false, false, false);
  cell->SetIsSelected(true, isCurrentIndex, isPlayAudio);
  lastSelecteditem = cell;
}

void LuckDraw::Step(bool audible, bool mayStop) {
  AddCurrentIndex();
  // The light may stop only at the final crawl and only on the picked cell, so at the crawl it
  // goes on for up to one more turn of the ring until it gets there.
  const bool stop = mayStop && isMinRotateSpeed && currentSelectedIndex == chooseLuckDrawItemIndex;
  if (stop) SetNoRotate();
  UpdateSelectedItemState(currentSelectedIndex, stop, audible);
  // Progress beyond 1 is dropped, so a long frame moves the light by one cell and never skips past
  // the picked one.
  middleSelectedIndex = 0.0f;
}

void LuckDraw::Update() {
  const float dt = Time::deltaTime();
  if (isAddRotateSpeed) {
    middleSelectedIndex += middleRotateSpeed * dt;
    if (middleRotateSpeed < maxRotateSpeed) {
      middleRotateSpeed = std::min(middleRotateSpeed + addRotateSpeed * dt, maxRotateSpeed);
      // The end of the hold is pushed forward while the wheel is still gaining speed, so the full
      // hold is counted from the moment the top speed is reached.
      middleContainMaxSpeedTime = Time::time() + maxContainMaxSpeedTime;
    } else {
      isMaxRotateSpeed = true;
      if (Time::time() >= middleContainMaxSpeedTime) SetStarteReduceRotateSpeed();
    }
    if (middleSelectedIndex > 1.0f) Step(true, false);
  } else if (isReduceRotateSpeed) {
    middleSelectedIndex += middleRotateSpeed * dt;
    // isMinRotateSpeed is set on the frame after the speed reaches its minimum, and from then on
    // Step may stop the wheel.
    if (middleRotateSpeed > minRotateSpeed)
      middleRotateSpeed = std::max(middleRotateSpeed - reduceRotateSpeed * dt, minRotateSpeed);
    else
      isMinRotateSpeed = true;
    if (middleSelectedIndex > 1.0f) Step(true, true);
  } else if (isNormalRotateSpeed) {
    middleSelectedIndex += normalRoteSpeed * dt;
    // The idle light moves silently and can never end on a result.
    if (middleSelectedIndex > 1.0f) Step(false, false);
  }
}

}  // namespace game
