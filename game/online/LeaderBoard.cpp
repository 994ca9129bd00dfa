/*
 * Runs a panel with two ranking boards, head shots and kills, and a row for the player. A tab
 * click goes to ChooseBoard, which either shows the lists PlayFabManager already holds or asks for
 * a download and leaves a spinner up. The event bus later calls OnLeaderBoardChanged, which fills
 * the panel through ShowBoard. currentLeaderBoardType links the two halves; while it is Null, the
 * answers and the update button do nothing. Listeners live from OnEnable to OnDisable, so a hidden
 * panel hears no events.
 */
#include "game/online/LeaderBoard.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/core/ResourceManager.h"
#include "game/online/LeaderBoardItem.h"
#include "game/online/PlayFabManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIGameController.h"
#include "game/ui/UIMainController.h"

namespace game {

LeaderBoard* LeaderBoard::Instance = nullptr;

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

// Widgets are looked up by name and may be missing, so an empty reference is passed over.
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

/// The first image among the children of a tab button: its "chosen" marker.
engine::ui::Image* TabMarker(engine::ui::Button* tab) {
  if (!tab) return nullptr;
  // Only direct children are searched, so the button's own image is not taken for the marker.
  for (Transform* child : tab->transform()->children())
    if (auto* image = child->gameObject()->GetComponent<engine::ui::Image>()) return image;
  return nullptr;
}

}  // namespace

// Picks a head from the last character, so the same id gives the same head for a given count. A
// digit counts by its value, anything else by its character code, and remainder 0 becomes 1. With
// 5 heads, an id ending in 7 gives 2 and one ending in 5 gives 1; with 8 heads, a final A (65)
// gives 1. For two or more heads the result lies in 1..headCount-1.
int LeaderBoard::HeadIndexFromId(const std::string& playFabId, int headCount) {
  if (playFabId.empty() || headCount <= 0) return 1;
  // Unsigned, so a byte above 127 cannot make the remainder negative.
  const unsigned char last = static_cast<unsigned char>(playFabId.back());
  const int n = (last >= '0' && last <= '9') ? last - '0' : static_cast<int>(last);
  const int index = n % headCount;
  return index == 0 ? 1 : index;
}

// The strings must match the scene's object names letter for letter, including "Gloabal". A name
// that is not found leaves its field empty, which Show, TabMarker and the text updates check for.
void LeaderBoard::Awake() {
  Instance = this;
  Transform* root = transform();
  auto button = [root](const char* name) { return GameUtility::FindDeepChild<engine::ui::Button>(root, name); };
  auto text = [root](const char* name) { return GameUtility::FindDeepChild<engine::ui::Text>(root, name); };
  auto object = [root](const char* name) -> GameObject* {
    Transform* t = GameUtility::FindDeepChild(root, name);
    return t ? t->gameObject() : nullptr;
  };
  btn_GloabalHeadShotBtn = button("btn_GloabalHeadShotBtn");
  btn_GloabalKillShotBtn = button("btn_GloabalKillShotBtn");
  btn_Close = button("btn_Close");
  selfUpdateBtn = button("UpdateBtn");
  rankNumTxt = text("Text_SelfRank");
  playerNameTxt = text("Text_SelfName");
  rankItemCountTxt = text("Text_SelfKillNum");
  selfRankItem = object("SelfRankItem");
  nullLeaderboardTips = object("NullLeaderboardTips");
  downLoadLeaderBoardTips = object("DownLoadLeaderBoardTips");
  // The first direct child with an image becomes the spinner that Update turns.
  if (downLoadLeaderBoardTips)
    for (Transform* child : downLoadLeaderBoardTips->transform()->children())
      if (auto* image = child->gameObject()->GetComponent<engine::ui::Image>()) {
        downloadLeadboardImg = image;
        break;
      }
  leaderBoardItemParent = GameUtility::FindDeepChild(root, "LeaderBoardItemContent");
  selfCountryImg = GameUtility::FindDeepChild<engine::ui::Image>(root, "Image_SelfCountry");
  selfHeadImg = GameUtility::FindDeepChild<engine::ui::Image>(root, "Image_SelfHead");
  Show(nullLeaderboardTips, false);
  ShowSpinner(false);

  auto on = [](const Ref<engine::ui::Button>& b, std::function<void()> fn) {
    EventTriggerListener::OnClickAddListener(b.get(), std::move(fn), true);
  };
  on(btn_GloabalHeadShotBtn, [this] { OnClickHeadShotBtn(); });
  on(btn_GloabalKillShotBtn, [this] { OnClickKillBtn(); });
  on(btn_Close, [this] { OnCloseClick(); });
  on(selfUpdateBtn, [this] { OnClickSelfUpdateBtn(); });
}

// Clears the update flags, because an answer that came while the panel was hidden was not heard
// and would leave the update button blocked. No board is filled here; that waits for ChooseBoard.
void LeaderBoard::OnEnable() {
  isUpdatingHeadshot = isUpdatingKill = false;
  Show(selfRankItem, false);
  // Called directly, since a name change during the hidden time went unheard.
  OnSelfInfoChanged();
  auto& bus = Bus();
  bus.AddEventListener(EventStringEnum::OnPlayFabLeaderBoardChanged, this, &LeaderBoard::OnLeaderBoardChanged);
  bus.AddEventListener(EventStringEnum::OnPlayFabLoginSuccess, this, &LeaderBoard::OnLoginSuccess);
  bus.AddEventListener(EventStringEnum::OnSelfInfoChanged, this, &LeaderBoard::OnSelfInfoChanged);
  bus.AddEventListener(EventStringEnum::OnAndroidBackClose, this, &LeaderBoard::OnBackClose);
}

// Each removal mirrors an addition in OnEnable with the same event, object and method; a listener
// added there needs its partner here.
void LeaderBoard::OnDisable() {
  auto& bus = Bus();
  bus.RemoveEventListener(EventStringEnum::OnPlayFabLeaderBoardChanged, this, &LeaderBoard::OnLeaderBoardChanged);
  bus.RemoveEventListener(EventStringEnum::OnPlayFabLoginSuccess, this, &LeaderBoard::OnLoginSuccess);
  bus.RemoveEventListener(EventStringEnum::OnSelfInfoChanged, this, &LeaderBoard::OnSelfInfoChanged);
  bus.RemoveEventListener(EventStringEnum::OnAndroidBackClose, this, &LeaderBoard::OnBackClose);
}

void LeaderBoard::OnDestroy() {
  // If another panel has since taken over Instance, its entry is left alone.
  if (Instance == this) Instance = nullptr;
}

void LeaderBoard::Update() {
  if (!isShowLoadingAnimation || !downloadLeadboardImg) return;
  // Unscaled time keeps the spinner turning while the game's time scale is zero.
  const float now = Time::unscaledTime();
  if (now < middleLoadingImgTime) return;
  // The next turn is counted from now, so a long frame brings one step and not a burst of missed
  // ones.
  middleLoadingImgTime = now + loadingImgUpdateTime;
  Transform* spinner = downloadLeadboardImg->transform();
  Vector3 euler = spinner->localEulerAngles();
  spinner->SetLocalEulerAngles({euler.x, euler.y, euler.z + kSpinnerStep});
}

// The flag and the object change together because Update looks at the flag, not at whether the
// tips are visible.
void LeaderBoard::ShowSpinner(bool show) {
  Show(downLoadLeaderBoardTips, show);
  isShowLoadingAnimation = show;
}

// ---- Boards ---------------------------------------------------------------------------------

void LeaderBoard::OnClickHeadShotBtn() { ChooseBoard(LeaderBoardType::HeadShot); }
void LeaderBoard::OnClickKillBtn() { ChooseBoard(LeaderBoardType::Kill); }
void LeaderBoard::OnEnableChooseHeadShot() { OnClickHeadShotBtn(); }

void LeaderBoard::ChooseBoard(LeaderBoardType type) {
  Show(selfRankItem, false);
  Show(nullLeaderboardTips, false);
  // Set before any request goes out, since OnLeaderBoardChanged uses it to decide which board to
  // fill.
  currentLeaderBoardType = type;
  const bool headShot = type == LeaderBoardType::HeadShot;
  if (auto* marker = TabMarker(btn_GloabalHeadShotBtn.get())) marker->gameObject()->SetActive(headShot);
  if (auto* marker = TabMarker(btn_GloabalKillShotBtn.get())) marker->gameObject()->SetActive(!headShot);
  // Rows of the other board must not stay visible while this one is being fetched.
  ClearRows();
  PlayFabManager* online = PlayFabManager::instance;
  if (online && online->IsLoginedPlayFab()) {
    // The kill board goes by the self-country names: DownloadSelfCountryLeaderBoard fetches it and
    // ShowBoard reads it from GetSelfCountryLeaderBoardInfoList.
    const bool stale =
        headShot ? online->isNeedDownLoadGlobaHeadShotLeaderboard : online->isNeedDownLoadGlobaKillLeaderboard;
    if (!stale) {
      ShowBoard(type);
      return;
    }
    if (headShot)
      online->DownloadGlobalLeaderBoard();
    else
      online->DownloadSelfCountryLeaderBoard();
  }
  // Reached while a download is under way and also when nobody is logged in; in the second case
  // OnLoginSuccess chooses the board again.
  ShowSpinner(true);
}

void LeaderBoard::ShowBoard(LeaderBoardType type) {
  ShowSelfRank(type);
  PlayFabManager* online = PlayFabManager::instance;
  leaderBoardInfoList.clear();
  if (online)
    leaderBoardInfoList = type == LeaderBoardType::HeadShot ? online->GetHeadShotLeadboardInfoList()
                                                            : online->GetSelfCountryLeaderBoardInfoList();
  // The wait is over whether or not there are rows, so the spinner goes before the empty check.
  ShowSpinner(false);
  if (leaderBoardInfoList.empty()) {
    Show(nullLeaderboardTips, true);
    ClearRows();
    return;
  }
  Show(nullLeaderboardTips, false);
  FillRows(leaderBoardInfoList);
}

// Rows are emptied and hidden, not destroyed, so FillRows can use them again.
void LeaderBoard::ClearRows() {
  for (LeaderBoardItem* row : allLeaderBoardItemList) {
    row->Clear();
    row->gameObject()->SetActive(false);
  }
}

// The rows form a pool that only grows. After 20 entries, a list of 50 creates 30 more; going back
// to 20 leaves those 30 hidden. Without a template or a parent, no more rows are made than already
// exist.
void LeaderBoard::FillRows(const std::vector<PlayFabPlayerInfoPtr>& rows) {
  Transform* parent = leaderBoardItemParent.get();
  while (allLeaderBoardItemList.size() < rows.size() && leaderBoardItem && parent) {
    GameObject* go = Instantiate(*leaderBoardItem.ptr, parent);
    auto* row = go ? go->GetComponent<LeaderBoardItem>() : nullptr;
    if (!row) {
      // The copy is removed and the loop left: the pool did not grow, so trying again would go on
      // forever.
      if (go) Component::Destroy(go);
      Debug::LogError("LeaderBoard: the row template " + leaderBoardItem.path + " has no LeaderBoardItem");
      break;
    }
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetLocalEulerAngles({0, 0, 0});
    go->SetActive(true);
    allLeaderBoardItemList.push_back(row);
  }
  // Hides the whole pool first, so rows beyond the end of a shorter list do not keep old entries.
  ClearRows();
  for (size_t i = 0; i < rows.size() && i < allLeaderBoardItemList.size(); ++i) {
    LeaderBoardItem* row = allLeaderBoardItemList[i];
    row->gameObject()->SetActive(true);
    // The place shown is the position in the list, starting at 1; it is not read from the entry.
    row->SetInfo(static_cast<int32_t>(i + 1), rows[i]);
    row->UpdatePlayFabInfo();
  }
}

void LeaderBoard::ShowSelfRank(LeaderBoardType type) {
  Show(selfRankItem, true);
  PlayFabManager* online = PlayFabManager::instance;
  if (!online) return;
  PlayFabPlayerInfoPtr self =
      type == LeaderBoardType::HeadShot ? online->GetSelfHeadShotRankInfo() : online->GetSelfKillRankInfo();
  if (!self) return;
  if (rankNumTxt) rankNumTxt->SetText(std::to_string(self->rank));
  if (playerNameTxt) playerNameTxt->SetText(online->GetSelfDisPlayName());
  if (rankItemCountTxt) rankItemCountTxt->SetText(std::to_string(self->maxRankItemCount));
  auto& resources = ResourceManager::Instance();
  if (selfCountryImg) {
    const std::string code = ArchiveData::Instance().GetSelfCountryCode();
    const auto& codes = resources.GetCountryCodeList();
    // A code missing from the list hides the flag, so no wrong or earlier country is shown.
    const bool known = std::find(codes.begin(), codes.end(), code) != codes.end();
    if (known) selfCountryImg->SetSprite(resources.GetPlayerCountryImg(code));
    selfCountryImg->gameObject()->SetActive(known);
  }
  if (selfHeadImg) selfHeadImg->SetSprite(resources.GetHeadSprite(online->GetHeadIconIndex(false)));
}

void LeaderBoard::OnClickSelfUpdateBtn() {
  PlayFabManager* online = PlayFabManager::instance;
  const LeaderBoardType type = currentLeaderBoardType;
  if (type == LeaderBoardType::Null) return;
  // A reference to the chosen board's own flag, so a pending update of one board does not block
  // the other. OnLeaderBoardChanged lowers it again.
  bool& updating = type == LeaderBoardType::HeadShot ? isUpdatingHeadshot : isUpdatingKill;
  if (!updating && online) {
    if (type == LeaderBoardType::HeadShot)
      online->UpdateHeadShotLeaderBoard();
    else
      online->UpdatKillLeaderBoard();
    // The held rankings are dropped before the board is chosen again, so ChooseBoard does not
    // start from the old ones.
    online->ClearLeaderBoardInfo(type);
    ChooseBoard(type);
  }
  updating = true;
}

// The event does not say which board it is for, so it counts for the one now chosen: that board's
// flag is lowered and its rows are filled again.
void LeaderBoard::OnLeaderBoardChanged() {
  if (currentLeaderBoardType == LeaderBoardType::Null) return;
  (currentLeaderBoardType == LeaderBoardType::HeadShot ? isUpdatingHeadshot : isUpdatingKill) = false;
  ShowBoard(currentLeaderBoardType);
}

// Repeats a choice made before the login, which ChooseBoard had left waiting behind the spinner.
void LeaderBoard::OnLoginSuccess() {
  if (PlayFabManager::instance && PlayFabManager::instance->IsLoginedPlayFab() &&
      currentLeaderBoardType != LeaderBoardType::Null)
    ChooseBoard(currentLeaderBoardType);
}

// The online name goes first; the saved one is used only when there is no online manager.
void LeaderBoard::OnSelfInfoChanged() {
  if (!playerNameTxt) return;
  if (PlayFabManager* online = PlayFabManager::instance)
    playerNameTxt->SetText(online->GetSelfDisPlayName());
  else
    playerNameTxt->SetText(ArchiveData::Instance().GetSelfName());
}

// The panel is closed by popping it from the controller that is present, the main one first. With
// neither there, nothing happens.
void LeaderBoard::OnCloseClick() {
  if (UIMainController::Instance)
    UIMainController::Instance->Pop();
  else if (UIGameController::Instance)
    UIGameController::Instance->Pop();
}

void LeaderBoard::OnBackClose(const std::string&) { OnCloseClick(); }

// Only the row template and the spinner interval come from data; Awake finds the widgets.
void LeaderBoard::Serialize(Archive& ar) {
  ar.Field("leaderBoardItem", leaderBoardItem);
  ar.Field("loadingImgUpdateTime", loadingImgUpdateTime);
}

}  // namespace game
