/*
 * Shows one weapon at a time and lets the player buy it, add bullets, upgrade it and equip it.
 * UpdateLeftUI builds the cards from the catalogue, and UpdateWeaponUI makes a catalogue position
 * the shown weapon by setting _weaponItem, which the purchase, bullet, upgrade and equip handlers
 * then act on. Payments go through a save batch, and events and redrawing follow only once it
 * commits. The equipped weapons are the slot list in UIBattleData, which EquipInto also writes to
 * the archive. Closing destroys the window, so isCure and isCanUpgrade last for one opening.
 */
#include "game/menus/UIWeapon.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Serialize.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameConst.h"
#include "game/core/GameUtility.h"
#include "game/core/NumberText.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/core/UIWeaponData.h"
#include "game/menus/RotateModel.h"
#include "game/menus/UIWeaponAttributes.h"
#include "game/menus/UIWeaponItemToggle.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/GamePlayData.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIWindowPanel.h"
#include "game/weapons/WeaponHandleControl.h"
#include "game/weapons/WeaponManager.h"

namespace game {

UIWeapon* UIWeapon::Instance = nullptr;

namespace {

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

/// Entry `level` of an attribute list; 0 where the table has none, so a weapon without a row (or a
/// short row) shows empty bars instead of reading past the list.
int32_t At(const std::vector<int32_t>& list, int level) {
  // With six entries, levels 0 to 5 are read from the list and level 6 gives 0.
  return level >= 0 && static_cast<size_t>(level) < list.size() ? list[static_cast<size_t>(level)] : 0;
}

void SetFill(Image* bar, float amount) {
  if (bar) bar->SetFillAmount(amount);
}

void SetText(Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

void Show(GameObject* go, bool show) {
  if (go) go->SetActive(show);
}

// Going from 30 to 34 gives "+4"; equal values give an empty string, so the label goes blank
// instead of showing "+0".
std::string Gain(int32_t next, int32_t now) { return next == now ? std::string() : "+" + std::to_string(next - now); }

// A record without a type counts as capacity 0, which also makes its bullet price 0.
int Capacity(const WeaponItem& w) { return w.type ? w.type->capacity : 0; }

bool InSlot(const std::string& name) {
  for (const auto& slot : UIBattleData::Instance().equipmentWeaponNameList)
    if (slot == name) return true;
  return false;
}

}  // namespace

std::string UIWeapon::MessageText(Message message) {
  // Simplified Chinese, Traditional Chinese, English (and any other language), Japanese, Portuguese.
  static const TipsMessage kTexts[] = {
      {"现金不足", "現金不足", "Insufficient cash!!", "不十分な現金", "Dinheiro insuficiente!!"},
      {"金币不足", "金幣不足", "Gold shortage!!", "金貨がない", "Gold shortage!!"},
      {"请先购买该武器", "請先購買該武器", "Please buy this weapon first", "最初にこの武器を購入してください",
       "Por favor, compre a arma primeiro"},
      {"暂未开放", "暫未開放", "Not yet open!!", "まだ開いていません", "Ainda não aberto"},
      {"请确认你要购买", "請確認你要購買", "Please confirm that you want to buy", "購入することを確認してください",
       "Por favor, confirme que você deseja comprar"},
  };
  // The message value is used as the row number, so the rows above and the enumerators of Message
  // must stay in the same order; a new message needs its row at the matching place.
  return TextFor(kTexts[static_cast<int>(message)], GameConst::CurrentLanguage());
}

void UIWeapon::Awake() {
  Instance = this;
  FindParts();
  auto on = [this](const char* name, void (UIWeapon::*handler)()) {
    EventTriggerListener::OnClickAddListener(
        GameUtility::FindDeepChild<Button>(transform(), name), [this, handler] { (this->*handler)(); }, true);
  };
  on("btn_AddBullet", &UIWeapon::OnAddBulletClick);
  on("btn_CoreBuy", &UIWeapon::OnCoreBuyClick);
  on("btn_GoldBuy", &UIWeapon::OnGoldBuyClick);
  on("btn_PiFu", &UIWeapon::OnPiFuClick);
  on("btn_Close", &UIWeapon::OnCloseClick);
  on("btn_TureBuyTure", &UIWeapon::OnTureBuyTureClick);
  on("btn_TureBuyNo", &UIWeapon::OnTureBuyNoClick);
  on("btn_Equip", &UIWeapon::OnEquipClick);
  on("btn_Upgrade", &UIWeapon::OnUpgradeClick);
  on("btn_LeftEquipWeapon", &UIWeapon::OnLeftEquipWeaponClick);
  on("btn_RightEquipWeapon", &UIWeapon::OnRightEquipWeaponClick);
  // This button and btn_TureEquipWeapon share one handler. EquipInto has already stored the choice
  // when a slot is clicked, so confirming has nothing left to save and both only close the panel.
  on("btn_CloseEquipTanChuang", &UIWeapon::OnCloseEquipTanChuangClick);
  on("btn_TureEquipWeapon", &UIWeapon::OnCloseEquipTanChuangClick);
}

void UIWeapon::FindParts() {
  Transform* t = transform();
  auto go = [t](const char* name) -> GameObject* {
    Transform* found = GameUtility::FindDeepChild(t, name);
    return found ? found->gameObject() : nullptr;
  };
  auto text = [t](const char* name) { return GameUtility::FindDeepChild<Text>(t, name); };
  auto image = [t](const char* name) { return GameUtility::FindDeepChild<Image>(t, name); };
  rotateModel = GameUtility::FindDeepChild<RotateModel>(t, "rm_RotateModel");
  rawImage = go(RotateModel::kRawImageName);
  if (Transform* grid = GameUtility::FindDeepChild(t, "WeaponContent")) {
    content = engine::ui::RectTransform::Of(grid);
    toggleGroup = grid->gameObject()->GetComponent<engine::ui::ToggleGroup>();
  }
  tx_WeaponName = text("tx_WeaponName");
  tx_BulletCount = text("tx_BulletCount");
  tx_BulletCure = text("tx_BulletCure");
  tx_WeaponDes = text("tx_WeaponDes");
  TureBuyTanChuang = go("TureBuyTanChuang");
  // The caption is the confirmation panel's own "tx_Tip".
  if (TureBuyTanChuang) tx_Tip = GameUtility::FindDeepChild<Text>(TureBuyTanChuang->transform(), "tx_Tip");
  tx_UpgradeCure = text("tx_UpgradeCure");
  tx_CoreBuyCount = text("tx_CoreBuyCount");
  tx_GoldBuyCount = text("tx_GoldBuyCount");
  tx_LeftWeaponName = text("tx_LeftWeaponName");
  tx_RightWeaponName = text("tx_RightWeaponName");
  tx_GoldNum = text("tx_GoldNum");
  attributes = GameUtility::FindDeepChild<UIWeaponAttributes>(t, "Attributes");
  // The attribute block looks up its own bars and labels here, so that they are there when
  // UpdateWeaponUI writes to them.
  if (attributes) attributes->FindParts();
  img_LeftWeapon = image("img_LeftWeapon");
  img_RightWeapon = image("img_RightWeapon");
  EquipTanChuang = go("EquipTanChuang");
  trans_OverUpgrade = go("trans_OverUpgrade");
  trans_OverEquip = go("trans_OverEquip");
  wuqihuoxing1 = go("wuqihuoxing1");
  btn_Equip = go("btn_Equip");
  btn_Upgrade = go("btn_Upgrade");
  btn_CoreBuy = go("btn_CoreBuy");
  btn_GoldBuy = go("btn_GoldBuy");
}

void UIWeapon::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnAndroidBackClose, this, &UIWeapon::OnAndroidBackClose);
}

void UIWeapon::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnAndroidBackClose, this, &UIWeapon::OnAndroidBackClose);
}

void UIWeapon::OnDestroy() {
  // Destroy is deferred, so a newly opened window may have set Instance before this one goes; the
  // test keeps that newer pointer.
  if (Instance == this) Instance = nullptr;
}

void UIWeapon::Serialize(Archive& ar) {
  ar.Field("upgradeEffectSeconds", upgradeEffectSeconds);
  ar.Field("listStep", listStep);
}

void UIWeapon::OnAndroidBackClose(const std::string&) { OnCloseClick(); }

void UIWeapon::OnWindowEnable() {
  // The UI particle camera is switched on by both the enable and the enter callback, and off by
  // both the disable and the exit callback, so it follows the window whichever of them arrives.
  if (UIMainController::Instance) UIMainController::Instance->CameraShowUIParticle(true);
}
void UIWeapon::OnWindowEnter() {
  if (UIMainController::Instance) UIMainController::Instance->CameraShowUIParticle(true);
}
void UIWeapon::OnWindwoDisable() {
  if (UIMainController::Instance) UIMainController::Instance->CameraShowUIParticle(false);
}
void UIWeapon::OnWindowExit() {
  if (UIMainController::Instance) UIMainController::Instance->CameraShowUIParticle(false);
}

void UIWeapon::ShowTips(const std::string& text) {
  if (GameUtility::ist) GameUtility::ist->CreateDoMoveTips(text);
}

// ---- list ----------------------------------------------------------------------------------------

void UIWeapon::UpdateLeftUI(int weaponIndex) {
  // The list is emptied before the early returns below, so it does not keep pointers to cards of
  // an earlier build that are about to be destroyed.
  weaponItemList.clear();
  if (!content) {
    Debug::LogError("UIWeapon: the layout has no \"WeaponContent\"");
    return;
  }
  // Old cards leave the layout at once; their objects go at the end of the frame.
  for (int i = content->childCount() - 1; i >= 0; --i) {
    GameObject* old = content->GetChild(i)->gameObject();
    old->SetActive(false);
    Destroy(old);
  }
  WeaponManager* catalogue = WeaponManager::Instance;
  std::shared_ptr<Template> card = ResourceManager::Instance().GetWeaponItem();
  if (!catalogue || !card) {
    Debug::LogError(catalogue ? "UIWeapon: no card template \"Weapon/WeaponItem\"" : "UIWeapon: no weapon catalogue");
    return;
  }
  // The list starts at its top and is moved so the selected card is among the first four shown.
  Vector2 top = content->anchoredPosition();
  top.y = 0;
  int moves = 0;
  for (size_t p = 0; p < catalogue->Weapons.size(); ++p) {
    const auto& record = catalogue->Weapons[p];
    // The grenade gets no card, so places in weaponItemList can differ from catalogue positions.
    // itemIndex therefore keeps the catalogue position p, and lookups must go through it rather
    // than through the place in the list.
    if (record->WeaponName() == catalogue->GrenadeName()) continue;
    GameObject* go = Instantiate(*card, content);
    auto* item = go ? go->GetComponent<UIWeaponItemToggle>() : nullptr;
    if (!item) {
      Debug::LogError("UIWeapon: \"Weapon/WeaponItem\" has no UIWeaponItemToggle");
      if (go) Destroy(go);
      continue;
    }
    weaponItemList.push_back(item);
    item->itemIndex = static_cast<int32_t>(p);
    if (item->tog_Toggle) item->tog_Toggle->SetGroup(toggleGroup);
    Vector3 local = go->transform()->localPosition();
    go->transform()->SetLocalPosition({local.x, local.y, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    item->SetUI(*record, weaponIndex);
    // Counts the cards to scroll past: for weaponIndex 6 the positions 0, 1 and 2 satisfy p + 3 <
    // 6, giving three steps of listStep and leaving card 6 as the fourth from the top. For
    // weaponIndex 0 to 3 the list stays at its top.
    if (static_cast<int>(p) + 3 < weaponIndex) ++moves;
  }
  content->SetAnchoredPosition({top.x, top.y + listStep * static_cast<float>(moves)});
  // A weapon that has no card (the grenade, a position outside the catalogue) leaves the screen on the
  // first one rather than on the layout's placeholders.
  bool selected = false;
  for (auto& item : weaponItemList) selected = selected || item->IsOn();
  if (!selected && !weaponItemList.empty()) {
    content->SetAnchoredPosition(top);
    const WeaponItem& first = *catalogue->Weapons[static_cast<size_t>(weaponItemList.front()->ItemIndex())];
    // The first card is filled again with its own index as the selected one, after the scroll has
    // been taken back to the top. ItemIndex leads back to its catalogue record, as the grenade may
    // come before it.
    weaponItemList.front()->SetUI(first, first.weaponIndex);
  }
}

// Redraws the card of one catalogue position after its weapon was bought or its slot changed.
// Callers pass a record's weaponIndex, so that field has to equal the record's position in
// Weapons. An invalid position, or one without a card such as the grenade's, changes nothing.
// SetUI gets -1, which matches no position, where UpdateLeftUI passes the index of the weapon to
// select.
void UIWeapon::RefreshCard(int position) {
  WeaponManager* catalogue = WeaponManager::Instance;
  if (!catalogue || position < 0 || static_cast<size_t>(position) >= catalogue->Weapons.size()) return;
  for (auto& item : weaponItemList)
    if (item && item->ItemIndex() == position) item->SetUI(*catalogue->Weapons[static_cast<size_t>(position)], -1);
}

// ---- the shown weapon ----------------------------------------------------------------------------

void UIWeapon::UpdateWeaponUI(int index) {
  WeaponManager* catalogue = WeaponManager::Instance;
  if (!catalogue || index < 0 || static_cast<size_t>(index) >= catalogue->Weapons.size()) return;
  // From here on the handlers act on this weapon. An index outside the catalogue has returned
  // above, leaving the previous weapon and its display in place.
  _weaponItem = catalogue->Weapons[static_cast<size_t>(index)];
  const WeaponItem& r = *_weaponItem;
  const std::string& name = r.WeaponName();
  const int capacity = Capacity(r);
  auto& archive = ArchiveData::Instance();

  SetText(tx_WeaponName, name);
  SetText(tx_BulletCount, std::to_string(capacity) + "/" + std::to_string(archive.GetWeaponBulletCount(name)));
  // The price of one refill, which has to match the one charged in OnAddBulletClick: a capacity of
  // 30 costs 60 cash.
  SetText(tx_BulletCure, std::to_string(2 * capacity));
  if (rotateModel) rotateModel->SetTargetTransform(name);

  const int u = archive.GetWeaponUpgradeLevel(name);
  const WeaponDataAttributes a = UIWeaponData::Instance().GetWeaponAttributeDicIndex(name);
  // The bars show the weapon as it is now (its current level), the lighter previews the next level;
  // at the last level, and for a weapon not owned, there is no preview and no gain.
  float preview[4] = {0, 0, 0, 0};
  std::string gain[4];
  if (r.owned) {
    Show(btn_CoreBuy, false);
    Show(btn_GoldBuy, false);
    const bool equipped = InSlot(name);
    Show(btn_Equip, !equipped);
    Show(trans_OverEquip, equipped);
    // List entry n belongs to level n, the price included: at level 3 the price shown is entry 4,
    // the preview bar is entry 4 over its scale, and the gain is entry 4 minus entry 3. Past the
    // last level the arrays keep their zeros and empty strings.
    const int n = u + 1;
    Show(btn_Upgrade, true);
    Show(trans_OverUpgrade, n > kMaxUpgradeLevel);
    if (n <= kMaxUpgradeLevel) {
      SetText(tx_UpgradeCure, GroupThousands(At(a.weaponUpgradePriceList, n)));
      preview[0] = static_cast<float>(At(a.weaponAttackList, n)) / kHurtScale;
      preview[1] = static_cast<float>(At(a.weaponPreciseList, n)) / kPreciseScale;
      preview[2] = static_cast<float>(At(a.weaponRateList, n)) / kRateScale;
      preview[3] = static_cast<float>(At(a.weaponClipList, n)) / kClipScale;
      gain[0] = Gain(At(a.weaponAttackList, n), At(a.weaponAttackList, u));
      gain[1] = Gain(At(a.weaponPreciseList, n), At(a.weaponPreciseList, u));
      gain[2] = Gain(At(a.weaponRateList, n), At(a.weaponRateList, u));
      gain[3] = Gain(At(a.weaponClipList, n), At(a.weaponClipList, u));
    }
  } else {
    Show(btn_CoreBuy, true);
    Show(btn_GoldBuy, true);
    Show(btn_Equip, false);
    Show(btn_Upgrade, false);
    Show(trans_OverEquip, false);
    Show(trans_OverUpgrade, false);
    SetText(tx_CoreBuyCount, FormatCount(r.cashPrice));
    SetText(tx_GoldBuyCount, FormatCount(r.goldPrice));
  }
  if (UIWeaponAttributes* bars = attributes.get()) {
    // Damage and capacity come from the weapon record, precision and rate from the table at the
    // current level. An upgrade must therefore be applied to the record before this runs, or two
    // of the four bars would show the old level.
    SetFill(bars->HurtSlider, static_cast<float>(r.Damage) / kHurtScale);
    SetFill(bars->PreciseSlider, static_cast<float>(At(a.weaponPreciseList, u)) / kPreciseScale);
    SetFill(bars->RateSlider, static_cast<float>(At(a.weaponRateList, u)) / kRateScale);
    SetFill(bars->ClipSlider, static_cast<float>(capacity) / kClipScale);
    Image* previews[4] = {bars->HurtScrollbar, bars->PreciseScrollbar, bars->RateScrollbar, bars->ClipScrollbar};
    Text* gains[4] = {bars->tx_Hurt, bars->tx_Precise, bars->tx_Rate, bars->tx_Clip};
    // Previews and gains are written even when empty, which clears what the weapon shown before
    // left behind.
    for (int i = 0; i < 4; ++i) {
      SetFill(previews[i], preview[i]);
      SetText(gains[i], gain[i]);
    }
  }
  UpdateWeponDes(name);
  UpdateGold();
}

void UIWeapon::UpdateGold() { SetText(tx_GoldNum, GroupThousands(ArchiveData::Instance().GetPlayerGold())); }

void UIWeapon::UpdateWeponDes(const std::string& name) {
  // Cleared first, so a weapon without an entry shows no text instead of the previous weapon's
  // description.
  SetText(tx_WeaponDes, "");
  const auto& messages = GameConst::GetInstance().WeaponMessageDeci();
  auto it = messages.find(name);
  if (it != messages.end()) SetText(tx_WeaponDes, TextFor(it->second, GameConst::CurrentLanguage()));
}

// ---- buying --------------------------------------------------------------------------------------

void UIWeapon::ShowModelPicture(bool show) { Show(rawImage, show); }

void UIWeapon::OnCoreBuyClick() {
  // isCure records which currency the confirmation will charge: false for cash, true for gold.
  // Both buy buttons open the same panel, and OnTureBuyTureClick has only this flag to tell them
  // apart.
  isCure = false;
  ShowModelPicture(false);
  Show(TureBuyTanChuang, true);
  SetText(tx_Tip, MessageText(Message::ConfirmBuy) + (_weaponItem ? _weaponItem->WeaponName() : std::string()));
}

void UIWeapon::OnGoldBuyClick() {
  isCure = true;
  ShowModelPicture(false);
  Show(TureBuyTanChuang, true);
  SetText(tx_Tip, MessageText(Message::ConfirmBuy) + (_weaponItem ? _weaponItem->WeaponName() : std::string()));
}

void UIWeapon::OnTureBuyNoClick() {
  ShowModelPicture(true);
  Show(TureBuyTanChuang, false);
}

void UIWeapon::OnTureBuyTureClick() {
  if (!_weaponItem) return;
  WeaponItem& r = *_weaponItem;
  // An owned weapon cannot be paid for twice, while grenades, being used up, can be bought again
  // although their record is already marked as owned.
  if (r.owned && !r.isGrenade) return;
  auto& archive = ArchiveData::Instance();
  const int32_t oldCash = archive.GetPlayerCash();
  // Compares the balance in the chosen currency with its price. On a shortage only a tip appears;
  // the confirmation panel stays open.
  if (isCure ? archive.GetPlayerGold() < r.goldPrice : oldCash < r.cashPrice) {
    ShowTips(MessageText(isCure ? Message::NotEnoughGold : Message::NotEnoughCash));
    return;
  }
  const bool wasOwned = r.owned;
  bool landed = false;
  {
    // The price, the grenades and the owned-weapon string land together or not at all.
    engine::PlayerPrefs::Batch batch;
    if (r.isGrenade) archive.SetGrenadeNum(archive.GetGrenadeNum() + r.grenadeBeSoldNum_Money);
    if (isCure)
      archive.SetPlayerGold(archive.GetPlayerGold() - r.goldPrice);
    else
      archive.UsePlayerCash(r.cashPrice, false);
    // The flag has to be set before Save2File, which writes the owned weapons from the catalogue's
    // records. As the record is live memory outside the batch, a failed commit has to restore it
    // by hand below.
    r.owned = true;
    if (WeaponManager::Instance) WeaponManager::Instance->Save2File(false);
    landed = batch.Commit();
  }
  if (!landed) {
    r.owned = wasOwned;  // nothing was paid: the weapon stays as it was
    return;
  }
  // The event carries the cash from before the purchase. A gold purchase raises no event here; its
  // balance label is refreshed by UpdateWeaponUI through UpdateGold.
  if (!isCure) Bus().TriggerEvent(EventStringEnum::OnMoneyNumChanged, oldCash);
  GamePlayData::SaveCloudData();
  CheckIsInGameAddWeapon(r);
  RefreshCard(r.weaponIndex);
  UpdateWeaponUI(r.weaponIndex);
  OnTureBuyNoClick();
}

// Hands a weapon bought during a mission to the running game. Without a mission object nothing
// happens, so a purchase made from the menu ends with the archive. The component on the mission
// object is preferred, and the static instance is used only if that object exists but lacks it.
void UIWeapon::CheckIsInGameAddWeapon(WeaponItem& record) {
  GameObject* mission = GameObject::Find(GameUtility::kMissionObjectName);
  auto* bridge = mission ? mission->GetComponent<WeaponHandleControl>() : nullptr;
  if (!bridge) bridge = mission ? WeaponHandleControl::Instance : nullptr;
  if (!bridge) return;
  bridge->UpdateWeaponItemState(record);
  // Tops up to one clip count instead of adding a full one: with a clip count of 30 and the bridge
  // reporting 10 and 5, 15 units are added. With 30 or more already there, d is not positive and
  // nothing is added.
  int d = record.weaponClipCount - bridge->GetWeaponItemAmmoCount() - bridge->GetCurrentWeaponItemAmmoClipCount();
  if (d > 0) bridge->AddWeaponUnits(record, d);
}

void UIWeapon::OnAddBulletClick() {
  if (!_weaponItem) return;
  const WeaponItem& r = *_weaponItem;
  const std::string& name = r.WeaponName();
  const int c = Capacity(r);
  const int price = 2 * c;
  auto& archive = ArchiveData::Instance();
  const int32_t cash = archive.GetPlayerCash();
  // Cash is tested before ownership, so a player short of cash sees the cash message even for a
  // weapon not yet bought.
  if (cash < price) {
    ShowTips(MessageText(Message::NotEnoughCash));
    return;
  }
  if (!r.owned) {
    ShowTips(MessageText(Message::BuyWeaponFirst));
    return;
  }
  // One refill adds a single capacity of bullets to the stored count; with a capacity of 30 and 90
  // stored, the archive gets 120.
  const int32_t count = archive.GetWeaponBulletCount(name) + c;
  {
    engine::PlayerPrefs::Batch batch;
    archive.SetPlayerCash(cash - price);
    archive.SetWeaponBulletCount(name, count);
    if (!batch.Commit()) return;
  }
  Bus().TriggerEvent(EventStringEnum::OnMoneyNumChanged, cash);
  SetText(tx_BulletCount, std::to_string(c) + "/" + std::to_string(archive.GetWeaponBulletCount(name)));
}

void UIWeapon::OnPiFuClick() { ShowTips(MessageText(Message::SkinsClosed)); }

// ---- upgrade -------------------------------------------------------------------------------------

void UIWeapon::OnUpgradeClick() {
  // Clicks are ignored while the effect of the previous upgrade is running, and for a weapon that
  // is not owned.
  if (!isCanUpgrade || !_weaponItem || !_weaponItem->owned) return;
  WeaponItem& r = *_weaponItem;
  const std::string& name = r.WeaponName();
  auto& archive = ArchiveData::Instance();
  const int n = archive.GetWeaponUpgradeLevel(name) + 1;
  if (n > kMaxUpgradeLevel) return;  // level 5 is the last; nothing changes
  const WeaponDataAttributes a = UIWeaponData::Instance().GetWeaponAttributeDicIndex(name);
  // The list is checked here instead of being read through At, whose 0 for a missing entry would
  // make the upgrade free.
  if (static_cast<size_t>(n) >= a.weaponUpgradePriceList.size()) return;  // logged by the lookup
  const int32_t price = a.weaponUpgradePriceList[static_cast<size_t>(n)];
  const int32_t oldCash = archive.GetPlayerCash();
  if (oldCash < price) {
    ShowTips(MessageText(Message::NotEnoughCash));
    return;
  }
  {
    engine::PlayerPrefs::Batch batch;
    archive.UsePlayerCash(price, false);
    archive.SetWeaponUpgradeLevel(name, n);
    if (!batch.Commit()) return;
  }
  Bus().TriggerEvent(EventStringEnum::OnMoneyNumChanged, oldCash);
  // The record changes only after the commit, so a failed save leaves level, cash and statistics
  // as they were. It comes before UpdateWeaponUI, which reads damage and capacity from the record.
  WeaponManager::ApplyUpgradeLevel(r, n);
  Show(wuqihuoxing1, true);
  // Locks the button until UpgradeEffect has waited upgradeEffectSeconds. A routine still held
  // from before is stopped, so it cannot hide the new effect or release the lock early.
  isCanUpgrade = false;
  if (upgradeRoutine_) StopCoroutine(upgradeRoutine_);
  upgradeRoutine_ = StartCoroutine(UpgradeEffect());
  UpdateWeaponUI(r.weaponIndex);
}

Routine UIWeapon::UpgradeEffect() {
  co_await WaitForSeconds(upgradeEffectSeconds);
  Show(wuqihuoxing1, false);
  isCanUpgrade = true;
}

// ---- equipment -----------------------------------------------------------------------------------

void UIWeapon::OnEquipClick() {
  Show(EquipTanChuang, true);
  ShowModelPicture(false);
  FillEquipPanel();
}

void UIWeapon::FillEquipPanel() {
  const auto& slots = UIBattleData::Instance().equipmentWeaponNameList;
  auto fill = [&](size_t slot, Text* label, Image* picture) {
    // A slot missing from the list counts as an empty name. Where no weapon or no white picture is
    // found, the image object is hidden rather than left on with no sprite.
    std::string name = slot < slots.size() ? slots[slot] : std::string();
    SetText(label, name);
    WeaponItem* w = WeaponManager::Instance ? WeaponManager::Instance->FindWeapon(name) : nullptr;
    if (picture) {
      picture->SetSprite(w ? w->whiteGunSprite : nullptr);
      picture->gameObject()->SetActive(w && w->whiteGunSprite);
    }
  };
  fill(0, tx_LeftWeaponName, img_LeftWeapon);
  fill(1, tx_RightWeaponName, img_RightWeapon);
}

// Puts the shown weapon into slot 0 (left) or 1 (right); no other slot value is valid, as the list
// is only grown to two entries.
void UIWeapon::EquipInto(int slot) {
  if (!_weaponItem) return;
  const std::string name = _weaponItem->WeaponName();
  auto& slots = UIBattleData::Instance().equipmentWeaponNameList;
  // One weapon cannot fill both slots. This also means that an equipped weapon is not moved when
  // the other slot is clicked.
  if (InSlot(name)) return;
  if (slots.size() < 2) slots.resize(2);
  // The replaced weapon is looked up before its name is overwritten, since its card needs
  // redrawing too. An empty slot may give no weapon, and then only the new card is refreshed.
  WeaponItem* old =
      WeaponManager::Instance ? WeaponManager::Instance->FindWeapon(slots[static_cast<size_t>(slot)]) : nullptr;
  slots[static_cast<size_t>(slot)] = name;
  if (old) RefreshCard(old->weaponIndex);
  RefreshCard(_weaponItem->weaponIndex);
  ArchiveData::Instance().SetEquipmentWeapons(slot, name);
  FillEquipPanel();
}

void UIWeapon::OnLeftEquipWeaponClick() { EquipInto(0); }
void UIWeapon::OnRightEquipWeaponClick() { EquipInto(1); }

void UIWeapon::OnCloseEquipTanChuangClick() {
  // Brings back the model picture that OnEquipClick hid while the panel was open; the two calls
  // must stay paired.
  ShowModelPicture(true);
  Show(EquipTanChuang, false);
}

// ---- closing -------------------------------------------------------------------------------------

void UIWeapon::OnCloseClick() {
  if (UIMainController::Instance) UIMainController::Instance->Pop();
  // Rebuilt on the next opening: the wrapper goes with the window.
  UIWindowPanel* panel = GetWindowPanel();
  // The window is popped from the controller before its objects are destroyed. Without a wrapper
  // panel, its own object is destroyed instead.
  Destroy(panel ? panel->gameObject() : gameObject());
}

}  // namespace game
