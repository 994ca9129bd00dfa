/*
 * Lists the promoted games in a window, one row for each. Enabling it shows the loading hint, then
 * either fills the rows from the catalogue or asks the catalogue to load, in which case the
 * icon-changed event triggers the filling. Rows are copied from a hidden template and kept for
 * reuse between refreshes.
 */
#include "game/promotion/MoreGamePlane.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/promotion/PromotionGameManager.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIGameController.h"
#include "game/ui/UIMainController.h"

namespace game {

MoreGamePlane* MoreGamePlane::Insatance = nullptr;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void MoreGamePlane::Awake() {
  Insatance = this;
  if (Transform* row = GameUtility::FindDeepChild(transform(), "MoreGameItem")) {
    moreGameItemTemplate = row->gameObject();
    row->gameObject()->SetActive(false);
  }
  if (Transform* loading = GameUtility::FindDeepChild(transform(), "Image_Loading"))
    loadingTips = loading->gameObject();
  closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(transform(), "Button_Close");
  layOut = GameUtility::FindDeepChild(transform(), "Scrollect/viewPoint/AdsGridLayOut");
  if (!layOut) Debug::LogError("MoreGamePlane: no grid at Scrollect/viewPoint/AdsGridLayOut");
  Ref<MoreGamePlane> self(this);
  EventTriggerListener::OnClickAddListener(
      closeBtn.get(),
      [self] {
        if (self) self->OnClickClose();
      },
      true);
}

void MoreGamePlane::OnDestroy() {
  if (Insatance == this) Insatance = nullptr;
}

void MoreGamePlane::OnClickClose() {
  // The main menu's controller takes precedence over the mission's; with neither, the window just
  // hides itself.
  if (UIMainController* menu = UIMainController::Instance)
    menu->HttpPop();
  else if (UIGameController* mission = UIGameController::Instance)
    mission->Pop();
  else
    gameObject()->SetActive(false);
}

void MoreGamePlane::OnEnable() {
  // Subscribed before the load is requested, so an event raised during that call is not missed.
  Bus().AddEventListener(EventStringEnum::OnCommonRecommentedIconChanged, this, &MoreGamePlane::UpdateMoreGameItems);
  if (loadingTips) loadingTips->SetActive(true);
  PromotionGameManager* catalogue = PromotionGameManager::Instance;
  if (catalogue && !catalogue->CommonPromotionGameInfoList().empty())
    UpdateMoreGameItems();
  else if (catalogue)
    catalogue->LocalLoadJsonData();  // its icons raise the event that fills the rows
}

void MoreGamePlane::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnCommonRecommentedIconChanged, this, &MoreGamePlane::UpdateMoreGameItems);
}

void MoreGamePlane::UpdateMoreGameItems() {
  if (loadingTips) loadingTips->SetActive(false);
  PromotionGameManager* catalogue = PromotionGameManager::Instance;
  if (!catalogue || !moreGameItemTemplate || !layOut) return;
  auto games = catalogue->GetMoreGameIconListWithOutSelf();
  // Lowest weight first, with equal weights in catalogue order: 3, 1, 3 becomes 1, 3, 3. `games`
  // is a local copy, so sorting leaves the catalogue's own order alone.
  std::stable_sort(games.begin(), games.end(),
                   [](const auto& a, const auto& b) { return a->showWeight < b->showWeight; });
  if (games.empty()) return;  // the rows stay as they are

  // Every row is emptied and hidden before refilling, so when five rows exist and three games
  // remain, the last two stay out of sight.
  for (auto& row : moreGameItemList)
    if (row) {
      row->Clear();
      row->gameObject()->SetActive(false);
    }
  for (size_t i = 0; i < games.size(); ++i) {
    // Reuses the row at this position, or makes one if it is absent or its object is gone. Rows
    // are appended one by one, so a new row lands exactly at index i.
    if (i >= moreGameItemList.size() || !moreGameItemList[i]) {
      GameObject* made = Instantiate(moreGameItemTemplate.get(), layOut.get());
      if (!made) return;
      // The template was switched off in Awake, so its copy has to be switched on.
      made->SetActive(true);
      made->transform()->SetLocalScale({1, 1, 1});
      made->transform()->SetLocalPosition({0, 0, 0});
      auto* item = made->GetComponent<MoreGameItem>();
      if (!item) item = made->AddComponent<MoreGameItem>();
      if (i >= moreGameItemList.size())
        moreGameItemList.emplace_back(item);
      else
        moreGameItemList[i] = item;
    }
    moreGameItemList[i]->gameObject()->SetActive(true);
    moreGameItemList[i]->UpdateMoreGameItem(games[i]);
  }
}

}  // namespace game
