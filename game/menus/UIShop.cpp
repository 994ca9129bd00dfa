/*
 * Sells packs for gold: InitItem builds one card per pack of a tab, and a card's buy button hands
 * its pack to UpdateTanChuang, which keeps it in tanChuangItem and opens the confirmation panel.
 * OnTureClick then checks that pack against the balance, writes gold and goods in one batch and
 * announces the change. The tab state is shownTab and _oldButton; InitItem puts out the old light,
 * while lighting the new one and updating _oldButton is left to its callers. Awake has to find the
 * parts and the card template before OnEnable fills the first tab.
 */
#include "game/menus/UIShop.h"

#include <algorithm>
#include <climits>
#include <cmath>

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
#include "game/menus/UIShopItemToggle.h"
#include "game/persistence/ArchiveData.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIMainController.h"
#include "kits/localization/LocalizationManager.h"

namespace game {

UIShop* UIShop::Instance = nullptr;

namespace {

using engine::ui::Button;
using engine::ui::Text;

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

void Show(GameObject* go, bool show) {
  if (go) go->SetActive(show);
}

/// a + b without wrapping past the largest balance.
int32_t Plus(int32_t a, int32_t b) {
  // The sum is taken in 64 bits, so 2147483647 + 10 is clamped to 2147483647 where a 32-bit sum
  // would overflow.
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

}  // namespace

std::string UIShop::PriceText(float price) {
  // 50.0 equals its floor and is written without decimals; 0.5 first becomes "0.500000" and then
  // loses its trailing zeros. Whole prices return before the stripping loop, which would otherwise
  // turn "50" into "5".
  if (std::floor(price) == price) return std::to_string(static_cast<long long>(price));
  std::string s = std::to_string(price);
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

std::string UIShop::ConfirmCaption() {
  // Simplified Chinese, Traditional Chinese, English (and any other language), Japanese, Portuguese.
  static const TipsMessage kText{"请确认你要购买 ", "請確認你要購買 ", "Please confirm that you want to buy ",
                                 "購入することを確認してください ", "Por favor, confirme que você deseja comprar "};
  return TextFor(kText, GameConst::CurrentLanguage());
}

std::string UIShop::NotEnoughGoldText() {
  static const TipsMessage kText{"金币不足", "金幣不足", "Gold shortage!!", "金貨がない", "Gold shortage!!"};
  return TextFor(kText, GameConst::CurrentLanguage());
}

void UIShop::Awake() {
  Instance = this;
  FindParts();
  go_ShopItem = ResourceManager::Instance().GetShopItem();
  if (!go_ShopItem) Debug::LogError(std::string("UIShop: no item template \"") + ResourceManager::kShopItem + "\"");
  auto on = [](Button* button, std::function<void()> fn) {
    EventTriggerListener::OnClickAddListener(button, std::move(fn), true);
  };
  on(btn_Cash, [this] { OnCashClick(); });
  on(btn_Gold, [this] { OnGoldClick(); });
  on(btn_Equip, [this] { OnEquipClick(); });
  on(btn_Close, [this] { OnCloseClick(); });
  on(btn_Ture, [this] { OnTureClick(); });
  on(btn_TanChuangClose, [this] { OnTanChuangCloseClick(); });
}

void UIShop::FindParts() {
  Transform* t = transform();
  auto go = [t](const char* name) -> GameObject* {
    Transform* found = GameUtility::FindDeepChild(t, name);
    return found ? found->gameObject() : nullptr;
  };
  auto button = [t](const char* name) { return GameUtility::FindDeepChild<Button>(t, name); };
  if (Transform* grid = GameUtility::FindDeepChild(t, "Content")) content = engine::ui::RectTransform::Of(grid);
  btn_Cash = button("btn_Cash");
  btn_Gold = button("btn_Gold");
  btn_Equip = button("btn_Equip");
  btn_Close = button("btn_Close");
  btn_Ture = button("btn_Ture");
  btn_TanChuangClose = button("btn_TanChuangClose");
  tx_Bomb = GameUtility::FindDeepChild<Text>(t, "tx_Bomb");
  tx_Cure = GameUtility::FindDeepChild<Text>(t, "tx_Cure");
  tx_ShopGold = GameUtility::FindDeepChild<Text>(t, "tx_ShopGold");
  TanChuang = go("TanChuang");
  // The panel's own parts: the item cards carry controls of the same names.
  if (Transform* panel = TanChuang ? TanChuang->transform() : nullptr) {
    auto in = [panel](const char* name) -> GameObject* {
      Transform* found = GameUtility::FindDeepChild(panel, name);
      return found ? found->gameObject() : nullptr;
    };
    if (GameObject* tip = in("tx_Tip")) {
      tx_Tip = tip->GetComponent<Text>();
      if (Transform* term = tip->transform()->Find("Text")) tx_TipTerm = term->gameObject()->GetComponent<Text>();
    }
    tx_Rmb = in("tx_Rmb");
    Gold = in("Gold");
    Cash = in("Cash");
    tx_Gold = GameUtility::FindDeepChild<Text>(panel, "tx_Gold");
  }
}

void UIShop::OnEnable() {
  UpdateCureGold();
  // InitItem puts out the light of _oldButton, which may be btn_Cash itself, so the cash tab is
  // lit only after the grid is filled.
  InitItem(0);
  Light(_oldButton, false);
  Light(btn_Cash, true);
  _oldButton = btn_Cash;
  Bus().AddEventListener(EventStringEnum::OnAndroidBackClose, this, &UIShop::OnAndroidBackClose);
}

void UIShop::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnAndroidBackClose, this, &UIShop::OnAndroidBackClose);
}

void UIShop::OnDestroy() {
  // A later shop may already have taken Instance over; only the window it still points to clears
  // it.
  if (Instance == this) Instance = nullptr;
}

void UIShop::Serialize(Archive& ar) {
  ar.Field("cashList", cashList);
  ar.Field("bombCureList", bombCureList);
}

void UIShop::OnAndroidBackClose(const std::string&) { OnCloseClick(); }

void UIShop::UpdateCureGold() {
  auto& archive = ArchiveData::Instance();
  if (tx_Cure) tx_Cure->SetText(std::to_string(archive.GetCureNum()));
  if (tx_Bomb) tx_Bomb->SetText(std::to_string(archive.GetGrenadeNum()));
  if (tx_ShopGold) tx_ShopGold->SetText(GroupThousands(archive.GetPlayerGold()));
}

Button* UIShop::TabButton(int tab) const {
  if (tab == 1) return btn_Gold;
  if (tab == 0) return btn_Cash;
  return btn_Equip;
}

void UIShop::Light(Button* button, bool on) {
  if (!button) return;
  if (Transform* light = button->transform()->Find("Light")) light->gameObject()->SetActive(on);
}

void UIShop::InitItem(int tab, int skip) {
  if (!content) {
    Debug::LogError("UIShop: the layout has no \"Content\"");
    return;
  }
  // Old cards are hidden at once because Destroy takes effect later, and until then they would
  // share the grid with the new ones.
  for (int i = content->childCount() - 1; i >= 0; --i) {
    GameObject* old = content->GetChild(i)->gameObject();
    old->SetActive(false);
    Destroy(old);
  }
  content->SetAnchoredPosition({0, 0});
  // Set before the lookup, so a tab missing from the table leaves an empty grid that still counts
  // as shown, and OnTab does not rebuild it on the next click.
  shownTab = tab;
  const auto& dic = UIShopData::Instance().ShopItemDic;
  auto found = dic.find(tab);
  if (found == dic.end()) {
    Debug::LogError("字典里无此索引" + std::to_string(tab));
    Light(_oldButton, false);
    return;
  }
  Light(_oldButton, false);
  if (!go_ShopItem) return;
  const auto& items = found->second;
  for (size_t i = 0; i < items.size(); ++i) {
    GameObject* go = Instantiate(*go_ShopItem, content);
    auto* item = go ? go->GetComponent<UIShopItemToggle>() : nullptr;
    if (!item) {
      Debug::LogError("UIShop: \"Shop/ShopItem\" has no UIShopItemToggle");
      if (go) Destroy(go);
      continue;
    }
    // SetUI chooses the picture by itemIndex, so the position is stored first.
    item->itemIndex = static_cast<int32_t>(i);
    item->SetUI(items[i], *this);
    Vector3 local = go->transform()->localPosition();
    go->transform()->SetLocalPosition({local.x, local.y, 0});
    go->transform()->SetLocalScale({1, 1, 1});
  }
  // The skip is capped at the number of packs: with 8 packs, a skip of 4 moves the content to x =
  // -1280 and a skip of 20 to -2560. Zero keeps the position reset above.
  const int moves = std::min<int>(skip, static_cast<int>(items.size()));
  if (moves > 0) content->SetAnchoredPosition({-kItemWidth * static_cast<float>(moves), 0});
}

// Unlike OnTab, this rebuilds the grid even if the tab is already shown, as the wanted scroll
// offset may differ. The light goes on after InitItem, which would put it out again when
// _oldButton is the same button.
void UIShop::InitItemIndex(int _index, int aindex) {
  InitItem(_index, aindex);
  Button* button = TabButton(_index);
  Light(button, true);
  _oldButton = button;
}

void UIShop::OnTab(int tab) {
  if (tab == shownTab) return;  // the tab shown already: nothing to rebuild
  Button* button = TabButton(tab);
  // Lighting before InitItem works here because the tab differs from the shown one, so the light
  // InitItem puts out belongs to another button.
  Light(button, true);
  InitItem(tab);
  _oldButton = button;
}

void UIShop::OnCashClick() { OnTab(0); }
void UIShop::OnGoldClick() { OnTab(1); }
void UIShop::OnEquipClick() { OnTab(2); }

void UIShop::OnCloseClick() {
  if (UIMainController::Instance) UIMainController::Instance->Pop();
}

void UIShop::UpdateTanChuang(const ShopDataItem& item) {
  // The pack is copied because the panel stays open after this call, while the card that passed it
  // is destroyed when the grid is rebuilt.
  tanChuangItem = item;
  std::string name = item.shopName;
  if (tx_TipTerm) {
    // The child text translates the term and displayedText reads the result back. Without that
    // child the localisation manager translates it, and without either the raw name stays in the
    // caption.
    tx_TipTerm->SetTerm(item.shopName);
    name = tx_TipTerm->displayedText();
  } else if (auto* loc = kits::loc::LocalizationManager::TryInstance()) {
    name = loc->GetTranslation(item.shopName);
  }
  Show(TanChuang, true);
  if (tx_Tip) tx_Tip->SetText(ConfirmCaption() + name);
  Show(tx_Rmb, false);
  Show(Gold, true);
  Show(Cash, false);
  if (tx_Gold) tx_Gold->SetText(PriceText(item.shopPrice));
}

// Works on the pack kept by UpdateTanChuang. Each way out closes the panel, so another try has to
// start from a card again.
void UIShop::OnTureClick() {
  auto& archive = ArchiveData::Instance();
  const int32_t g = archive.GetPlayerGold();
  const ShopDataItem& item = tanChuangItem;
  const int32_t p = static_cast<int32_t>(item.shopPrice);
  if (item.shopPrice > static_cast<float>(g)) {
    if (GameUtility::ist) GameUtility::ist->CreateDoMoveTips(NotEnoughGoldText());
    OnTanChuangCloseClick();
    return;
  }
  // The kind is read from the pack's stored name, not from its translation, so it does not depend
  // on the game language. Renaming such a pack in the table without these words makes it fall into
  // the refusal below.
  const bool grenades = item.shopName.find("手雷") != std::string::npos;
  const bool medkits = item.shopName.find("医疗包") != std::string::npos;
  if (item.shopType != 0 && !grenades && !medkits) {
    // Neither cash nor a kind of equipment the shop knows: taking the gold would grant nothing.
    Debug::LogError("UIShop: pack \"" + item.shopName + "\" (" + item.shopId +
                    ") is neither a cash pack nor a grenade or medical-kit pack; not sold");
    OnTanChuangCloseClick();
    return;
  }
  const int32_t c = archive.GetPlayerCash();
  bool landed = false;
  {
    // The gold and the pack land together or not at all.
    engine::PlayerPrefs::Batch batch;
    archive.SetPlayerGold(g - p);
    if (item.shopType == 0) {
      archive.SetPlayerCash(Plus(c, item.shopCount));
    } else if (grenades) {
      archive.SetGrenadeNum(Plus(archive.GetGrenadeNum(), item.shopCount));
    } else {
      archive.SetCureNum(Plus(archive.GetCureNum(), item.shopCount));
    }
    landed = batch.Commit();
  }
  // Events and counters follow only a successful commit. The events carry the balances from before
  // the purchase: with 500 gold and a pack at 50, listeners receive 500 while the archive already
  // holds 450.
  if (landed) {
    Bus().TriggerEvent(EventStringEnum::OnGoldNumChanged, g);
    if (item.shopType == 0) Bus().TriggerEvent(EventStringEnum::OnMoneyNumChanged, c);
    UpdateCureGold();
  }
  OnTanChuangCloseClick();
}

void UIShop::OnTanChuangCloseClick() { Show(TanChuang, false); }

}  // namespace game
