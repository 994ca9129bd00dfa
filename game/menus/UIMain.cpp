/*
 * Drives the menu's home screen: player card, running balances, chapter maps, fold-out panel, path
 * marker and featured-game offer. Awake finds the widgets and wires the clicks, OnEnable refreshes
 * the maps and subscribes to the event bus, and bus events later bring profile, cash and gold
 * changes to the card. Many clicks fold the panel and push a window on UIMainController. The
 * chosen chapter travels to the map window through UIMapData, while flags on LoadingOnces decide
 * whether the featured game is offered.
 */
#include "game/menus/UIMain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameConfig.h"
#include "game/core/GameConst.h"
#include "game/core/GameUtility.h"
#include "game/core/NumberText.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/menus/BezierDemo.h"
#include "game/menus/SelfProfile.h"
#include "game/menus/UILineRenderer.h"
#include "game/menus/UIWeapon.h"
#include "game/online/LeaderBoard.h"
#include "game/online/PlayFabManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/UIMapData.h"
#include "game/promotion/AdHighlyRecommented.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/promotion/PromotionGameManager.h"
#include "game/startup/LoadingOnces.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIFade.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIWindowManager.h"
#include "game/weapons/WeaponManager.h"

namespace game {

UIMain* UIMain::Instance = nullptr;

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

template <class T>
T* Find(Transform* root, std::string_view name) {
  // A null root gives null, so a lookup below a missing panel needs no check of its own.
  return root ? GameUtility::FindDeepChild<T>(root, name) : nullptr;
}

Transform* FindTransform(Transform* root, std::string_view name) {
  return root ? GameUtility::FindDeepChild(root, name) : nullptr;
}

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

void Push(UIType type) {
  // Without a controller the request is dropped silently.
  if (UIMainController::Instance) UIMainController::Instance->Push(type);
}

/// Chapter terms of the play button, by the highest open map.
const char* ChapterTerm(int mapIndex) {
  // Index 0 gives the first chapter's term; 3 and anything else outside 0 to 2 share the fourth.
  switch (mapIndex) {
    case 0: return "第一章";
    case 1: return "第二章";
    case 2: return "第三章";
    default: return "第四章";
  }
}

}  // namespace

void UIMain::Awake() {
  Instance = this;
  Transform* root = transform();
  ani_CureLight = Find<TweenAnimation>(root, "CureLight");
  ani_GoldLight = Find<TweenAnimation>(root, "GoldLight");
  btn_ZhanKai = Find<engine::ui::Button>(root, "btn_ZhanKai");
  tx_CashCount = Find<engine::ui::Text>(root, "tx_MoneyCount");
  tx_GoldCount = Find<engine::ui::Text>(root, "tx_GoldCount");
  btn_Add = Find<engine::ui::Button>(root, "btn_Add");
  btn_SelfInfo = Find<engine::ui::Button>(root, "Button_SelfInfo");
  img_Head = Find<engine::ui::Image>(root, "Image_HeadSprite");
  img_Country = Find<engine::ui::Image>(root, "Image_Country");
  tx_Name = Find<engine::ui::Text>(root, "TextPlayerName");
  btn_Close = Find<engine::ui::Button>(root, "btn_Close");
  trans_ZhanKaiTanChuang = FindTransform(root, "ZhanKaiTanChuang");
  Transform* panel = trans_ZhanKaiTanChuang.get();
  if (panel) cg_ZhangKaiTanChuang = panel->gameObject()->GetComponent<engine::ui::CanvasGroup>();
  // Searched below the panel, not the whole screen, so an object of the same name elsewhere is not
  // picked up. The map buttons are likewise searched below ScrollContent.
  btn_CloseZhanKai = Find<engine::ui::Button>(panel, "btn_CloseZhanKai");
  trans_ScrollContent = FindTransform(root, "ScrollContent");
  btn_Play = Find<engine::ui::Button>(root, "btn_Play");
  tx_PlayZhang = Find<engine::ui::Text>(btn_Play ? btn_Play->transform() : nullptr, "tx_PlayZhang");
  btn_SelfInfoMain = Find<engine::ui::Button>(panel, "btn_Profile");
  btn_Shop = Find<engine::ui::Button>(panel, "btn_Shop");
  btn_Rank = Find<engine::ui::Button>(panel, "btn_Rank");
  btn_Setting = Find<engine::ui::Button>(panel, "btn_Setting");
  btn_SignIn = Find<engine::ui::Button>(panel, "btn_SignIn");
  btn_Weapon = Find<engine::ui::Button>(root, "btn_Weapon");
  Transform* scroll = trans_ScrollContent.get();
  btn_MapOne = Find<engine::ui::Button>(scroll, "btn_MapOne");
  btn_MapTwo = Find<engine::ui::Button>(scroll, "btn_MapTwo");
  btn_MapThree = Find<engine::ui::Button>(scroll, "btn_MapThree");
  btn_MapFour = Find<engine::ui::Button>(scroll, "btn_MapFour");
  btn_LuckDraw = Find<engine::ui::Button>(scroll, "btn_LuckDraw");
  btn_FreeCash = Find<engine::ui::Button>(root, "btn_FreeCash");
  trans_XuanWo = FindTransform(scroll, "xuanwo1");
  trans_Xian = FindTransform(scroll, "trans_Xian");
  img_Xian = Find<engine::ui::Image>(trans_Xian.get(), "img_Xian");

  auto on = [](const Ref<engine::ui::Button>& b, std::function<void()> fn) {
    EventTriggerListener::OnClickAddListener(b.get(), std::move(fn), true);
  };
  on(btn_SelfInfo, [this] { OnSelfInfoClick(); });
  on(btn_ZhanKai, [] {
    if (UIMain::Instance) UIMain::Instance->OnZhanKaiClick();
  });
  on(btn_Add, [this] { OnAddClick(); });
  on(btn_Play, [this] { OnPlayClick(); });
  on(btn_SelfInfoMain, [this] { OnSelfInfoLeftClick(); });
  on(btn_Shop, [this] { OnShopClick(); });
  on(btn_Rank, [this] { OnRankClick(); });
  on(btn_Weapon, [this] { OnWeaponClick(); });
  on(btn_Setting, [this] { OnSettingClick(); });
  on(btn_SignIn, [this] { OnClickSignInBtn(); });
  on(btn_LuckDraw, [this] { OnClickLuckDrawBtn(); });
  on(btn_CloseZhanKai, [this] { OnCloseZhanKaiClick(); });
  on(btn_MapOne, [this] { OnMapOneClick(); });
  on(btn_MapTwo, [this] { OnMapTwoClick(); });
  on(btn_MapThree, [this] { OnMapThreeClick(); });
  on(btn_MapFour, [this] { OnMapFourClick(); });
  on(btn_Close, [this] { OnCloseClick(); });
  on(btn_FreeCash, [this] { OnWatchVideoClick(); });
  xianList.clear();
}

void UIMain::Start() {
  InitSelfInfo();
  // An old balance of 0 makes the first display count up from zero to the stored amount.
  PlayerMoney(0);
  PlayerGold(0);
}

void UIMain::OnEnable() {
  // Videos need the ad manager; without one the offer is not shown at all.
  if (btn_FreeCash) btn_FreeCash->gameObject()->SetActive(AdIronSourcesManager::Instance != nullptr);
  SetMainMapUI();
  // The second pass picks up map data or progress that changed since the first one.
  Invoke([this] { SetMainMapUI(); }, kMapRefreshDelay);
  // The featured game at the first menu visit of a run; a return from a mission is decided a
  // moment later, once the scene has settled.
  if (LoadingOnces* boot = LoadingOnces::Instance;
      boot && boot->isFirstAppShowHighRecommented && !boot->isShowAdsFromSettlement)
    ShowHighRecommentedOnEnable();
  Invoke([this] { CheckReturnFromMission(); }, kSettlementCheckDelay);
  if (ani_CureLight) ani_CureLight->DORestart();
  if (ani_GoldLight) ani_GoldLight->DORestart();
  if (AudioManager::instance) AudioManager::instance->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
  // The flag keeps a repeated enable from adding the listeners twice; OnDisable removes them under
  // the same flag, with the same five pairs.
  if (!listening_) {
    auto& bus = Bus();
    bus.AddEventListener(EventStringEnum::OnSelfInfoChanged, this, &UIMain::OnSelfInfoChanged);
    bus.AddEventListener(EventStringEnum::OnMoneyNumChanged, this, &UIMain::OnMoneyChanged);
    bus.AddEventListener(EventStringEnum::OnGoldNumChanged, this, &UIMain::OnGoldChanged);
    bus.AddEventListener(EventStringEnum::OnAndroidBackClose, this, &UIMain::OnBackClose);
    bus.AddEventListener(EventStringEnum::OnHighlyRecommentedDataDownload, this, &UIMain::OnHighlyDataDownload);
    listening_ = true;
  }
}

void UIMain::OnDisable() {
  if (!listening_) return;
  auto& bus = Bus();
  bus.RemoveEventListener(EventStringEnum::OnSelfInfoChanged, this, &UIMain::OnSelfInfoChanged);
  bus.RemoveEventListener(EventStringEnum::OnMoneyNumChanged, this, &UIMain::OnMoneyChanged);
  bus.RemoveEventListener(EventStringEnum::OnGoldNumChanged, this, &UIMain::OnGoldChanged);
  bus.RemoveEventListener(EventStringEnum::OnAndroidBackClose, this, &UIMain::OnBackClose);
  bus.RemoveEventListener(EventStringEnum::OnHighlyRecommentedDataDownload, this, &UIMain::OnHighlyDataDownload);
  listening_ = false;
}

void UIMain::OnDestroy() {
  // Cleared only if it still points here, so a newer menu that has already registered itself is
  // kept.
  if (Instance == this) Instance = nullptr;
}

void UIMain::Update() {
  const float dt = Time::deltaTime();
  _totalTime += dt;
  // isFirst turns true once the path has been built, so this runs a single time. UpdateXian copies
  // the curve points as they are at that moment.
  if (!isFirst && _totalTime >= kXianDelay) {
    isFirst = true;
    UpdateXian();
  }
  // The marker stands on one point and faces the next, so it needs at least two.
  if (xianList.size() < 2 || !img_Xian) return;
  _moveTime += dt;
  if (_moveTime < kMarkerStep) return;
  const int count = static_cast<int>(xianList.size());
  // Brings the index back into range if the list has become shorter since the last step.
  if (_index < 0 || _index >= count - 1) _index = 0;
  Transform* marker = img_Xian->transform();
  marker->SetLocalPosition(xianList[static_cast<size_t>(_index)]);
  // Must follow the move, because LookAt2D measures the direction from the marker's current
  // position.
  LookAt2D(marker, xianList[static_cast<size_t>(_index + 1)]);
  _moveTime = 0;
  ++_index;
  // The last point is only looked at, never stood on: with 4 points the index runs 0, 1, 2 and
  // back to 0.
  if (_index >= count - 1) _index = 0;
}

// ---- Player card and balances ------------------------------------------------------------

void UIMain::InitSelfInfo() {
  // Head and name come from the online account when its manager exists, otherwise from the
  // archive. The country is read from the archive in both cases.
  auto& resources = ResourceManager::Instance();
  PlayFabManager* online = PlayFabManager::instance;
  auto& archive = ArchiveData::Instance();
  if (img_Head) {
    const int32_t head = online ? online->GetHeadIconIndex(false) : archive.GetSelfHeadSpriteIndex();
    img_Head->SetSprite(resources.GetHeadSprite(head));
  }
  if (tx_Name) tx_Name->SetText(online ? online->GetSelfDisPlayName() : archive.GetSelfName());
  if (img_Country) {
    const std::string code = archive.GetSelfCountryCode();
    const auto& codes = resources.GetCountryCodeList();
    // A code that is not in the list hides the flag, so a picture from an earlier refresh does not
    // stay visible.
    const bool known = std::find(codes.begin(), codes.end(), code) != codes.end();
    if (known) img_Country->SetSprite(resources.GetPlayerCountryImg(code));
    img_Country->gameObject()->SetActive(known);
  }
}

void UIMain::PlayerMoney(int oldMoney) {
  // A count still running is stopped first; otherwise two coroutines would write different numbers
  // into the same text.
  if (cashCount_) StopCoroutine(cashCount_);
  cashCount_ = StartCoroutine(
      Counter(tx_CashCount, ArchiveData::Instance().GetPlayerCash(), oldMoney, kCounterSteps, &cashCount_));
}

void UIMain::PlayerGold(int oldGold) {
  if (goldCount_) StopCoroutine(goldCount_);
  // With a single step the whole difference is added in the first pass, so gold jumps to its new
  // value while cash counts in kCounterSteps steps.
  goldCount_ = StartCoroutine(Counter(tx_GoldCount, ArchiveData::Instance().GetPlayerGold(), oldGold, 1, &goldCount_));
}

// Moves the text from the old to the new amount, one step per frame. From 0 to 95 in 10 steps the
// step is 9.5 rounded up to 10: the text shows 10, 20 and so on to 90, then 95. The target is
// fixed at the start; a later change of balance starts a new count.
Routine UIMain::Counter(Ref<engine::ui::Text> text, int32_t to, int32_t from, int32_t steps, RoutineHandle* slot) {
  if (!text) {
    currentDisplay = to;
    co_return;
  }
  if (steps < 1) steps = 1;
  int32_t step = static_cast<int32_t>(std::ceil(static_cast<double>(to - from) / steps));
  // Rounded up, a fall smaller than the step count gives a step of 0, which would never arrive.
  if (step == 0 && to != from) step = to > from ? 1 : -1;
  while (true) {
    // Checked again in each pass, because the text may be destroyed while the coroutine waits for
    // the next frame.
    if (!text) break;
    if (from == to) {
      text->SetText(FormatCount(to));
      // The cash and gold counts share this field, so it holds the target of the one that finished
      // last.
      currentDisplay = to;
      break;
    }
    // A remainder shorter than one step goes straight to the target; adding the full step would
    // overshoot and the two would never be equal. The wider type keeps the difference from
    // overflowing.
    if (std::abs(static_cast<int64_t>(to) - from) < std::abs(static_cast<int64_t>(step)))
      from = to;
    else
      from += step;
    text->SetText(FormatCount(from));
    co_await NextFrame{};
  }
  *slot = {};
}

void UIMain::OnSelfInfoChanged() { InitSelfInfo(); }
void UIMain::OnMoneyChanged(int oldMoney) { PlayerMoney(oldMoney); }
void UIMain::OnGoldChanged(int oldGold) { PlayerGold(oldGold); }
void UIMain::OnBackClose(const std::string&) { OnCloseClick(); }

// ---- Maps -----------------------------------------------------------------------------------

void UIMain::SetMainMapUI() {
  HideZhanKaiNow();
  auto& mapData = UIMapData::Instance();
  auto& archive = ArchiveData::Instance();
  auto& rules = GameConst::GetInstance();
  if (Transform* scroll = trans_ScrollContent.get()) {
    int i = 0;
    for (Transform* child : scroll->children()) {
      // Only children with Map in their name are counted, so the order of these children must
      // match the order of m_goNameList.
      if (!Contains(child->gameObject()->name, "Map")) continue;
      if (i >= static_cast<int>(mapData.m_goNameList.size())) break;
      const std::string& name = mapData.m_goNameList[static_cast<size_t>(i)];
      // Despite its name, CheckIsLocked is used here as true for an open map: the lock picture is
      // hidden and the map becomes playable.
      const bool open = rules.CheckIsLocked(i);
      if (Transform* lock = FindTransform(child, "img_Lock")) lock->gameObject()->SetActive(!open);
      if (auto* label = Find<engine::ui::Text>(child, "tx_MapZhang")) {
        const int32_t level = archive.GetMapLevel(name);
        // An open map shows the level after the stored one: a stored 4 reads as 5, but stays 4 on
        // a closed map.
        label->SetText(std::to_string(open ? level + 1 : level) + "/" + std::to_string(mapData.eachMapLevelCount));
      }
      // The last open map in the list wins; it sets the play button's chapter and is the one
      // OnPlayClick opens.
      if (open) current_mapIndex = i;
      ++i;
    }
  }
  if (tx_PlayZhang) tx_PlayZhang->SetTerm(ChapterTerm(current_mapIndex));
}

void UIMain::OnMapClick(int mapIndex) {
  // A closed map ignores the click. The index must lie within m_goNameList, which OnPlayClick
  // checks before it calls.
  if (!GameConst::GetInstance().CheckIsLocked(mapIndex)) return;
  CloseZhanKaiIfOpen();
  auto& mapData = UIMapData::Instance();
  // The choice is stored before the push, so the map window can already read it while it opens.
  mapData.currentMap = mapIndex;
  mapData.currentMapName = mapData.m_goNameList[static_cast<size_t>(mapIndex)];
  ArchiveData::Instance().SetChooseMapName(mapData.currentMapName);
  Push(UIType::UIMap);
}

void UIMain::OnPlayClick() {
  if (!GameConst::GetInstance().CheckIsLocked(0)) return;
  auto& mapData = UIMapData::Instance();
  if (current_mapIndex < 0 || current_mapIndex >= static_cast<int>(mapData.m_goNameList.size())) return;
  OnMapClick(current_mapIndex);
}

// ---- Panel ----------------------------------------------------------------------------------

void UIMain::UpdateZhanKai() {
  Transform* panel = trans_ZhanKaiTanChuang.get();
  if (!panel) return;
  GameObject* go = panel->gameObject();
  Tween::KillAll(go);  // a press during a fade turns it around
  // The map refresh hides the panel without clearing the flag; a hidden panel opens again at the
  // next press instead of needing two.
  if (isZhanKai && go->activeSelf()) {
    // The panel stays active until the fade ends. The callback checks its reference, since the
    // panel may be gone by then.
    Ref<GameObject> target(go);
    DOFadeUI(go, 0.0f, kPanelFade).OnComplete([target] {
      if (target) target->SetActive(false);
    });
    // Cleared at the start of the fade, not at its end, so a press in the middle takes the opening
    // branch.
    isZhanKai = false;
  } else {
    // Only a hidden panel starts from transparent; one caught while fading out continues from its
    // present alpha without a flicker.
    if (!go->activeSelf() && cg_ZhangKaiTanChuang) cg_ZhangKaiTanChuang->SetAlpha(0.0f);
    go->SetActive(true);
    DOFadeUI(go, 1.0f, kPanelFade);
    isZhanKai = true;
  }
}

void UIMain::CloseZhanKaiIfOpen() {
  if (isZhanKai) UpdateZhanKai();
}

void UIMain::HideZhanKaiNow() {
  // Hides at once, without the fade that UpdateZhanKai uses.
  if (trans_ZhanKaiTanChuang) trans_ZhanKaiTanChuang->gameObject()->SetActive(false);
}

void UIMain::OnZhanKaiClick() { UpdateZhanKai(); }
void UIMain::OnCloseZhanKaiClick() { CloseZhanKaiIfOpen(); }

// ---- Other screens --------------------------------------------------------------------------

void UIMain::OnSelfInfoClick() {
  Push(UIType::SelfProfile);
  // Looked up after the push, because the first push may be what builds the window.
  if (SelfProfile::instance) SelfProfile::instance->OnPlaneEnable();
}

void UIMain::OnSelfInfoLeftClick() {
  OnSelfInfoClick();
  // This button sits on the panel, so the toggle folds the open panel away behind the profile.
  UpdateZhanKai();
}

void UIMain::OnAddClick() {
  CloseZhanKaiIfOpen();
  Push(UIType::UIShop);
}

void UIMain::OnShopClick() {
  Push(UIType::UIShop);
  UpdateZhanKai();
}

void UIMain::OnRankClick() {
  Push(UIType::LeaderBoard);
  // The cast gives null if there is no window or it has another type; the ranking then opens
  // without the head-shot tab being chosen.
  if (auto* board = dynamic_cast<LeaderBoard*>(UIWindowManager::GetInstance().FindWindow(UIType::LeaderBoard)))
    board->OnEnableChooseHeadShot();
  UpdateZhanKai();
}

void UIMain::OnWeaponClick() {
  CloseZhanKaiIfOpen();
  Push(UIType::UIWeapon);
  // The weapon screen stays open even when no weapon can be preselected.
  if (!UIWeapon::Instance || !WeaponManager::Instance) return;
  // The screen opens on the second equipped weapon (the first when only one is equipped).
  const auto& names = UIBattleData::Instance().equipmentWeaponNameList;
  if (names.empty()) return;
  const std::string& name = names.size() > 1 ? names[1] : names[0];
  if (auto weapon = WeaponManager::Instance->GetWeaponItemByName(name))
    UIWeapon::Instance->UpdateLeftUI(weapon->weaponIndex);
}

void UIMain::OnSettingClick() {
  if (UIMainController::Instance) UIMainController::Instance->HttpClear();
  Push(UIType::Setting);
  UpdateZhanKai();
}

void UIMain::OnClickSignInBtn() {
  CloseZhanKaiIfOpen();
  Push(UIType::SignInPlane);
}

void UIMain::OnClickLuckDrawBtn() {
  CloseZhanKaiIfOpen();
  Push(UIType::LuckDrawPlane);
}

void UIMain::OnCloseClick() {
  UIMainController* controller = UIMainController::Instance;
  // Serves both the close button and the back key, and asks about quitting only when no window is
  // on the stack.
  if (controller && controller->windowStack.empty()) controller->HttpPush(UIType::QuitGame);
}

void UIMain::OnWatchVideoClick() {
  AdIronSourcesManager* ads = AdIronSourcesManager::Instance;
  if (!ads || !ads->IsRewardVideoLoaded()) return;
  // The callback captures nothing from this menu, so it does not depend on the menu still existing
  // when the video ends.
  ads->ShowRewardVideo([](bool rewarded) {
    if (!rewarded) return;
    if (PlayFabManager::instance)
      PlayFabManager::instance->TriggerCustomEvent(std::string(Analytics::watchVideoAdsSuccess) + "_MainInterface");
    // The reward is booked as a negative spend, which adds to the cash.
    ArchiveData::Instance().UsePlayerCash(-GameConfig::watchVideoRewardNum, true);
    if (GameUtility::ist)
      GameUtility::ist->CreateDoMoveTips("You Got " + std::to_string(GameConfig::watchVideoRewardNum) + "Coins");
  });
}

// ---- Path lines and marker ------------------------------------------------------------------

void UIMain::UpdateXian() {
  xianList.clear();
  Transform* parent = trans_Xian.get();
  if (!parent) return;
  auto& rules = GameConst::GetInstance();
  int j = 0;
  for (Transform* child : parent->children()) {
    // The match is case-sensitive, so the marker img_Xian, found below the same parent, is not
    // taken for a line.
    if (!Contains(child->gameObject()->name, "xian")) continue;
    const bool open = rules.CheckIsLocked(j + 1);
    // If the first line is closed there is no path to walk, so the marker is hidden.
    if (j == 0 && !open && img_Xian) img_Xian->gameObject()->SetActive(false);
    auto* line = child->gameObject()->GetComponent<UILineRenderer>();
    // Entry 0 is the open look and entry 1 the closed one; if the list is too short, the line
    // keeps its sprite.
    const size_t look = open ? 0 : 1;
    if (line) {
      if (look < xianMaterialList.size()) line->SetSprite(xianMaterialList[look].ptr);
      line->startColor = line->endColor = open ? kOpenPathColor : kClosedPathColor;
    }
    // The points of the open lines are joined in child order, so the marker walks them as one
    // path.
    if (open) {
      if (auto* curve = child->gameObject()->GetComponent<BezierDemo>()) {
        // The curve's points are the line's own; the marker moves in the parent's space.
        const Vector3 offset = child->localPosition();
        // Only the line's position is added, so the lines must be neither rotated nor scaled
        // within the parent.
        for (const Vector3& p : curve->points3) xianList.push_back(p + offset);
      }
    }
    ++j;
  }
}

// Turns the object about z to face a point in its parent's space; an angle of 0 faces along +x, so
// the picture must point right. The turn takes the short way: from 350 to 10 degrees the
// difference of -340 becomes 20, giving 370, the same direction as 10.
void UIMain::LookAt2D(Transform* from, Vector3 to) {
  if (!from) return;
  const Vector3 here = from->localPosition();
  const float target = std::atan2(to.y - here.y, to.x - here.x) * 180.0f / 3.14159265f;
  const float current = from->localEulerAngles().z;
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  from->SetLocalEulerAngles({0, 0, current + delta});
}

// ---- Featured game --------------------------------------------------------------------------

void UIMain::OnHighlyDataDownload() { ShowHighRecommentedOnEnable(); }

void UIMain::CheckReturnFromMission() {
  LoadingOnces* boot = LoadingOnces::Instance;
  if (!boot || !boot->isShowAdsFromSettlement) return;
  // Cleared before anything is decided, so one return from a mission leads to one check.
  boot->isShowAdsFromSettlement = false;
  if (boot->isFirstAppShowHighRecommented) {
    ShowHighRecommentedOnEnable();
  } else if (adHighlyRecommentedPlane && PlayFabManager::instance &&
             PlayFabManager::instance->isHighlyRecommentedDataAlreadyDownload) {
    adHighlyRecommentedPlane->CheckIsShowAdHighlyRecommented(false);
  }
}

void UIMain::ShowHighRecommentedOnEnable() {
  // Called on enabling, after the data download and on return from a mission; the first call that
  // finds all conditions met uses up the run's offer.
  LoadingOnces* boot = LoadingOnces::Instance;
  if (!boot || !boot->isFirstAppShowHighRecommented) return;
  if (!PlayFabManager::instance || !PlayFabManager::instance->isHighlyRecommentedDataAlreadyDownload) return;
  if (!PromotionGameManager::Instance || PromotionGameManager::Instance->HighlyPromotionGameInfoList().empty()) return;
  UIMainController* controller = UIMainController::Instance;
  // Returning here leaves the flag set, so a later call can still make the offer once loading is
  // over.
  if (!controller || controller->GetCurrentUIType() == UIType::Loading) return;
  boot->isFirstAppShowHighRecommented = false;  // at most once per run by this path
  // The flag is already cleared while this delay runs, so another call in the meantime does not
  // schedule a second offer.
  Invoke(
      [this] {
        if (adHighlyRecommentedPlane) adHighlyRecommentedPlane->CheckIsShowAdHighlyRecommented(true);
      },
      kHighlyOfferDelay);
}

// Only these two come from the layout data; Awake finds the widgets by name, so renaming an object
// there breaks its lookup.
void UIMain::Serialize(Archive& ar) {
  ar.Field("adHighlyRecommentedPlane", adHighlyRecommentedPlane);
  ar.Field("xianMaterialList", xianMaterialList);
}

}  // namespace game
