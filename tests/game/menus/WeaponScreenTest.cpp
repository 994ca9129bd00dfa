// The weapon screen as shipped: its list, bars, purchases, upgrades, ammunition, equipment and the
// turning model, driven through taps where a player would tap.
#include <cmath>

#include "MenusFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/menus/RotateModel.h"
#include "game/menus/UIWeapon.h"
#include "game/menus/UIWeaponItemToggle.h"

namespace game::menus_test {
namespace {

// Fixture for the weapon screen. Tests set up the catalogue and the archive first and then call
// Open(), so the screen comes up showing that state. Most input goes through taps on named
// controls; handlers are called directly where no visible control leads to them.
class WeaponScreenTest : public MenusTest {
 protected:
  /// Opens the screen the way every caller does: push, then select.
  UIWeapon* Open(const std::string& weapon) {
    if (!UIMainController::Instance) LoadMenu();
    UIMainController::Instance->Push(UIType::UIWeapon);
    // ASSERT can't be used in a function that returns a value, so the failure is recorded here and
    // the next line returns null for the caller to handle.
    EXPECT_NE(UIWeapon::Instance, nullptr);
    if (!UIWeapon::Instance) return nullptr;
    // Selection works by catalogue index, not by name, and needs the instance that the push has
    // just created.
    UIWeapon::Instance->UpdateLeftUI(Weapon(weapon).weaponIndex);
    Step();
    return UIWeapon::Instance;
  }
  static GameObject* C(const char* name) { return Control(UIType::UIWeapon, name); }
  static std::string T(const char* name) { return TextOf(UIType::UIWeapon, name); }
  static bool V(const char* name) { return Visible(UIType::UIWeapon, name); }
  // Gives -1 when the control or its Image is missing. No expected fill is negative, so a missing
  // bar can't pass for an empty one, which reads 0.
  static float Fill(const char* name) {
    GameObject* go = C(name);
    auto* image = go ? go->GetComponent<engine::ui::Image>() : nullptr;
    return image ? image->fillAmount() : -1.0f;
  }
  // Changes the catalogue's own record and saves it, so the flag and the stored state agree. Tests
  // call it before Open(), so the weapon is already owned when the screen shows it.
  void Own(const std::string& name) {
    Weapon(name).owned = true;
    Catalogue().Save2File(false);
  }
  /// The model viewer's shown model.
  static GameObject* Shown() { return UIWeapon::Instance->rotateModel->_target.get(); }
};

// Selects a weapon far enough down the list to need scrolling, checks every card against its
// catalogue entry, then moves the selection by a tap.
TEST_F(WeaponScreenTest, ListsEveryWeaponButTheGrenadeAndScrollsToTheSelectedOne) {
  UIWeapon* screen = Open("AWM");  // catalogue position 7
  ASSERT_NE(screen, nullptr);
  const auto& list = screen->weaponItemList;
  ASSERT_EQ(list.size(), Catalogue().Weapons.size() - 1);
  // Card i stands for catalogue entry i. That holds only while the grenade, which has no card, is
  // the last entry; a weapon added behind it would shift the match.
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]->ItemIndex(), static_cast<int>(i));
    const WeaponItem& w = *Catalogue().Weapons[i];
    EXPECT_NE(w.WeaponName(), "Grenade");
    EXPECT_EQ(list[i]->IsOn(), w.WeaponName() == "AWM") << w.WeaponName();
    EXPECT_EQ(list[i]->img_Light->activeSelf(), w.WeaponName() == "AWM");
    EXPECT_EQ(list[i]->img_Lock->activeSelf(), !w.owned) << w.WeaponName();
    // The fresh save's slots hold Desert and MP5K.
    EXPECT_EQ(list[i]->img_BiaoJi->activeSelf(), w.WeaponName() == "Desert" || w.WeaponName() == "MP5K");
  }
  // Four cards above it are moved out of view: it shows as the fourth.
  EXPECT_FLOAT_EQ(screen->content->anchoredPosition().y, 4 * screen->listStep);
  EXPECT_EQ(T("tx_WeaponName"), "AWM");
  // A card the player taps shows its weapon.
  Tap(list[5]->gameObject());
  EXPECT_EQ(T("tx_WeaponName"), "M4A1");
  // The highlight must move with the selection: on for the tapped card, off for the one shown
  // before.
  EXPECT_TRUE(list[5]->img_Light->activeSelf());
  EXPECT_FALSE(list[7]->img_Light->activeSelf());
}

TEST_F(WeaponScreenTest, AWeaponWithoutACardOpensTheScreenOnTheFirstOne) {
  // Covers an index below the range, the grenade's valid index without a card, and an index past
  // the end. All three must fall back to card 0.
  for (int index : {-1, 10, 99}) {  // 10 is the grenade
    SCOPED_TRACE(index);
    LoadMenu();
    // Pushed by hand because Open() takes a weapon name, and these indices have no name to look
    // up.
    UIMainController::Instance->Push(UIType::UIWeapon);
    UIWeapon::Instance->UpdateLeftUI(index);
    EXPECT_EQ(T("tx_WeaponName"), "Desert");
    EXPECT_TRUE(UIWeapon::Instance->weaponItemList.front()->IsOn());
    EXPECT_FLOAT_EQ(UIWeapon::Instance->content->anchoredPosition().y, 0.0f);
  }
}

TEST_F(WeaponScreenTest, BarsAndGainsFollowTheUpgradeLevel) {
  // AK47 in the table: attack 10,11,13,15,17,20; precise 30,33,36,40,44,48; rate 6,6,7,7,8,8;
  // clip 30,32,34,36,38,40; price 0,4000,6500,10000,15000,22000.
  const WeaponDataAttributes a = UIWeaponData::Instance().GetWeaponAttributeDicIndex("AK47");
  // The cases read entries up to index 5, so a shorter list must end the test here.
  ASSERT_EQ(a.weaponAttackList.size(), 6u);
  // Level 0 is the start, level 4 the last one with a next level to preview, and level 5 the end
  // of the table.
  struct Case {
    int level;
    bool previews, maxBadge;
  } cases[] = {{0, true, false}, {4, true, false}, {5, false, true}};
  Own("AK47");
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // The level is stored in the archive and also applied to the weapon's record; both must agree
    // before the screen reads them.
    Archive().SetWeaponUpgradeLevel("AK47", c.level);
    WeaponManager::ApplyUpgradeLevel(Weapon("AK47"), c.level);
    Open("AK47");
    // At level 5, n is 6, one past the end of the six-entry lists. It may be used as an index only
    // inside the previews branch.
    const int u = c.level, n = u + 1;
    // Each bar has its own full scale: 50 for attack, 60 for precision, 10 for rate and 100 for
    // the clip. At level 0 the AK47 fills 10/50 = 0.2, 30/60 = 0.5, 6/10 = 0.6 and 30/100 = 0.3.
    EXPECT_FLOAT_EQ(Fill("HurtSlider"), a.weaponAttackList[u] / 50.0f);
    EXPECT_FLOAT_EQ(Fill("PreciseSlider"), a.weaponPreciseList[u] / 60.0f);
    EXPECT_FLOAT_EQ(Fill("RateSlider"), a.weaponRateList[u] / 10.0f);
    EXPECT_FLOAT_EQ(Fill("ClipSlider"), a.weaponClipList[u] / 100.0f);
    EXPECT_EQ(V("trans_OverUpgrade"), c.maxBadge);
    // The upgrade button stays visible at the last level too, next to the badge, so a tap there is
    // still possible.
    EXPECT_TRUE(V("btn_Upgrade"));
    if (c.previews) {
      // The second bar shows the next level on the same scale: from level 0 the attack preview is
      // 11/50 = 0.22.
      EXPECT_FLOAT_EQ(Fill("HurtScrollbar"), a.weaponAttackList[n] / 50.0f);
      EXPECT_FLOAT_EQ(Fill("ClipScrollbar"), a.weaponClipList[n] / 100.0f);
      // From level 4 the attack gain is 20 - 17, shown as "+3". Equal values give an empty string,
      // not "+0".
      auto gain = [](int next, int now) { return next == now ? std::string() : "+" + std::to_string(next - now); };
      EXPECT_EQ(T("tx_Hurt"), gain(a.weaponAttackList[n], a.weaponAttackList[u]));
      EXPECT_EQ(T("tx_Precise"), gain(a.weaponPreciseList[n], a.weaponPreciseList[u]));
      EXPECT_EQ(T("tx_Rate"), gain(a.weaponRateList[n], a.weaponRateList[u]));
      EXPECT_EQ(T("tx_Clip"), gain(a.weaponClipList[n], a.weaponClipList[u]));
      // The price list is indexed by the level being reached, so going from 4 to 5 shows entry 5,
      // 22000, as "22,000".
      EXPECT_EQ(T("tx_UpgradeCure"), GroupThousands(a.weaponUpgradePriceList[n]));
    } else {
      // With no next level, the preview bars must be emptied and the gains blanked, so nothing
      // stays from a lower level.
      for (const char* bar : {"HurtScrollbar", "PreciseScrollbar", "RateScrollbar", "ClipScrollbar"})
        EXPECT_FLOAT_EQ(Fill(bar), 0.0f) << bar;
      for (const char* gain : {"tx_Hurt", "tx_Precise", "tx_Rate", "tx_Clip"}) EXPECT_EQ(T(gain), "") << gain;
    }
    // Closing here makes the next round's push build the screen for the new level.
    UIWeapon::Instance->OnCloseClick();
    Step();
  }
  // Level 4 shows "+2" for rate 7 -> 8... and an equal value shows no gain at all (rate 6 -> 6 at level 0).
  Archive().SetWeaponUpgradeLevel("AK47", 0);
  Open("AK47");
  EXPECT_EQ(T("tx_Rate"), "");
}

TEST_F(WeaponScreenTest, AWeaponNotOwnedShowsItsPricesAndTheConfirmationNamesIt) {
  // Prices are shortened by cutting, not rounding: 12500 becomes "12k" and 1234567 becomes
  // "1,234k", while amounts under 1000 stay in full.
  struct Case {
    int cash, gold;
    const char *cashText, *goldText;
  } cases[] = {{12500, 1200, "12k", "1k"}, {999, 999, "999", "999"}, {1234567, 45, "1,234k", "45"}};
  LoadMenu();
  for (const Case& c : cases) {
    // The prices are overwritten in the catalogue before the screen opens, so the expected texts
    // don't depend on the shipped prices.
    Weapon("AWM").cashPrice = c.cash;
    Weapon("AWM").goldPrice = c.gold;
    Open("AWM");
    EXPECT_EQ(T("tx_CoreBuyCount"), c.cashText);
    EXPECT_EQ(T("tx_GoldBuyCount"), c.goldText);
    EXPECT_TRUE(V("btn_CoreBuy") && V("btn_GoldBuy"));
    // The controls of an owned weapon, badges included, must be hidden while the purchase buttons
    // are shown.
    EXPECT_FALSE(V("btn_Equip") || V("btn_Upgrade") || V("trans_OverEquip") || V("trans_OverUpgrade"));
    UIWeapon::Instance->OnCloseClick();
    Step();
  }
  struct Caption {
    GameLanguage language;
    const char* text;
  } captions[] = {{GameLanguage::English, "Please confirm that you want to buyAWM"},
                  {GameLanguage::Japanese, "購入することを確認してくださいAWM"},
                  {GameLanguage::Portuguese, "Por favor, confirme que você deseja comprarAWM"}};
  for (const Caption& c : captions) {
    // Set before the screen is opened and the panel shown, so the sentence is built in this
    // language.
    language = c.language;
    Open("AWM");
    Tap(C("btn_GoldBuy"));
    EXPECT_TRUE(V("TureBuyTanChuang"));
    EXPECT_FALSE(V("RawImage_UIWeapon"));  // the model steps aside for the panel
    EXPECT_EQ(T("tx_Tip"), c.text);
    Tap(C("btn_TureBuyNo"));
    EXPECT_FALSE(V("TureBuyTanChuang"));
    EXPECT_TRUE(V("RawImage_UIWeapon"));
    UIWeapon::Instance->OnCloseClick();
    Step();
  }
}

TEST_F(WeaponScreenTest, BuyingWithExactlyEnoughSucceedsAndOneShortChangesNothing) {
  // Balances are worked out from the catalogue's prices, so the cases survive a price change. A
  // shortBy of 0 tests the exact limit, 1 the amount just below it.
  struct Case {
    bool gold;
    int shortBy;
  } cases[] = {{false, 0}, {false, 1}, {true, 0}, {true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gold ? "gold" : "cash") + (c.shortBy ? ", one short" : ", exactly enough"));
    LoadMenu();
    WeaponItem& p90 = Weapon("P90");
    // An earlier round may have bought the weapon and saved that, so both the flag and the saved
    // state are reset.
    p90.owned = false;
    Catalogue().Save2File(false);
    // The currency not being spent gets a marker amount, 777 cash or 7 gold, which must come
    // through unchanged.
    Archive().SetPlayerCash(c.gold ? 777 : p90.cashPrice - c.shortBy);
    Archive().SetPlayerGold(c.gold ? p90.goldPrice - c.shortBy : 7);
    // Counted from after the balance is set, so only the purchase itself can raise it.
    int cashEvents = 0;
    auto token = EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        EventStringEnum::OnMoneyNumChanged, [&](int) { ++cashEvents; });
    Open("P90");
    Tap(C(c.gold ? "btn_GoldBuy" : "btn_CoreBuy"));
    Tap(C("btn_TureBuyTure"));
    const bool bought = c.shortBy == 0;
    EXPECT_EQ(p90.owned, bought);
    // The saved string has one character per catalogue entry, and the P90 is entry 3. This checks
    // that the purchase was saved, not only flagged in memory.
    EXPECT_EQ(engine::PlayerPrefs::GetString(WeaponManager::kOwnedWeaponKey)[3], bought ? '1' : '0');
    EXPECT_EQ(Archive().GetPlayerCash(), c.gold ? 777 : (bought ? 0 : p90.cashPrice - 1));
    EXPECT_EQ(Archive().GetPlayerGold(), c.gold ? (bought ? 0 : p90.goldPrice - 1) : 7);
    // A gold purchase must not announce a cash change, and neither must a refused one.
    EXPECT_EQ(cashEvents, !c.gold && bought ? 1 : 0);
    EXPECT_EQ(LastToast(), bought ? "" : (c.gold ? "Gold shortage!!" : "Insufficient cash!!"));
    if (bought) {
      // The screen now offers what an owned weapon offers, and its card lost the padlock.
      EXPECT_FALSE(V("TureBuyTanChuang"));
      EXPECT_TRUE(V("btn_Equip") && V("btn_Upgrade"));
      EXPECT_FALSE(V("btn_CoreBuy"));
      EXPECT_FALSE(UIWeapon::Instance->weaponItemList[3]->img_Lock->activeSelf());
      // Bought once: the confirmation does nothing more.
      int cash = Archive().GetPlayerCash(), gold = Archive().GetPlayerGold();
      // The handler is called directly because the panel, and its button with it, is already
      // hidden.
      UIWeapon::Instance->OnTureBuyTureClick();
      EXPECT_EQ(Archive().GetPlayerCash(), cash);
      EXPECT_EQ(Archive().GetPlayerGold(), gold);
    }
    // The listener refers to this round's counter and must not outlive it.
    EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnMoneyNumChanged,
                                                                                 token);
    UIWeapon::Instance->OnCloseClick();
    Step();
    Step(130);  // toasts go
  }
}

TEST_F(WeaponScreenTest, TheGrenadeRecordSellsGrenadesEveryTime) {
  LoadMenu();
  WeaponItem& grenade = Weapon("Grenade");
  ASSERT_TRUE(grenade.isGrenade);
  Archive().SetGrenadeNum(3);
  // Enough gold for exactly two purchases, so the third attempt meets an empty balance.
  Archive().SetPlayerGold(2 * grenade.goldPrice);
  UIMainController::Instance->Push(UIType::UIWeapon);
  // The grenade has no card to tap. The list is first set to a real card, then the grenade's
  // record is shown directly.
  UIWeapon::Instance->UpdateLeftUI(0);
  UIWeapon::Instance->UpdateWeaponUI(grenade.weaponIndex);
  // Unlike a weapon, which is bought once, the grenade can be bought again. Round 1 leaves one
  // price in gold and round 2 leaves none, while the stock grows by the same amount each time.
  for (int round = 1; round <= 2; ++round) {
    UIWeapon::Instance->OnGoldBuyClick();
    UIWeapon::Instance->OnTureBuyTureClick();
    EXPECT_EQ(Archive().GetGrenadeNum(), 3 + round * grenade.grenadeBeSoldNum_Money);
    EXPECT_EQ(Archive().GetPlayerGold(), (2 - round) * grenade.goldPrice);
  }
  // The third try must leave the stock at the two bought packs and report the shortage.
  UIWeapon::Instance->OnGoldBuyClick();
  UIWeapon::Instance->OnTureBuyTureClick();
  EXPECT_EQ(Archive().GetGrenadeNum(), 3 + 2 * grenade.grenadeBeSoldNum_Money);
  EXPECT_EQ(LastToast(), "Gold shortage!!");
}

TEST_F(WeaponScreenTest, UpgradingToTheLastLevelChargesItsPriceAndThenChangesNothing) {
  Own("AK47");
  // Starting one level below the end lets a single upgrade reach it.
  Archive().SetWeaponUpgradeLevel("AK47", 4);
  const WeaponDataAttributes a = UIWeaponData::Instance().GetWeaponAttributeDicIndex("AK47");
  // The extra 100 shows that exactly the price of level 5 is taken.
  Archive().SetPlayerCash(a.weaponUpgradePriceList[5] + 100);
  Open("AK47");
  Tap(C("btn_Upgrade"));
  EXPECT_EQ(Archive().GetPlayerCash(), 100);
  EXPECT_EQ(Archive().GetWeaponUpgradeLevel("AK47"), 5);
  // An upgrade changes the weapon's record as well as the archive: the clip becomes 40 and the
  // damage 20.
  EXPECT_EQ(Weapon("AK47").type->capacity, a.weaponClipList[5]);
  EXPECT_EQ(Weapon("AK47").Damage, a.weaponAttackList[5]);
  // Three characters are enough for a two-digit clip and the slash, "40/". The ammunition behind
  // them is not part of this test.
  EXPECT_EQ(T("tx_BulletCount").substr(0, 3), std::to_string(a.weaponClipList[5]) + "/");
  EXPECT_TRUE(V("trans_OverUpgrade"));
  EXPECT_TRUE(V("wuqihuoxing1"));
  EXPECT_FLOAT_EQ(Fill("HurtScrollbar"), 0.0f);
  // Also needed for the tap below: taps during the effect are ignored, so without the wait the
  // refusal would prove nothing about the last level.
  Step(61);  // the effect's second
  EXPECT_FALSE(V("wuqihuoxing1"));
  // With plenty of cash, only the level can stop the upgrade. It is refused silently, without a
  // toast.
  Archive().SetPlayerCash(1000000);
  Tap(C("btn_Upgrade"));
  EXPECT_EQ(Archive().GetPlayerCash(), 1000000);
  EXPECT_EQ(Archive().GetWeaponUpgradeLevel("AK47"), 5);
  EXPECT_EQ(LastToast(), "");
}

TEST_F(WeaponScreenTest, AnUpgradeShortOfCashOrDuringTheEffectChangesNothing) {
  Own("AK47");
  const WeaponDataAttributes a = UIWeaponData::Instance().GetWeaponAttributeDicIndex("AK47");
  // One below the price of level 1: with 4000 in the table, that is 3999.
  Archive().SetPlayerCash(a.weaponUpgradePriceList[1] - 1);
  Open("AK47");
  Tap(C("btn_Upgrade"));
  EXPECT_EQ(Archive().GetWeaponUpgradeLevel("AK47"), 0);
  EXPECT_EQ(LastToast(), "Insufficient cash!!");
  Archive().SetPlayerCash(1000000);
  // The refused attempt above must not have started the effect, or this tap would be ignored as
  // well.
  Tap(C("btn_Upgrade"));
  Tap(C("btn_Upgrade"));  // inside the effect's second: ignored
  EXPECT_EQ(Archive().GetWeaponUpgradeLevel("AK47"), 1);
  // One price is taken for two quick taps: 1000000 - 4000 leaves 996000.
  EXPECT_EQ(Archive().GetPlayerCash(), 1000000 - a.weaponUpgradePriceList[1]);
}

TEST_F(WeaponScreenTest, AMagazineCostsTwiceItsRoundsInCash) {
  // A magazine of 30 rounds costs 60. With 60 cash it is bought and the stored rounds go from 90
  // to 120; with 59 it isn't. A weapon not owned is refused although the cash would do, with its
  // own message.
  struct Case {
    bool owned;
    int cash;
    const char* toast;
  } cases[] = {{true, 60, ""}, {true, 59, "Insufficient cash!!"}, {false, 60, "Please buy this weapon first"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cash) + (c.owned ? " owned" : " not owned"));
    LoadMenu();
    WeaponItem& ak = Weapon("AK47");
    ak.owned = c.owned;
    // Both the price and the number of rounds added come from the capacity, so it is fixed here
    // rather than taken from the shipped value.
    ak.type->capacity = 30;
    Archive().SetWeaponBulletCount("AK47", 90);
    Archive().SetPlayerCash(c.cash);
    Open("AK47");
    EXPECT_EQ(T("tx_BulletCure"), "60");
    // Clip size before the slash, stored rounds behind it. A purchase changes only the second
    // number.
    EXPECT_EQ(T("tx_BulletCount"), "30/90");
    Tap(C("btn_AddBullet"));
    // An empty toast marks the case in which the purchase succeeds.
    const bool bought = c.toast[0] == '\0';
    EXPECT_EQ(Archive().GetPlayerCash(), bought ? 0 : c.cash);
    EXPECT_EQ(Archive().GetWeaponBulletCount("AK47"), bought ? 120 : 90);
    EXPECT_EQ(T("tx_BulletCount"), bought ? "30/120" : "30/90");
    EXPECT_EQ(LastToast(), c.toast);
    UIWeapon::Instance->OnCloseClick();
    Step(130);
  }
}

TEST_F(WeaponScreenTest, EquippingFillsASlotOnceAndSavesIt) {
  Own("AK47");
  Open("AK47");
  // Held by reference, so the later comparisons see each change the screen makes to the slots.
  auto& slots = UIBattleData::Instance().equipmentWeaponNameList;
  // Every later expectation builds on these two weapons, so another starting state ends the test.
  ASSERT_EQ(slots, (std::vector<std::string>{"Desert", "MP5K"}));
  Tap(C("btn_Equip"));
  EXPECT_TRUE(V("EquipTanChuang"));
  EXPECT_EQ(T("tx_LeftWeaponName"), "Desert");
  EXPECT_EQ(T("tx_RightWeaponName"), "MP5K");
  Tap(C("btn_LeftEquipWeapon"));
  EXPECT_EQ(slots, (std::vector<std::string>{"AK47", "MP5K"}));
  // The left slot is index 0 in the archive, the right one index 1. The choice is saved at once,
  // before the panel is closed.
  EXPECT_EQ(Archive().GetEquipmentWeapons(0), "AK47");
  EXPECT_EQ(T("tx_LeftWeaponName"), "AK47");
  auto& cards = UIWeapon::Instance->weaponItemList;
  EXPECT_FALSE(cards[0]->img_BiaoJi->activeSelf());  // Desert left its slot
  EXPECT_TRUE(cards[4]->img_BiaoJi->activeSelf());
  // Already in a slot: the other slot keeps its weapon.
  Tap(C("btn_RightEquipWeapon"));
  EXPECT_EQ(slots, (std::vector<std::string>{"AK47", "MP5K"}));
  EXPECT_EQ(Archive().GetEquipmentWeapons(1), "MP5K");
  Tap(C("btn_TureEquipWeapon"));
  EXPECT_FALSE(V("EquipTanChuang"));
  // The weapon is selected again before the badge is checked; it then stands in place of the equip
  // button.
  UIWeapon::Instance->UpdateWeaponUI(Weapon("AK47").weaponIndex);
  EXPECT_TRUE(V("trans_OverEquip"));
  EXPECT_FALSE(V("btn_Equip"));
}

TEST_F(WeaponScreenTest, TheSkinButtonSaysItIsNotOpenInEveryLanguage) {
  struct Case {
    GameLanguage language;
    const char* text;
  } cases[] = {{GameLanguage::English, "Not yet open!!"},
               {GameLanguage::ChineseSimplified, "暂未开放"},
               {GameLanguage::ChineseTraditional, "暫未開放"},
               {GameLanguage::Japanese, "まだ開いていません"},
               {GameLanguage::Portuguese, "Ainda não aberto"}};
  // Opened once for all languages, so the message must be chosen when the button is tapped, not
  // when the screen is built.
  Open("Desert");
  for (const Case& c : cases) {
    language = c.language;
    Tap(C("btn_PiFu"));
    // No time passes between the taps, so an older toast may still be there; the newest one has to
    // be read.
    EXPECT_EQ(LastToast(), c.text);
  }
}

TEST_F(WeaponScreenTest, TheModelTurnsOnItsOwnStageAndFollowsADrag) {
  Open("AK47");
  RotateModel* viewer = UIWeapon::Instance->rotateModel;
  ASSERT_NE(viewer, nullptr);
  GameObject* stage = viewer->_targetTransParent;
  ASSERT_NE(stage, nullptr);
  // The stage stands 3000 units along x from the world's origin.
  EXPECT_EQ(stage->transform()->position(), Vector3(3000, 0, 0));
  ASSERT_NE(viewer->_targetCamera, nullptr);
  EXPECT_EQ(viewer->_targetCamera->gameObject()->name, "Camera_UIWeapon");
  ASSERT_NE(viewer->_cameraRenderTexture, nullptr);
  // The path of the picture: the stage's camera draws into the render texture and the raw image
  // shows that same texture. If either end held another one, the model wouldn't appear.
  EXPECT_EQ(viewer->_targetCamera->targetTexture, viewer->_cameraRenderTexture);
  EXPECT_EQ(viewer->_targetShowRawImg->texture(), viewer->_cameraRenderTexture);
  // The pointer is kept to show later that the same object is reused.
  GameObject* ak = Shown();
  ASSERT_NE(ak, nullptr);
  EXPECT_EQ(ak->name, "AK47");
  EXPECT_EQ(ak->transform()->parent(), stage->transform());

  // 10 degrees a second about the up axis.
  Quaternion before = ak->transform()->rotation();
  // Sixty steps make one second, so 10 degrees are expected, with half a degree of tolerance. The
  // angle between two rotations has no sign, so the direction is left to the drag checks.
  Step(60);
  float turned = Quat::Angle(before, ak->transform()->rotation());
  EXPECT_NEAR(turned, 10.0f, 0.5f);

  // Dragged to the right it keeps spinning backwards, to the left forwards.
  GameObject* picture = C("RawImage_UIWeapon");
  // Presses at the picture's centre, moves six times by dx and lifts at the last point, so the
  // release adds no movement. A step after each event lets the viewer handle them one by one.
  auto drag = [&](float dx) {
    engine::ui::UISystem::Get().Refresh();
    Vector2 p = engine::ui::RectTransform::Of(picture->transform())->screenCenter();
    auto& input = engine->Service<engine::InputState>();
    input.FingerEvent(4, p, TouchPhase::Began);
    Step();
    for (int i = 1; i <= 6; ++i) {
      input.FingerEvent(4, p + Vector2(dx * i, 0), TouchPhase::Moved);
      Step();
      // The model's own turning must pause for as long as the finger drags it.
      EXPECT_FALSE(viewer->_isCanSelfRotate);
    }
    input.FingerEvent(4, p + Vector2(dx * 6, 0), TouchPhase::Ended);
    Step();
  };
  drag(20);
  EXPECT_TRUE(viewer->_isCanSelfRotate);
  // The drag decides only the sign: 20 to the right gives -10, 20 to the left gives 10, and the
  // speed itself stays the same.
  EXPECT_FLOAT_EQ(viewer->_selfRotateSpeed, -10.0f);
  drag(-20);
  EXPECT_FLOAT_EQ(viewer->_selfRotateSpeed, 10.0f);

  // Another weapon replaces it on the stage; coming back reuses the model built before.
  Tap(UIWeapon::Instance->weaponItemList[1]->gameObject());
  ASSERT_NE(UIWeapon::Instance, nullptr);
  EXPECT_EQ(Shown()->name, "MP5K");
  // The replaced model is switched off and kept, which is what makes the reuse below possible.
  EXPECT_FALSE(ak->activeSelf());
  Tap(UIWeapon::Instance->weaponItemList[4]->gameObject());
  EXPECT_EQ(Shown(), ak);
  // Two weapons were shown, so two models are held; going back to the first must not add a third.
  EXPECT_EQ(viewer->_targetDictionary.size(), 2u);

  // Closing destroys the screen and its stage; the next opening builds both anew.
  Tap(C("btn_Close"));
  // The screen and its stage are looked for only after a step, which gives the destruction time to
  // take effect.
  Step();
  EXPECT_EQ(UIWeapon::Instance, nullptr);
  EXPECT_EQ(engine->world().Find("3DModelCalmera"), nullptr);
  EXPECT_TRUE(UIMainController::Instance->windowStack.empty());
  Open("M4A1");
  EXPECT_EQ(Shown()->name, "M4A1");
  // A viewer left over from the closed screen would make this two.
  EXPECT_EQ(engine->world().FindObjectsOfType<RotateModel>().size(), 1u);
}

TEST_F(WeaponScreenTest, TheBackKeyClosesIt) {
  Open("MP5K");
  auto& input = engine->Service<engine::InputState>();
  // Press and release fall in separate steps, so the screen sees the key go down, and the key
  // isn't left held at the end.
  input.KeyEvent(KeyCode::Escape, true);
  Step();
  input.KeyEvent(KeyCode::Escape, false);
  Step();
  EXPECT_EQ(UIWeapon::Instance, nullptr);
}

}  // namespace
}  // namespace game::menus_test
