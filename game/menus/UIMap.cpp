/*
 * Runs the map window: it builds the level toggles and labels of the current map, flips through
 * the equipped weapons and maps, and leads on to the weapon screen, the shop or the loading
 * window. Controls are looked up and wired once on creation, while each enable rebuilds the grid
 * and labels and registers the event listeners that disable removes. The current map, the equipped
 * weapon names and the saved progress live in shared singletons, so a handler changes those and
 * then redraws or notifies other objects. The window itself keeps the shown weapon slot, the
 * toggle list and the picked featured game. A finished reward video saves the map as open before
 * it announces the choice.
 */
#include "game/menus/UIMap.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Instantiate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameConst.h"
#include "game/core/GameUtility.h"
#include "game/core/NumberText.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/menus/MapChooseContent.h"
#include "game/menus/MapLevelToggle.h"
#include "game/menus/UIShop.h"
#include "game/menus/UIWeapon.h"
#include "game/menus/WeaponChooseInGame.h"
#include "game/online/PlayFabManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/GamePlayData.h"
#include "game/persistence/UIMapData.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/promotion/OpenGoogleStore.h"
#include "game/promotion/PromotionGameManager.h"
#include "game/startup/LoadingGame.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIWindowManager.h"
#include "game/ui/UIWindowPanel.h"
#include "game/weapons/WeaponManager.h"

namespace game {

UIMap* UIMap::Instance = nullptr;

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

template <class T>
T* Find(Transform* root, std::string_view name) {
  return GameUtility::FindDeepChild<T>(root, name);
}

// Does nothing without a controller, so a caller that goes on to use the pushed window has to
// check that window's own Instance.
void Push(UIType type) {
  if (UIMainController::Instance) UIMainController::Instance->Push(type);
}

}  // namespace

// Handlers are added here rather than in OnEnable, so showing the window again does not add them a
// second time. A control that is not found leaves its field empty, which is why the methods below
// test each one before use.
void UIMap::Awake() {
  Instance = this;
  random_ = engine::Random::ForObject("UIMap.featuredGame", *this);
  Transform* root = transform();
  mapLevelGrid = GameUtility::FindDeepChild(root, "MapLevelGrid");
  if (mapLevelGrid) mapLevelToggleGroup = mapLevelGrid->gameObject()->GetComponent<engine::ui::ToggleGroup>();
  mapChooseContent = GameUtility::FindDeepChild(root, "MapChooseContent");
  btn_MoreGame = Find<engine::ui::Button>(root, "Button_MoreGame");
  btn_Left = Find<engine::ui::Button>(root, "LeftButton");
  btn_Right = Find<engine::ui::Button>(root, "RightButton");
  img_MapBg = Find<engine::ui::Image>(root, "img_MapBg");
  btn_AdHighlyPromotion = Find<engine::ui::Button>(root, "AdHighlyPromotion");
  // Both lookups use the same name: the button and its picture are two components found under
  // "AdHighlyPromotion".
  img_AdHighlyPromotion = Find<engine::ui::RawImage>(root, "AdHighlyPromotion");
  btn_Close = Find<engine::ui::Button>(root, "btn_Close");
  btn_Play = Find<engine::ui::Button>(root, "btn_Play");
  tx_ZhangJie = Find<engine::ui::Text>(root, "tx_ZhangJie");
  tx_GuanKa = Find<engine::ui::Text>(root, "tx_GuanKa");
  tx_GuanKaCount = Find<engine::ui::Text>(root, "tx_GuanKaCount");
  tx_WeaponName = Find<engine::ui::Text>(root, "tx_WeaponName");
  img_Weapon = Find<engine::ui::Image>(root, "img_Weapon");
  btn_NextWeapon = Find<engine::ui::Button>(root, "btn_NextWeapon");
  btn_ChangeWeapon = Find<engine::ui::Button>(root, "btn_ChangeWeapon");
  tx_GrenadeCount = Find<engine::ui::Text>(root, "tx_GrenadeCount");
  btn_AddGrenade = Find<engine::ui::Button>(root, "btn_AddGrenade");
  btn_AddCure = Find<engine::ui::Button>(root, "btn_AddCure");
  tx_CureCount = Find<engine::ui::Text>(root, "tx_CureCount");
  tx_CashCount = Find<engine::ui::Text>(root, "tx_CashCount");
  tx_GoldCount = Find<engine::ui::Text>(root, "tx_GoldCount");
  img_BelowLeft = Find<engine::ui::Image>(root, "img_BelowLeft");
  img_BelowRight = Find<engine::ui::Image>(root, "img_BelowRight");
  tx_ShowHeadshots = Find<engine::ui::Text>(root, "tx_ShowHeadshots");
  ani_MapCashLight = Find<TweenAnimation>(root, "MapCashLight");
  ani_MapGoldLight = Find<TweenAnimation>(root, "MapGoldLight");
  btn_ChooseWeapon = Find<engine::ui::Button>(root, "btn_ChooseWeapon");
  btn_WatchUnlock = Find<engine::ui::Button>(root, "btn_WatchUnlock");
  weaponChooseInGame = Find<WeaponChooseInGame>(root, "WeaponChooseInGame");

  auto on = [](const Ref<engine::ui::Button>& b, std::function<void()> fn) {
    EventTriggerListener::OnClickAddListener(b.get(), std::move(fn), true);
  };
  on(btn_MoreGame, [this] { OnclickMoreGameBtn(); });
  on(btn_AdHighlyPromotion, [this] { OnClickOpenBtn(); });
  on(btn_Left, [this] { LeftClick(); });
  on(btn_Right, [this] { RightClick(); });
  on(btn_Close, [this] { OnCloseClick(); });
  on(btn_Play, [this] { OnPlayClick(); });
  on(btn_NextWeapon, [this] { OnNextWeaponClick(); });
  on(btn_ChangeWeapon, [this] { OnChangeWeaponClick(); });
  on(btn_AddGrenade, [this] { OnAddGrenadeClick(); });
  on(btn_AddCure, [this] { OnAddCureClick(); });
  on(btn_ChooseWeapon, [this] { OnChooseWeaponClick(); });
  on(btn_WatchUnlock, [this] { OnClickWatchBtn(); });
}

// The grid and labels are rebuilt on every enable, because the current map, the weapons and the
// item counts may have changed while the window was hidden.
void UIMap::OnEnable() {
  // The callback captures nothing and looks up the audio manager only when it fires, so it does
  // not depend on this window still existing after the delay.
  Invoke(
      [] {
        if (AudioManager::instance) AudioManager::instance->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
      },
      kMusicDelay);
  if (btn_AdHighlyPromotion) btn_AdHighlyPromotion->gameObject()->SetActive(false);
  const int map = UIMapData::Instance().currentMap;
  // A map index without a background in the list keeps the picture already shown.
  if (img_MapBg && map >= 0 && map < static_cast<int>(mapBgList.size()))
    img_MapBg->SetSprite(mapBgList[static_cast<size_t>(map)].ptr);
  OnChooseMap();
  UpdateUI();
  // The carousel and the map thumbnails start on the current map, without a slide.
  if (MapChooseContent::Instance) MapChooseContent::Instance->SetInitMapChoose();
  Bus().TriggerEvent(EventStringEnum::OnSelectedMapChanged, UIMapData::Instance().currentMapName);
  if (ani_MapCashLight) ani_MapCashLight->DORestart();
  if (ani_MapGoldLight) ani_MapGoldLight->DORestart();
  auto& bus = Bus();
  bus.AddEventListener(EventStringEnum::OnHighlyRecommentedDataDownload, this, &UIMap::OnHighlyDataDownload);
  bus.AddEventListener(EventStringEnum::OnAndroidBackClose, this, &UIMap::OnBackClose);
  bus.AddEventListener("On_FacebookNative_Ads_Loaded", this, &UIMap::OnNativeAdsLoaded);
  // Needed besides the download listener: data that arrived before this window opened raises no
  // further event here, and with no data yet the call ends without a pick.
  ShowLeftContentPromotion();
}

// Mirrors the registrations in OnEnable one for one. A listener added there must be removed here
// too, or a hidden window would keep reacting to events, and each new enable would register it
// again.
void UIMap::OnDisable() {
  auto& bus = Bus();
  bus.RemoveEventListener(EventStringEnum::OnHighlyRecommentedDataDownload, this, &UIMap::OnHighlyDataDownload);
  bus.RemoveEventListener(EventStringEnum::OnAndroidBackClose, this, &UIMap::OnBackClose);
  bus.RemoveEventListener("On_FacebookNative_Ads_Loaded", this, &UIMap::OnNativeAdsLoaded);
}

void UIMap::OnDestroy() {
  // A newer map window may already have taken Instance, and destroying the older one must not
  // clear it.
  if (Instance == this) Instance = nullptr;
}

// Starts the menu music at once, unlike OnEnable, which waits for kMusicDelay.
void UIMap::OnWindowEnter() {
  if (AudioManager::instance) AudioManager::instance->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
}

// ---- Level grid -----------------------------------------------------------------------------

void UIMap::OnChooseMap() {
  Transform* grid = mapLevelGrid.get();
  if (!grid) return;
  // Walks a copy of the child list, because destroying children may change the grid's own list
  // during the loop. Each child is hidden first so that it cannot be seen beside its replacement.
  for (Transform* child : std::vector<Transform*>(grid->children())) {
    child->gameObject()->SetActive(false);
    Component::Destroy(child->gameObject());
  }
  // The list holds plain pointers to the toggles just destroyed, so it has to be emptied before
  // anything can read it.
  _mapLevelList.clear();
  auto& mapData = UIMapData::Instance();
  const int32_t now = ArchiveData::Instance().GetMapLevel(mapData.currentMapName);
  std::shared_ptr<Template> toggleTemplate = ResourceManager::Instance().GetMapLevelToggle();
  if (!toggleTemplate) {
    Debug::LogError("UIMap: no level toggle template at " + std::string(ResourceManager::kMapLevelToggle));
    // The old toggles are already gone at this point, so without a template the grid stays empty.
    return;
  }
  auto* rect = engine::ui::RectTransform::Of(grid);
  for (int32_t i = 0; i < mapData.eachMapLevelCount; ++i) {
    GameObject* go = Instantiate(*toggleTemplate, grid);
    auto* level = go ? go->GetComponent<MapLevelToggle>() : nullptr;
    if (!level) {
      if (go) Component::Destroy(go);
      // A skipped level leaves no gap in _mapLevelList, so a position in that list equals the
      // level number only when every toggle was built.
      continue;
    }
    level->MapLevelIndex(i);
    if (auto* toggle = go->GetComponent<engine::ui::Toggle>()) toggle->SetGroup(mapLevelToggleGroup.get());
    level->SetMapNowLevel(now);
    // Keeps x and y but flattens z and resets the scale, so each toggle lies in the plane of the
    // grid at its normal size whatever the template carried.
    Vector3 p = go->transform()->localPosition();
    go->transform()->SetLocalPosition({p.x, p.y, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    _mapLevelList.push_back(level);
    // Shifts the grid by one step for each level below the saved one, which brings the current
    // level towards the view. With now at 3, levels 0, 1 and 2 each add kLevelScrollStep to y,
    // while x is set to 0.
    if (i < now && rect) {
      Vector2 at = rect->anchoredPosition();
      rect->SetAnchoredPosition({0, at.y + kLevelScrollStep});
    }
  }
}

// ---- Labels ---------------------------------------------------------------------------------

void UIMap::UpdateUI() {
  auto& mapData = UIMapData::Instance();
  auto& archive = ArchiveData::Instance();
  if (tx_ZhangJie) tx_ZhangJie->SetTerm("第 " + std::to_string(mapData.currentMap + 1) + " 章");
  int32_t stars = 0;
  // A level counts for up to three stars in the total below: with 12 levels the label reads "/36",
  // and the sum here is the part already earned.
  for (int32_t i = 0; i < mapData.eachMapLevelCount; ++i) stars += archive.GetMapLevelStar(mapData.currentMapName, i);
  if (tx_GuanKa) tx_GuanKa->SetText(std::to_string(stars));
  if (tx_GuanKaCount) tx_GuanKaCount->SetText("/" + std::to_string(mapData.eachMapLevelCount * 3));
  // Called for its side effect: it moves showWeaponIndex to the strongest equipped weapon, which
  // SetShowBelowWeapon then draws. The order matters, and a slot picked with the next button is
  // dropped on each refresh.
  GetMaxEquipWeapon();
  SetShowBelowWeapon();
  if (tx_GrenadeCount) tx_GrenadeCount->SetText(std::to_string(archive.GetGrenadeNum()));
  if (tx_CureCount) tx_CureCount->SetText(std::to_string(archive.GetCureNum()));
  // The reward grows with the 0-based map index: on the third map, index 2, the base gains 2000
  // cash and 2 gold.
  if (tx_CashCount) tx_CashCount->SetText(GroupThousands(mapData.GuanKaCashReward + 1000 * mapData.currentMap));
  if (tx_GoldCount) tx_GoldCount->SetText(std::to_string(mapData.GuanKaGoldReward + mapData.currentMap));
  // The video offer is for a map that is still closed.
  if (btn_WatchUnlock)
    btn_WatchUnlock->gameObject()->SetActive(!GameConst::GetInstance().CheckIsLocked(mapData.currentMap));
}

void UIMap::OnChooseWeaponClick() {
  if (!weaponChooseInGame) return;
  weaponChooseInGame->gameObject()->SetActive(true);
  weaponChooseInGame->UpdateWeaponListInfos();
}

// Gives null when the slot is outside the equipped list or there is no weapon manager, so callers
// must test the result.
WeaponItem* UIMap::ShownWeapon() const {
  const auto& names = UIBattleData::Instance().equipmentWeaponNameList;
  if (showWeaponIndex < 0 || showWeaponIndex >= static_cast<int32_t>(names.size()) || !WeaponManager::Instance)
    return nullptr;
  return WeaponManager::Instance->FindWeapon(names[static_cast<size_t>(showWeaponIndex)]);
}

// The name comes straight from the equipped list and the picture from the weapon manager, so a
// name the manager does not know still shows as text while its picture is hidden.
void UIMap::SetShowBelowWeapon() {
  const auto& names = UIBattleData::Instance().equipmentWeaponNameList;
  if (tx_WeaponName && showWeaponIndex >= 0 && showWeaponIndex < static_cast<int32_t>(names.size()))
    tx_WeaponName->SetText(names[static_cast<size_t>(showWeaponIndex)]);
  if (img_Weapon) {
    WeaponItem* weapon = ShownWeapon();
    img_Weapon->SetSprite(weapon ? weapon->whiteGunSprite : nullptr);
    img_Weapon->gameObject()->SetActive(weapon && weapon->whiteGunSprite);
  }
  SetBelowLeftRight();
}

void UIMap::SetBelowLeftRight() {
  // Only slot 0 lights the left marker; any other slot lights the right one, so the pair tells two
  // slots apart.
  const bool left = showWeaponIndex == 0;
  if (img_BelowLeft) img_BelowLeft->SetSprite(left ? baiSprite.ptr : kongSprite.ptr);
  if (img_BelowRight) img_BelowRight->SetSprite(left ? kongSprite.ptr : baiSprite.ptr);
}

// Each caption ends in "x " because the caller appends the number directly. Languages without a
// case of their own get the English text.
std::string UIMap::HeadshotCaption(GameLanguage language) {
  switch (language) {
    case GameLanguage::ChineseSimplified: return "爆头数 x ";
    case GameLanguage::ChineseTraditional: return "爆頭數 x ";
    case GameLanguage::Japanese: return "ヘッドショット x ";
    default: return "Headshots x ";
  }
}

void UIMap::SetHeadshotsNum(int32_t levelIndex) {
  if (!tx_ShowHeadshots) return;
  // The count rises by one per level from the map's base: with a base of 10, level index 4 shows
  // 14.
  tx_ShowHeadshots->SetText(HeadshotCaption(GameConst::CurrentLanguage()) +
                            std::to_string(levelIndex + UIMapData::Instance().mapHeadshots));
}

// Returns the equipped weapon with the highest weaponIndex and moves the shown slot to it. The
// list is scanned in order and only a strictly higher index replaces the best, so for indices 3,
// 7, 7 slot 1 wins. If no name is known to the manager, the result is null and the shown slot
// stays as it was.
WeaponItem* UIMap::GetMaxEquipWeapon() {
  const auto& names = UIBattleData::Instance().equipmentWeaponNameList;
  if (!WeaponManager::Instance) return nullptr;
  WeaponItem* best = nullptr;
  int32_t slot = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    WeaponItem* w = WeaponManager::Instance->FindWeapon(names[i]);
    if (w && (!best || w->weaponIndex > best->weaponIndex)) {
      best = w;
      slot = static_cast<int32_t>(i);
    }
  }
  if (best && Instance) Instance->showWeaponIndex = slot;
  return best;
}

// ---- Buttons --------------------------------------------------------------------------------

void UIMap::OnclickMoreGameBtn() {
  if (UIMainController::Instance) UIMainController::Instance->HttpPush(UIType::MoreGame);
}

void UIMap::OnClickOpenBtn() {
  // Empty until ShowAdHighlyRecommented has picked a game, so an earlier click does nothing.
  if (!adhrm) return;
  Debug::Log("featured game " + adhrm->highlyGamePackageId);
  OpenGoogleStore::OpenGamePage(adhrm->highlyGamePackageId);
}

// Steps back through the four maps in a ring: 2 goes to 1, and 0 wraps to 3. The new index is
// stored before the carousel is told to move, and the labels and grid are not rebuilt here.
void UIMap::LeftClick() {
  auto& mapData = UIMapData::Instance();
  mapData.currentMap = mapData.currentMap - 1 < 0 ? 3 : mapData.currentMap - 1;
  if (MapChooseContent::Instance) MapChooseContent::Instance->SetLeftMapChoose();
}

void UIMap::RightClick() {
  auto& mapData = UIMapData::Instance();
  // The same ring the other way: 3 wraps to 0.
  mapData.currentMap = mapData.currentMap + 1 > 3 ? 0 : mapData.currentMap + 1;
  if (MapChooseContent::Instance) MapChooseContent::Instance->SetRightMapChoose();
}

// Also reached from the Android back event. The window is popped while its object still exists,
// and only then destroyed.
void UIMap::OnCloseClick() {
  if (UIMainController::Instance) UIMainController::Instance->Pop();
  // The wrapper goes with the window, so no empty wrapper is left behind on each visit.
  GameObject* doomed = uiWindowPanel ? uiWindowPanel->gameObject() : gameObject();
  Component::Destroy(doomed);
}

void UIMap::OnPlayClick() {
  if (!UIMainController::Instance) return;
  UIMainController::Instance->Push(UIType::Loading);
  // The loading window can only be found once it has been pushed. The cast gives null both when
  // there is no window and when it is of another type.
  auto* loading = dynamic_cast<LoadingGame*>(UIWindowManager::GetInstance().FindWindow(UIType::Loading));
  if (!loading) return;  // no loading window: logged by the window manager
  StartCoroutine(loading->LoadScene(UIMapData::Instance().GetSceneName()));
}

// Takes the first slot that is not the shown one. With two weapons this toggles between 0 and 1;
// from slot 2 it goes back to 0, and with a single weapon shown in slot 0 nothing changes.
void UIMap::OnNextWeaponClick() {
  const auto& names = UIBattleData::Instance().equipmentWeaponNameList;
  for (size_t i = 0; i < names.size(); ++i) {
    if (static_cast<int32_t>(i) != showWeaponIndex) {
      showWeaponIndex = static_cast<int32_t>(i);
      break;
    }
  }
  SetShowBelowWeapon();
}

// Opens the weapon screen on the weapon in the given slot. The push comes first, since
// UIWeapon::Instance is read only after the screen has had the chance to appear.
void UIMap::OpenWeaponScreen(int32_t slot) {
  Push(UIType::UIWeapon);
  if (!UIWeapon::Instance || !WeaponManager::Instance) return;
  const auto& names = UIBattleData::Instance().equipmentWeaponNameList;
  // A slot outside the list falls back to the first one. The empty check that follows must stay
  // ahead of the lookup, because slot 0 does not exist in an empty list.
  if (slot < 0 || slot >= static_cast<int32_t>(names.size())) slot = 0;
  if (names.empty()) return;
  if (WeaponItem* weapon = WeaponManager::Instance->GetWeaponItemByName(names[static_cast<size_t>(slot)]))
    UIWeapon::Instance->UpdateLeftUI(weapon->weaponIndex);
}

// Shared by the grenade and cure buttons, which open the same shop page and differ only in skip.
void UIMap::OpenEquipmentShop(int skip) {
  Push(UIType::UIShop);
  if (UIShop::Instance) UIShop::Instance->InitItemIndex(2, skip);
}

void UIMap::OnChangeWeaponClick() { OpenWeaponScreen(showWeaponIndex); }

void UIMap::OnAddGrenadeClick() { OpenEquipmentShop(0); }

void UIMap::OnAddCureClick() { OpenEquipmentShop(4); }

// Asks for the second slot; with fewer than two weapons equipped, OpenWeaponScreen falls back to
// the first.
void UIMap::OnClickShopBtn() { OpenWeaponScreen(1); }

void UIMap::OnClickWatchBtn() {
  AdIronSourcesManager* ads = AdIronSourcesManager::Instance;
  if (!ads || !ads->IsRewardVideoLoaded()) return;
  // The window may be closed before the video ends, so the callback tests this reference before
  // touching a member. The rest of the reward goes through singletons and works without the
  // window.
  Ref<UIMap> self(this);
  ads->ShowRewardVideo([self](bool rewarded) {
    if (!rewarded) return;
    auto& mapData = UIMapData::Instance();
    // A copy, so the analytics event, the save and the notification all use the same name even if
    // the current map changes in between.
    const std::string name = mapData.currentMapName;
    if (self) self->_buyMapName = name;
    if (PlayFabManager::instance)
      PlayFabManager::instance->TriggerCustomEvent(std::string(Analytics::unlockMapLevelPlane) + "_" + name);
    {
      // The open map and the save version land together or not at all.
      engine::PlayerPrefs::Batch batch;
      ArchiveData::Instance().SetIsUnLockedNum(name, 1);
      GamePlayData::AddLocalDataVersion();
      // A failed commit ends here, so listeners are never told of an opened map that was not
      // saved.
      if (!batch.Commit()) return;
    }
    Bus().TriggerEvent(EventStringEnum::OnChooseMap, name, mapData.currentMap, false);
    if (AdIronSourcesManager::Instance) AdIronSourcesManager::Instance->RewardvideoEventInit();
  });
}

void UIMap::ShowLeftContentPromotion() {
  Invoke([this] { ShowAdHighlyRecommented(); }, kPromotionDelay);
}

// Picks one featured game at random, with a chance that follows its showWeight, and loads its
// icon. It keeps the pick in adhrm for OnClickOpenBtn.
void UIMap::ShowAdHighlyRecommented() {
  if (!PromotionGameManager::Instance) return;
  const std::vector<HighlyPromotionGameInfoPtr> list = PromotionGameManager::Instance->HighlyPromotionGameInfoList();
  if (list.empty()) return;
  if (btn_AdHighlyPromotion) btn_AdHighlyPromotion->gameObject()->SetActive(false);
  std::vector<int32_t> weights;
  int64_t total = 0;
  for (const auto& entry : list) {
    // An empty entry gets weight 0 but keeps its place, so positions in weights still match those
    // in list.
    weights.push_back(entry ? entry->showWeight : 0);
    total += weights.back();
  }
  // Between gives 1 for an empty total, so a list of zero weights takes its first entry.
  const int32_t r = random_.Between(1, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
  const int picked = std::max(PickByWeight(weights, r), 0);
  adhrm = list[static_cast<size_t>(picked)];
  // The pick itself can be an empty entry, for example when the first one is empty and the
  // fallback to index 0 applies.
  if (adhrm && img_AdHighlyPromotion) img_AdHighlyPromotion->SetTexture(adhrm->highlyGameIconTexture);
}

// Returns the first index whose running sum reaches r. For weights 2, 3, 5 the sums are 2, 5, 10:
// r of 1 or 2 gives 0, 3 to 5 gives 1, and 6 to 10 gives 2. Only the first kWeightedEntries are
// looked at, and an r beyond their sum gives 0. An empty list gives -1.
int UIMap::PickByWeight(const std::vector<int32_t>& weights, int32_t r) {
  if (weights.empty()) return -1;
  int32_t sum = 0;
  for (size_t i = 0; i < weights.size() && i < static_cast<size_t>(kWeightedEntries); ++i) {
    sum += weights[i];
    if (sum >= r) return static_cast<int>(i);
  }
  return 0;
}

void UIMap::OnBackClose(const std::string&) { OnCloseClick(); }
// Runs the pick again after its usual delay, as the list may have been empty when the window
// opened.
void UIMap::OnHighlyDataDownload() { ShowLeftContentPromotion(); }

// Only the sprites set in the layout are stored; the controls are found by name in Awake. The
// strings are the keys of the stored data, so renaming one would cut the field off from its saved
// value.
void UIMap::Serialize(Archive& ar) {
  ar.Field("mapBgList", mapBgList);
  ar.Field("baiSprite", baiSprite);
  ar.Field("kongSprite", kongSprite);
}

}  // namespace game
