/*
 * Runs the result window after a mission: it shows win or loss, pays the reward, stores stars and
 * statistics and leads on to the menu or another mission. SetGameEndValue is the entry; it sets
 * the visuals and calls SetContentUI, which works out the amounts, saves them in one batch and
 * then starts the count-ups, which are display only. The totals kept there are what a watched
 * reward video pays a second time. The buttons are bound in Awake, and isNextClick and isAgain
 * together let only one reload start.
 */
#include "game/battle_ui/Settlement.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/battle_ui/TryWeaponPlane.h"
#include "game/core/GameConst.h"
#include "game/core/GameUtility.h"
#include "game/core/UIBattleData.h"
#include "game/menus/UIWeapon.h"
#include "game/mission/GameManager.h"
#include "game/online/PlayFabManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/GamePlayData.h"
#include "game/persistence/UIMapData.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/startup/LoadingGame.h"
#include "game/startup/LoadingOnces.h"
#include "game/startup/LoadingScenesManager.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIGameController.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIWindowManager.h"
#include "game/weapons/WeaponManager.h"

namespace game {

Settlement* Settlement::instance = nullptr;

namespace {

using mission::GameManager;

void PlaySound(SoundType type) {
  if (AudioManager* audio = AudioManager::instance) audio->PlayEffect(type);
}

// A null reference is skipped, so a window that lacks one of the named children still works.
void Show(const Ref<Transform>& t, bool shown) {
  if (Transform* x = t.get()) x->gameObject()->SetActive(shown);
}

void SetText(const Ref<engine::ui::Text>& text, const std::string& value) {
  if (engine::ui::Text* t = text.get()) t->SetText(value);
}

// Which of `count` trial candidates to offer: uniform over them.
size_t TrialPick(size_t count) {
  // The fixed seed gives the same sequence of picks in every run; being static, the generator
  // moves along that sequence from call to call.
  static std::mt19937 generator(0x7e57);
  // `count` must be at least 1, as count - 1 would wrap around at 0. The caller returns early on
  // an empty list.
  return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
}

void Report(const std::string& name) {
  if (PlayFabManager* online = PlayFabManager::instance) online->TriggerCustomEvent(name);
}

}  // namespace

// ---- lifetime ---------------------------------------------------------------------------------

void Settlement::Awake() {
  instance = this;
  const GameConst& constants = GameConst::GetInstance();
  killPerEnemyReward = constants.killPerEnemyReward;
  headshotPerEnemyReward = constants.headShotPerEnemyReward;
  // Must come before the binds below, which pass on the buttons it finds.
  FindChildren();
  // The handlers hold a Ref instead of `this`, so a click that arrives after the window is gone
  // finds null and does nothing.
  Ref<Settlement> self(this);
  auto bind = [self](const Ref<engine::ui::Button>& button, void (Settlement::*handler)()) {
    EventTriggerListener::OnClickAddListener(
        button.get(),
        [self, handler] {
          if (Settlement* me = self.get()) (me->*handler)();
        },
        true);
  };
  bind(btnDoubleReward, &Settlement::OnDoubleClicked);
  bind(btn_Quit, &Settlement::OnQuitClick);
  bind(btn_Weapon, &Settlement::OnWeaponClick);
  bind(btn_Next, &Settlement::OnNextClick);
  bind(btn_Again, &Settlement::OnAgainClick);
  bind(btn_CloseShuangBei, &Settlement::OnCloseShuangBeiClick);
}

void Settlement::FindChildren() {
  Transform* t = transform();
  auto find = [t](const char* name) { return GameUtility::FindDeepChild(t, name); };
  btnDoubleReward = GameUtility::FindDeepChild<engine::ui::Button>(t, "Button_DoubleReward");
  tryWeaponPlane = GameUtility::FindDeepChild<TryWeaponPlane>(t, "TryWeaponPlane");
  trans_Win = find("trans_Win");
  trans_Lose = find("trans_Lose");
  trans_Winbg = find("trans_Winbg");
  trans_Losebg = find("trans_Losebg");
  TotalContent = find("TotalContent");
  trans_Content = find("trans_Content");
  trans_Star = find("trans_Star");
  trans_baoZha = find("baozha1");
  trans_victory = find("victory");
  trans_victoryLittle = find("victoryLittle");
  trans_ShuangBei = find("ShuangBei");
  btn_CloseShuangBei = GameUtility::FindDeepChild<engine::ui::Button>(t, "btn_CloseShuangBei");
  // The texts and the four buttons below are searched under trans_Content, so objects of the same
  // name elsewhere in the window are not taken. Without that child the whole window is searched.
  Transform* content = trans_Content ? trans_Content.get() : t;
  auto text = [content](const char* name) { return GameUtility::FindDeepChild<engine::ui::Text>(content, name); };
  tx_ZombieReward = text("tx_ZombieReward");
  tx_HeadReward = text("tx_HeadReward");
  tx_GuanKaCashReward = text("tx_GuanKaCashReward");
  tx_GuanKaGoldReward = text("tx_GuanKaGoldReward");
  tx_KillReward = text("tx_KillReward");
  tx_TotalGoldReward = text("tx_TotalGoldReward");
  tx_TotalCashReward = text("tx_TotalCashReward");
  auto button = [content](const char* name) { return GameUtility::FindDeepChild<engine::ui::Button>(content, name); };
  btn_Quit = button("btn_Quit");
  btn_Weapon = button("btn_Weapon");
  btn_Next = button("btn_Next");
  btn_Again = button("btn_Again");
}

void Settlement::OnEnable() {
  if (LoadingOnces* boot = LoadingOnces::Instance) boot->isShowAdsFromSettlement = true;
  // Allows one upload per showing: SetContentUI sets the flag after sending, and a further call
  // before the next enable does not send the counts again.
  isUploadNum = false;
  if (tryWeaponPlane) tryWeaponPlane->gameObject()->SetActive(false);
}

// Lets the reward be doubled again the next time the window is shown.
void Settlement::OnDisable() { isDoubleReward = false; }

void Settlement::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Settlement::Later(float seconds, std::function<void()> fn) { Invoke(std::move(fn), seconds); }

// ---- the outcome --------------------------------------------------------------------------------

void Settlement::SetGameEndValue(bool success) {
  isSuccess = success;
  // Hidden for both outcomes, so the timed steps of a win start from a known state.
  for (const Ref<Transform>* effect : {&trans_baoZha, &trans_victory, &trans_victoryLittle}) Show(*effect, false);
  if (isSuccess) {
    Show(trans_Win, true);
    Show(trans_Winbg, true);
    Show(trans_ShuangBei, true);
    Show(trans_Lose, false);
    Show(trans_Losebg, false);
    PlaySound(SoundType::BombTeXiao);
    // The steps of a win, in order of time: trans_baoZha at 0.3 s, trans_victory with the win
    // sound at 0.5 s, trans_victory away at 1.67 s and trans_victoryLittle at 2.9 s.
    Later(0.5f, [] { PlaySound(SoundType::WinSound); });
    Later(0.3f, [this] { Show(trans_baoZha, true); });
    Later(0.5f, [this] { Show(trans_victory, true); });
    Later(1.67f, [this] { Show(trans_victory, false); });
    Later(2.9f, [this] { Show(trans_victoryLittle, true); });
  } else {
    Show(trans_Win, false);
    Show(trans_ShuangBei, false);
    Show(trans_Lose, true);
    Show(trans_Losebg, true);
    Later(0.5f, [] { PlaySound(SoundType::LoseSound); });
  }
  // Reads isSuccess, so it has to follow the assignment above.
  SetContentUI();
}

int32_t Settlement::LitStars() const {
  const auto& lit = UIBattleData::Instance().isStarLight;
  return static_cast<int32_t>(std::count(lit.begin(), lit.end(), true));
}

void Settlement::SetContentUI() {
  GameManager* gm = GameManager::Instance;
  // Without a mission manager both counts are 0 and the window still fills in.
  const int32_t kills = gm ? gm->KillEnemyNum() : 0;
  const int32_t heads = gm ? gm->HeadShotEnemyNum() : 0;
  // Headshots are part of the kill count but are paid at their own rate: 10 kills with 3 headshots
  // give 7 times killPerEnemyReward and 3 times headshotPerEnemyReward.
  const int32_t killCash = (kills - heads) * killPerEnemyReward;
  const int32_t headCash = heads * headshotPerEnemyReward;
  const UIMapData& map = UIMapData::Instance();
  int32_t levelCash = 0, levelGold = 0;
  if (isSuccess) {
    // The level reward grows with the map number: on currentMap 2, twice kLevelCashPerMap is added
    // to the base. A lost mission leaves both level amounts at 0 and pays for kills only.
    levelCash = map.GuanKaCashReward + map.currentMap * kLevelCashPerMap;
    levelGold = map.GuanKaGoldReward + map.currentMap * kLevelGoldPerMap;
    // Started before the save below, but it first waits kStarsAfterSeconds, by which time the
    // stars have been stored.
    StartCoroutine(DelayTimeStarLight(kStarInterval));
    Later(kRatingAfterSeconds, [this] { IsShowRateUsPlane(); });
  }
  if (btn_Next) btn_Next->gameObject()->SetActive(isSuccess);
  if (btn_Again) btn_Again->gameObject()->SetActive(!isSuccess);

  SetText(tx_ZombieReward, std::to_string(kills));
  SetText(tx_HeadReward, FormatString(headCash));
  SetText(tx_KillReward, std::to_string(killCash));
  SetText(tx_GuanKaCashReward, FormatString(levelCash));
  SetText(tx_GuanKaGoldReward, std::to_string(levelGold));
  SetText(tx_TotalGoldReward, std::to_string(levelGold));
  SetText(tx_TotalCashReward, FormatString(headCash + levelCash + killCash));
  // Kept for OnDoubleClicked, which pays the same amounts again after the video.
  totalCash = headCash + levelCash + killCash;
  totalGold = levelGold;

  // The reward, the level's stars and the statistics land together: a game closed a moment after a
  // win keeps all of them or none (the star row below only shows what is already stored).
  {
    engine::PlayerPrefs::Batch settle;
    SetCureGold(totalGold, totalCash);
    if (isSuccess) {
      auto& archive = ArchiveData::Instance();
      const int32_t stars = LitStars();
      // Only a better result is written: 2 stars on a level that already has 3 leave the 3.
      if (archive.GetMapLevelStar(map.currentMapName, map.currentMapLevel) < stars)
        archive.SetMapLevelStar(map.currentMapName, map.currentMapLevel, stars);
    }
    if (!isUploadNum) {
      if (PlayFabManager* online = PlayFabManager::instance) {
        // Headshots are sent only when there are some; the kill count is sent even when it is 0.
        if (heads > 0) online->UpdateCurrentGameLeaderboard(heads, true);
        online->UpdateCurrentGameLeaderboard(kills, false);
      }
      // Set with or without an online manager, so the local data version also goes up just once
      // per showing.
      isUploadNum = true;
      GamePlayData::AddLocalDataVersion();
    }
    if (!settle.Commit()) Debug::LogError("Settlement: the mission's reward could not be saved");
  }
  // The payment is finished at this point; these two calls only animate the totals.
  SetCureReward(totalCash);
  SetGoldReward(totalGold);

  if (LoadingOnces* boot = LoadingOnces::Instance) {
    ++boot->alreadyPlayTimes_AdHighly;
    ++boot->InGamePlayTimes;
  }
}

std::string Settlement::FormatString(int64_t num) {
  std::string digits = std::to_string(num);
  if (digits.size() < 4) return digits;
  // Splits off the last three digits and formats the rest the same way: 1234567 becomes "1234" and
  // "567", then "1" and "234", which join to "1,234,567".
  std::string head = digits.substr(0, digits.size() - 3);
  return FormatString(std::stoll(head)) + "," + digits.substr(digits.size() - 3);
}

void Settlement::SetCureGold(int32_t gold, int32_t cash) {
  auto& archive = ArchiveData::Instance();
  auto sum = [](int32_t a, int32_t b) {
    // Added in 64 bits and clamped, so a balance stops at the limit instead of overflowing:
    // 2147483600 + 100 gives 2147483647. A negative sum becomes 0.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, 0, INT32_MAX));
  };
  // Groups cash and gold for OnDoubleClicked, which opens no batch itself; when SetContentUI
  // calls, this one is nested in `settle`.
  engine::PlayerPrefs::Batch pay;
  archive.SetPlayerCash(sum(archive.GetPlayerCash(), cash));
  archive.SetPlayerGold(sum(archive.GetPlayerGold(), gold));
  pay.Commit();
}

// ---- count-ups ----------------------------------------------------------------------------------

Routine Settlement::CountUp(Ref<engine::ui::Text> text, int32_t from, int32_t to, int32_t steps, bool grouped) {
  const int32_t diff = to - from;
  // Rounded away from zero, so the count takes at most `steps` updates and a small difference
  // still moves. With 60 steps, 250 gives (250 + 59) / 60 = 5 per frame and 7 gives 1. `steps`
  // must be positive.
  const int32_t step = diff >= 0 ? (diff + steps - 1) / steps : -((-diff + steps - 1) / steps);
  for (;;) {
    // A remainder smaller than one step jumps to the target, so the count cannot overshoot: 130 in
    // steps of 3 reaches 129, then 130. With no difference the step is 0 and the first pass ends
    // the routine.
    if (std::abs(to - from) < std::abs(step))
      from = to;
    else
      from += step;
    // The text is fetched through its Ref on each frame, as it may disappear while the count runs.
    if (engine::ui::Text* t = text.get()) t->SetText(grouped ? FormatString(from) : std::to_string(from));
    if (from == to) co_return;
    co_await NextFrame{};
  }
}

void Settlement::SetCureReward(int32_t cash) {
  // Counts on from the amount of the previous call: with currentCureReward at 500, another 500
  // runs from 500 to 1000, which is how the doubled reward appears.
  rewardCount = cash + currentCureReward;
  // The earlier count is stopped first, or two routines would write different numbers to the same
  // text.
  if (dynamicCashDisplay) StopCoroutine(dynamicCashDisplay);
  dynamicCashDisplay = StartCoroutine(CountUp(tx_TotalCashReward, currentCureReward, rewardCount, kCashSteps, true));
  currentCureReward = cash;
}

void Settlement::SetGoldReward(int32_t gold) {
  const int32_t target = gold + currentGoldReward;
  // Works like SetCureReward, but with its own step count and without thousands separators.
  if (dynamicGoldDisplay) StopCoroutine(dynamicGoldDisplay);
  dynamicGoldDisplay = StartCoroutine(CountUp(tx_TotalGoldReward, currentGoldReward, target, kGoldSteps, false));
  currentGoldReward = gold;
}

// ---- stars --------------------------------------------------------------------------------------

Routine Settlement::DelayTimeStarLight(float interval) {
  co_await WaitForSeconds(kStarsAfterSeconds);
  const int32_t lit = LitStars();
  const UIMapData& map = UIMapData::Instance();
  auto& archive = ArchiveData::Instance();
  for (int32_t k = 1; k <= 3; ++k) {
    // Stars are children 1 to 3 and child 0 is left alone, so the row needs four children to show
    // three stars.
    if (!trans_Star || k >= trans_Star->childCount()) break;
    // The first star comes right after the opening wait, the later ones one interval apart.
    if (k > 1) co_await WaitForSeconds(interval);
    if (lit < k) continue;
    trans_Star->GetChild(k)->gameObject()->SetActive(true);
    // SetContentUI has normally stored the result already; this only raises a lower value to k and
    // never reduces a better one.
    if (archive.GetMapLevelStar(map.currentMapName, map.currentMapLevel) <= k - 1)
      archive.SetMapLevelStar(map.currentMapName, map.currentMapLevel, k);
    // PlayEffect would drop the repeated clip if two stars fell into one repeat window.
    if (AudioManager* audio = AudioManager::instance) audio->PlayEffectAgain(SoundType::StarSound);
  }
}

void Settlement::IsShowRateUsPlane() {
  LoadingOnces* boot = LoadingOnces::Instance;
  if (!boot || !boot->IsCanShowRatePlane()) return;
  if (UIGameController* windows = UIGameController::Instance) windows->Push(UIType::RatePlane);
}

// ---- double reward ------------------------------------------------------------------------------

void Settlement::OnDoubleClicked() {
  // The offer closes on the click, whether or not a video can be shown.
  Show(trans_ShuangBei, false);
  AdIronSourcesManager* ads = AdIronSourcesManager::Instance;
  if (!ads || !ads->IsRewardVideoLoaded() || isDoubleReward) return;
  Report(std::string(Analytics::watchRewardVideoAds) + kAnalyticsPlace);
  Ref<Settlement> self(this);
  ads->ShowRewardVideo([self](bool rewarded) {
    Settlement* me = self.get();
    // Checked again because the window may be gone, or the reward already doubled, by the time the
    // video reports back. The flag is set before paying, so a second callback pays nothing.
    if (!me || !rewarded || me->isDoubleReward) return;
    me->isDoubleReward = true;
    Report(std::string(Analytics::watchVideoAdsSuccess) + kAnalyticsPlace);
    me->SetCureGold(me->totalGold, me->totalCash);
    me->SetCureReward(me->totalCash);
    me->SetGoldReward(me->totalGold);
  });
}

void Settlement::OnCloseShuangBeiClick() { Show(trans_ShuangBei, false); }

// ---- leading on ---------------------------------------------------------------------------------

void Settlement::OnQuitClick() {
  // A paused or slowed mission must not carry its time scale into the menu.
  engine::Time::SetTimeScale(1.0f);
  LoadingScenesManager::GetInstance().LoadStartScene();
}

void Settlement::OnWeaponClick() {
  engine::Time::SetTimeScale(1.0f);
  // The weapon of equipment slot 1, by its place in the catalogue.
  int32_t weaponIndex = 0;
  // Index 0 remains when there is no catalogue or it does not find the equipped weapon.
  if (WeaponManager* catalogue = WeaponManager::Instance)
    if (WeaponItem* w = catalogue->FindWeapon(ArchiveData::Instance().GetEquipmentWeapons(1)))
      weaponIndex = w->weaponIndex;
  auto& scenes = LoadingScenesManager::GetInstance();
  // The callback needs the id that LoadStartSceneMap returns only after the callback has been
  // built, so both share an int on the heap. This relies on the scene load reporting after the
  // assignment.
  auto subscription = std::make_shared<int>(0);
  *subscription = scenes.LoadStartSceneMap([subscription, weaponIndex](const engine::Scene&) {
    // Once: later scene loads are none of the settlement's business.
    LoadingScenesManager::GetInstance().RemoveSceneLoaded(*subscription);
    // Uses only captured values and the menu's own instances, as this settlement may no longer
    // exist once the start scene has loaded.
    UIMainController* menu = UIMainController::Instance;
    if (!menu) return;
    menu->Push(UIType::UIMap);
    menu->Push(UIType::UIWeapon);
    if (UIWeapon* weapons = UIWeapon::Instance) weapons->UpdateLeftUI(weaponIndex);
  });
}

void Settlement::ReloadMission() {
  UIGameController* windows = UIGameController::Instance;
  if (!windows) return;
  windows->Push(UIType::Loading);
  // Fetched after the push. The cast gives null both for no window and for one of another type,
  // and either case ends in the error below.
  auto* loading = dynamic_cast<LoadingGame*>(UIWindowManager::GetInstance().GetWindow(UIType::Loading));
  if (!loading) {
    Debug::LogError("Settlement: no loading window; the mission cannot be loaded again");
    return;
  }
  engine::Time::SetTimeScale(1.0f);
  // The routine runs on the loading window, so it does not depend on the settlement staying
  // active.
  loading->StartCoroutine(loading->ReloadNowScene());
}

// The level loads again once the interstitial is done (at once without the ad manager).
void Settlement::ReloadAfterInterstitial() {
  // The advertisement may outlast this window, so the callback goes through a Ref and does nothing
  // if the window is gone.
  auto go = [self = Ref<Settlement>(this)] {
    if (Settlement* me = self.get()) me->ReloadMission();
  };
  if (AdIronSourcesManager* ads = AdIronSourcesManager::Instance)
    ads->ShowInterstitial(go);
  else
    go();
}

void Settlement::OnNextClick() {
  if (isNextClick || isAgain) return;  // one load at a time
  isNextClick = true;
  UIMapData& map = UIMapData::Instance();
  // Levels count from 0 and stop at the last one: with eachMapLevelCount 10, level 8 leads to 9,
  // and 9 is loaded again.
  map.currentMapLevel = std::min(map.currentMapLevel + 1, map.eachMapLevelCount - 1);
  ReloadAfterInterstitial();
}

void Settlement::OnAgainClick() {
  if (isNextClick || isAgain) return;
  // currentMapLevel is left unchanged, so the same level loads again.
  isAgain = true;
  ReloadAfterInterstitial();
}

// ---- weapon trial -------------------------------------------------------------------------------

void Settlement::CheckIsHasCanTryWeapon() {
  WeaponManager* catalogue = WeaponManager::Instance;
  if (!tryWeaponPlane || !catalogue) return;
  // Weapons past the first three that are not owned and may be tried; else the grenade.
  std::vector<WeaponItem*> candidates;
  for (size_t i = 3; i < catalogue->Weapons.size(); ++i)
    if (WeaponItem* w = catalogue->Weapons[i].get(); w && !w->owned && w->isCanTryWeapon) candidates.push_back(w);
  if (candidates.empty())
    if (WeaponItem* grenade = catalogue->FindWeapon(catalogue->GrenadeName())) candidates.push_back(grenade);
  // Reached with an empty list when the grenade is not in the catalogue either; returning here
  // also keeps TrialPick's count above 0.
  if (candidates.empty()) return;
  WeaponItem* pick = candidates[TrialPick(candidates.size())];
  const std::string trialName = ArchiveData::Instance().GetPlayerTryWeaponName();
  // A trial weapon stored earlier takes precedence over the random pick, but only while it is
  // still a candidate. Once it is owned it drops out of the list and the pick is offered instead.
  auto stored = std::find_if(candidates.begin(), candidates.end(),
                             [&trialName](const WeaponItem* w) { return w->WeaponName() == trialName; });
  // Shown first: a panel that was never active has not found its children yet.
  tryWeaponPlane->gameObject()->SetActive(true);
  if (stored != candidates.end())
    tryWeaponPlane->SetTryWeaponIndex(*stored, true);
  else
    tryWeaponPlane->SetTryWeaponIndex(pick, false);
}

}  // namespace game
