// The shop as shipped: its tabs from the shop table, the cards, the confirmation and the purchases.
#include "MenusFixture.h"
#include "game/menus/UIShop.h"
#include "game/menus/UIShopItemToggle.h"
#include "kits/localization/LocalizationManager.h"

namespace game::menus_test {
namespace {

// Fixture for the shop screen. Its helpers find controls by name on the open screen, and Cards()
// goes through UIShop::Instance, so Open() has to run before it.
class ShopTest : public MenusTest {
 protected:
  // The menu is loaded only when no controller exists. A case that called LoadMenu() itself and
  // then set balances therefore keeps that menu and those balances.
  UIShop* Open() {
    if (!UIMainController::Instance) LoadMenu();
    UIMainController::Instance->Push(UIType::UIShop);
    Step();
    return UIShop::Instance;
  }
  static GameObject* C(const char* name) { return Control(UIType::UIShop, name); }
  static std::string T(const char* name) { return TextOf(UIType::UIShop, name); }
  static bool V(const char* name) { return Visible(UIType::UIShop, name); }
  /// The cards of the shown tab, in order (cards on their way out are inactive already).
  static std::vector<UIShopItemToggle*> Cards() {
    std::vector<UIShopItemToggle*> out;
    Transform* grid = UIShop::Instance->content.get();
    for (int i = 0; i < grid->childCount(); ++i) {
      GameObject* go = grid->GetChild(i)->gameObject();
      if (go->activeSelf()) out.push_back(go->GetComponent<UIShopItemToggle>());
    }
    return out;
  }
  // A missing button or a missing "Light" child reads as unlit instead of crashing the test.
  static bool Lit(const char* tab) {
    GameObject* go = C(tab);
    Transform* light = go ? go->transform()->Find("Light") : nullptr;
    return light && light->gameObject()->activeSelf();
  }
};

// Goes through the tabs by tapping them and compares card i with table row i, so the order of the
// cards is checked along with their content.
TEST_F(ShopTest, EachTabShowsItsRowsOfTheTableWithPicturesCountsAndPrices) {
  UIShop* shop = Open();
  ASSERT_NE(shop, nullptr);
  const auto& table = UIShopData::Instance().ShopItemDic;
  EXPECT_TRUE(Lit("btn_Cash"));
  EXPECT_FALSE(Lit("btn_Gold") || Lit("btn_Equip"));
  // Pairs each button with its key in ShopItemDic. The first round taps the cash tab, which is
  // already shown, and its cards must still be there afterwards.
  struct Tab {
    const char* button;
    int index;
  } tabs[] = {{"btn_Cash", 0}, {"btn_Gold", 1}, {"btn_Equip", 2}};
  for (const Tab& tab : tabs) {
    SCOPED_TRACE(tab.button);
    Tap(C(tab.button));
    EXPECT_TRUE(Lit(tab.button));
    const auto& rows = table.at(tab.index);
    auto cards = Cards();
    // Has to stop the test on a mismatch, because the loop below indexes the cards by row number.
    ASSERT_EQ(cards.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const ShopDataItem& row = rows[i];
      // Every pack is paid in gold and grants cash, grenades or medical kits: nothing sells gold for gold.
      EXPECT_TRUE(row.shopType == 0 || row.shopName.find("手雷") != std::string::npos ||
                  row.shopName.find("医疗包") != std::string::npos)
          << row.shopName;
      // The name is compared as a localization term, so this check doesn't depend on the current
      // language. Count and price are compared as displayed text.
      EXPECT_EQ(cards[i]->tx_ItemName->term(), row.shopName);
      EXPECT_EQ(cards[i]->tx_ItemCount->displayedText(), FormatCount(row.shopCount));
      // The expected text comes from the shop's own PriceText, so this proves that the card uses
      // it with the row's price, not that the format itself is right.
      EXPECT_EQ(cards[i]->tx_Gold->displayedText(), UIShop::PriceText(row.shopPrice));
      EXPECT_TRUE(cards[i]->Gold->activeSelf());
      EXPECT_FALSE(cards[i]->Cash->activeSelf() || cards[i]->tx_Rmb->activeSelf());
      const std::string& picture = cards[i]->img_Item->sprite()->path;
      // Cash pictures are numbered from 1, so card 0 expects "Shop/Art/Cash1". For other rows the
      // position decides: cards 0 to 3 are grenade packs and the later ones medical kits.
      // Reordering the equipment rows breaks this.
      if (row.shopType == 0)
        EXPECT_EQ(picture, "Shop/Art/Cash" + std::to_string(i + 1));
      else
        EXPECT_EQ(picture, i <= 3 ? "Shop/Art/GrenadePack" : "Shop/Art/MedkitPack");
    }
  }
  // A pressed tab that is shown already keeps its cards.
  auto before = Cards();
  Tap(C("btn_Equip"));
  // The vectors hold pointers, so equality means the same card objects in the same order, not
  // rebuilt cards with equal content.
  EXPECT_EQ(Cards(), before);
  EXPECT_TRUE(Lit("btn_Equip"));
}

TEST_F(ShopTest, CountsOfAThousandOrMoreShowInThousands) {
  UIShop* shop = Open();
  // Thousands are cut off, not rounded: 1500 gives "1k". The part before the k is grouped, so
  // 2000000 gives "2,000k", while 999 stays below the limit and is shown in full.
  struct Case {
    int count;
    const char* text;
  } cases[] = {{10000, "10k"}, {1500, "1k"}, {999, "999"}, {140000, "140k"}, {2000000, "2,000k"}};
  // One card is refilled for every case, which also shows that SetUI replaces the earlier text.
  UIShopItemToggle* card = Cards().front();
  for (const Case& c : cases) {
    ShopDataItem item{"少量现金", 0, 10, c.count, "id"};
    card->SetUI(item, *shop);
    EXPECT_EQ(card->tx_ItemCount->displayedText(), c.text);
  }
}

TEST_F(ShopTest, AConfirmedPurchaseSpendsGoldAndGrantsThePack) {
  // Each case starts from 1000 cash, 10 grenades and 2 kits. For the small grenade pack, 20 gold
  // less 15 leaves 5, and 10 grenades plus 5 make 15. A refused purchase must leave all four
  // balances as they were.
  struct Case {
    const char* name;
    int type, price, count, gold;
    int cashAfter, grenadesAfter, kitsAfter, goldAfter;
    const char* toast;
  } cases[] = {
      {"少量现金", 0, 50, 2000, 50, 3000, 10, 2, 0, ""},  // exactly enough: 0 gold left
      {"少量现金", 0, 50, 2000, 49, 1000, 10, 2, 49, "Gold shortage!!"},
      {"手雷小包", 1, 15, 5, 20, 1000, 15, 2, 5, ""},
      {"医疗包小包", 1, 15, 5, 20, 1000, 10, 7, 5, ""},     // 2 kits in store + 5: cash untouched
      {"Mystery pack", 1, 15, 5, 20, 1000, 10, 2, 20, ""},  // no kind the shop knows: not sold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" with ") + std::to_string(c.gold) + " gold");
    LoadMenu();
    Archive().SetPlayerCash(1000);
    Archive().SetGrenadeNum(10);
    Archive().SetCureNum(2);
    Archive().SetPlayerGold(c.gold);
    UIShop* shop = Open();
    int goldEvents = 0;
    auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
    // Added after the balances are set, so the setup's own gold change isn't counted. The event is
    // expected to carry the balance from before the purchase.
    auto token = bus.AddEventListener(EventStringEnum::OnGoldNumChanged, [&](int old) {
      ++goldEvents;
      EXPECT_EQ(old, c.gold);
    });
    // The item goes straight to the confirmation without a card, which lets a case use a pack that
    // the table doesn't hold.
    shop->UpdateTanChuang(ShopDataItem{c.name, c.type, static_cast<float>(c.price), c.count, "id"});
    EXPECT_TRUE(V("TanChuang"));
    EXPECT_TRUE(V("Gold"));
    EXPECT_EQ(TextOf(shop->tx_Gold->gameObject()), std::to_string(c.price));
    Tap(C("btn_Ture"));
    // The panel closes whether or not the purchase went through.
    EXPECT_FALSE(V("TanChuang"));
    EXPECT_EQ(Archive().GetPlayerGold(), c.goldAfter);
    EXPECT_EQ(Archive().GetPlayerCash(), c.cashAfter);
    EXPECT_EQ(Archive().GetGrenadeNum(), c.grenadesAfter);
    EXPECT_EQ(Archive().GetCureNum(), c.kitsAfter);
    // A refused purchase must not announce a gold change, so the event is expected only when the
    // balance moved.
    EXPECT_EQ(goldEvents, c.goldAfter != c.gold ? 1 : 0);
    EXPECT_EQ(LastToast(), c.toast);
    EXPECT_EQ(T("tx_Bomb"), std::to_string(c.grenadesAfter));
    EXPECT_EQ(T("tx_Cure"), std::to_string(c.kitsAfter));
    EXPECT_EQ(T("tx_ShopGold"), std::to_string(c.goldAfter));  // the header shows the balance, not its sample
    // The listener holds references to this round's locals, so it must be gone before the round
    // ends.
    bus.RemoveEventListener(EventStringEnum::OnGoldNumChanged, token);
    UIMainController::Instance->Pop();
    // Lets a shortage toast disappear, since the next case expects an empty one.
    Step(130);
  }
}

TEST_F(ShopTest, TheCaptionIsFollowedByTheItemsNameInTheCurrentLanguage) {
  struct Case {
    GameLanguage game;
    const char* localization;
    const char* caption;
  } cases[] = {
      {GameLanguage::English, "English", "Please confirm that you want to buy Small Medkit Pack"},
      {GameLanguage::ChineseSimplified, "Chinese", "请确认你要购买 医疗包小包"},
      {GameLanguage::Japanese, "Japanese", "購入することを確認してください 救急キットパック（小）"},
      {GameLanguage::Portuguese, "Portuguese",
       "Por favor, confirme que você deseja comprar Pacote Pequeno de Kits Médicos"},
  };
  UIShop* shop = Open();
  for (const Case& c : cases) {
    // Both settings change together: the sentence follows the game language, the item's name the
    // localization language, and the expected text joins the two.
    language = c.game;
    kits::loc::LocalizationManager::Instance().SetCurrentLanguage(c.localization);
    // Row 4 of the equipment tab is the first one after the four grenade packs, the small
    // medical-kit pack.
    shop->UpdateTanChuang(UIShopData::Instance().ShopItemDic.at(2).at(4));
    EXPECT_EQ(TextOf(shop->tx_Tip->gameObject()), c.caption);
  }
}

TEST_F(ShopTest, OpenedOnTheEquipmentTabItIsLitAndScrolledToTheFirstItemAsked) {
  UIShop* shop = Open();
  shop->InitItemIndex(2, 4);  // the map screen's medical-kit button
  Step();
  EXPECT_TRUE(Lit("btn_Equip"));
  EXPECT_FALSE(Lit("btn_Cash"));
  // Scrolling to item 4 moves the content four card widths to the left, hence the negative x.
  EXPECT_FLOAT_EQ(shop->content->anchoredPosition().x, -4 * UIShop::kItemWidth);
  // The fifth card (the first medical-kit pack) now stands where the first card stands unscrolled.
  engine::ui::UISystem::Get().Refresh();
  auto cards = Cards();
  ASSERT_GE(cards.size(), 5u);
  const float scrolled = engine::ui::RectTransform::Of(cards[4]->transform())->screenCenter().x;
  shop->InitItemIndex(2, 0);
  EXPECT_FLOAT_EQ(shop->content->anchoredPosition().x, 0.0f);
  // The content has just moved, so the layout is refreshed before a screen position is read, as it
  // was for the scrolled reading above.
  engine::ui::UISystem::Get().Refresh();
  cards = Cards();
  EXPECT_NEAR(engine::ui::RectTransform::Of(cards[0]->transform())->screenCenter().x, scrolled, 0.5f);
  // Opening again starts on the cash tab.
  UIMainController::Instance->Pop();
  // No step follows the push, so the cash tab must be lit as soon as the screen is opened.
  UIMainController::Instance->Push(UIType::UIShop);
  EXPECT_TRUE(Lit("btn_Cash"));
  EXPECT_FALSE(Lit("btn_Equip"));
}

}  // namespace
}  // namespace game::menus_test
