// The main screen of scene Start, on the real boot: balances, map entries, path lines and marker,
// the panel, play and the back key.
#include "BootedMenusFixture.h"
#include "game/core/EventStringEnum.h"
#include "game/core/NumberText.h"
#include "game/core/UIBattleData.h"
#include "game/menus/BezierDemo.h"
#include "game/menus/QuitGame.h"
#include "game/menus/SelfProfile.h"
#include "game/menus/UILineRenderer.h"
#include "game/menus/UIMain.h"
#include "game/menus/UIShop.h"
#include "game/menus/UIWeapon.h"
#include "game/online/LeaderBoard.h"
#include "game/persistence/UIMapData.h"
#include "game/rewards/LuckDrawPlane.h"
#include "game/rewards/SignInPlane.h"
#include "game/weapons/WeaponItem.h"

namespace menus_test {
namespace {

using namespace game;

// Boots the real game to its main screen, drives it with taps, the back key and stepped time, and
// reads the result from labels, windows and singletons. The helpers here look below UIMain and
// find inactive objects too, so they work only after BootMenu; the fixture's own lookups also
// search the open windows. Fades, counts and path colours take time, so tests run the driver past
// them before checking. The number format test alone needs no boot.
engine::GameObject* ChildOf(const std::string& parent, const std::string& name) {
  engine::GameObject* p = Deep(UIMain::Instance->gameObject(), parent);
  return p ? Deep(p, name) : nullptr;
}

// Maps count from 0 in code and from 1 in object names, so map 0 is read from "Map1".
std::string MapLabel(int map) {
  auto* go = ChildOf("Map" + std::to_string(map + 1), "tx_MapZhang");
  return go ? go->GetComponent<engine::ui::Text>()->displayedText() : "<none>";
}

// Reads the lock's own flag, so the answer does not depend on whether its parents are active.
bool MapLocked(int map) { return ChildOf("Map" + std::to_string(map + 1), "img_Lock")->activeSelf(); }

// Path 0 is "xian1"; it is the one that opens along with the second map.
UILineRenderer* Path(int j) {
  return ChildOf("trans_Xian", "xian" + std::to_string(j + 1))->GetComponent<UILineRenderer>();
}

// FormatCount cuts instead of rounding: 12500 gives 12k and 1234567 gives 1,234k. The k starts at
// exactly 1000, and a negative value is printed plain, while GroupThousands groups it all the
// same.
TEST(NumberTextTest, BalancesGroupThousandsAndShowKAboveAThousand) {
  struct Case {
    int64_t value;
    const char* count;    // on a menu button
    const char* grouped;  // a cash amount
  } cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1k", "1,000"},
      {12500, "12k", "12,500"},
      {1234567, "1,234k", "1,234,567"},
      {2000000000, "2,000,000k", "2,000,000,000"},
      {-1500, "-1500", "-1,500"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCount(c.value), c.count) << c.value;
    EXPECT_EQ(GroupThousands(c.value), c.grouped) << c.value;
  }
}

TEST_F(MenusTest, TheFirstStartShowsOneOpenMapTheBalancesAndNoOpenPath) {
  BootMenu();
  ASSERT_NE(UIMain::Instance, nullptr);
  driver->RunFor(1.0f);  // both counts end; the paths are coloured after 0.8 s
  EXPECT_EQ(TextOf("tx_MoneyCount"), "1k");
  EXPECT_EQ(TextOf("tx_GoldCount"), "10");
  EXPECT_EQ(MapLabel(0), "1/12");
  EXPECT_FALSE(MapLocked(0));
  for (int map = 1; map < 4; ++map) {
    EXPECT_EQ(MapLabel(map), "0/12") << map;
    EXPECT_TRUE(MapLocked(map)) << map;
  }
  // The term is the lookup key and stays Chinese; the displayed text is its translation.
  EXPECT_EQ(Get<engine::ui::Text>("tx_PlayZhang")->term(), "第一章");
  EXPECT_EQ(Get<engine::ui::Text>("tx_PlayZhang")->displayedText(), "Chapter 1");
  EXPECT_FALSE(Visible("img_Xian")) << "no open path: the marker is hidden";
  EXPECT_TRUE(UIMain::Instance->xianList.empty());
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(Path(j)->startColor, UIMain::kClosedPathColor) << j;
    EXPECT_EQ(Path(j)->sprite(), UIMain::Instance->xianMaterialList[1].ptr) << j;
    // A closed path is still drawn with its full set of points. Only its colour and sprite set it
    // apart from an open one.
    EXPECT_EQ(Path(j)->positionCount(), BezierDemo::kSegmentCount) << j;
  }
  ASSERT_NE(AudioManager::instance, nullptr);
  EXPECT_TRUE(AudioManager::instance->musicAudioSource->isPlaying()) << "the menu music plays";
}

TEST_F(MenusTest, WithTwoOpenMapsTheMarkerRunsTheFirstPathAndPlayOpensTheSecondMap) {
  // The stores are written after launch but before scene Start is reached, so the main screen
  // comes up with the second map already open.
  BootMenu([] {
    ArchiveData::Instance().SetIsUnLockedNum("ChooseMapBtn2", 1);
    ArchiveData::Instance().SetMapLevel("ChooseMapBtn2", 2);
  });
  driver->RunFor(0.9f);
  // Stored levels count from 0, so level 2 shows as the third of twelve.
  EXPECT_EQ(MapLabel(1), "3/12");
  EXPECT_EQ(Get<engine::ui::Text>("tx_PlayZhang")->term(), "第二章");
  EXPECT_EQ(Path(0)->startColor, UIMain::kOpenPathColor);
  EXPECT_EQ(Path(0)->sprite(), UIMain::Instance->xianMaterialList[0].ptr);
  EXPECT_EQ(Path(1)->startColor, UIMain::kClosedPathColor);
  ASSERT_EQ(UIMain::Instance->xianList.size(), 30u) << "the route is the open path's 30 points";
  EXPECT_TRUE(Visible("img_Xian"));

  // Ten points a second, along the route, each step facing the next point.
  const int before = UIMain::Instance->_index;
  driver->RunFor(1.0f);
  // Thirty points make 29 steps, and the index wraps at 29. Adding 29 keeps the difference
  // positive after a wrap: from 25 to 6 is (6 - 25 + 29) % 29 = 10.
  EXPECT_EQ((UIMain::Instance->_index - before + 29) % 29, 10);
  Transform* marker = UIMain::Instance->img_Xian->transform();
  // _index already names the next point, so this steps back by one with wrap-around: 6 gives 5,
  // and 0 gives 28.
  const int at = (UIMain::Instance->_index + 28) % 29;  // the point it was put on last
  const Vector3 p = UIMain::Instance->xianList[static_cast<size_t>(at)];
  EXPECT_NEAR(marker->localPosition().x, p.x, 0.01f);
  EXPECT_NEAR(marker->localPosition().y, p.y, 0.01f);

  // No map was picked first, so Play takes the furthest open one, index 1, whose stored name ends
  // in 2.
  Tap("btn_Play");
  EXPECT_EQ(Top(), UIType::UIMap);
  EXPECT_EQ(UIMapData::Instance().currentMap, 1);
  EXPECT_EQ(UIMapData::Instance().currentMapName, "ChooseMapBtn2");
  EXPECT_EQ(ArchiveData::Instance().GetChooseMapName(), "ChooseMapBtn2");
}

TEST_F(MenusTest, CashCountsInFiftyFramesBothWaysAndGoldJumps) {
  BootMenu();
  driver->RunFor(1.0f);
  auto& archive = ArchiveData::Instance();
  ASSERT_EQ(archive.GetPlayerCash(), 1000);
  // Keeps the text shown at the call and then each change of it. Sixty frames leave room for any
  // step beyond the expected fifty to show up.
  auto record = [&] {
    std::vector<std::string> shown{TextOf("tx_MoneyCount")};
    for (int frame = 0; frame < 60; ++frame) {
      driver->Step();
      if (TextOf("tx_MoneyCount") != shown.back()) shown.push_back(TextOf("tx_MoneyCount"));
    }
    return shown;
  };
  // The amount is subtracted, so a negative one adds: 1000 becomes 251000.
  archive.UsePlayerCash(-250000, true);
  std::vector<std::string> up = record();
  ASSERT_EQ(up.size(), 50u);
  // Each of the 50 steps adds 250000 / 50 = 5000, from 6k up to 251k. The 6k is recorded before
  // any frame is stepped, so the first step happens within the call itself.
  for (int n = 1; n <= 50; ++n) EXPECT_EQ(up[static_cast<size_t>(n - 1)], std::to_string(1 + 5 * n) + "k") << n;

  archive.UsePlayerCash(250000, true);
  std::vector<std::string> down = record();
  ASSERT_EQ(down.size(), 50u);
  EXPECT_EQ(down.front(), "246k");
  EXPECT_EQ(down.back(), "1k");

  const int oldGold = archive.GetPlayerGold();
  archive.SetPlayerGold(1234);
  // The event carries the old amount, so the 1k on the label must come from the archive. The new
  // gold therefore has to be stored before the event is sent.
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnGoldNumChanged, oldGold);
  EXPECT_EQ(TextOf("tx_GoldCount"), "1k") << "gold takes its new value at once";
}

TEST_F(MenusTest, BackOnTheMainScreenAsksToQuitAndWithAWindowOpenOnlyClosesIt) {
  // Without a banner the prompt sits in the middle.
  BootMenu({}, {.ads = kits::ads::FillMode::NoFill});
  PressBack();
  // The quit prompt is a popup and is tracked apart from the ordinary windows, hence TopPopup and
  // not Top.
  ASSERT_EQ(TopPopup(), UIType::QuitGame);
  EXPECT_TRUE(Visible("Image_MiddleContent")) << "no banner: the middle layout";
  EXPECT_FALSE(Visible("Image_DownContent"));
  Tap("Button_ContinuePlay");
  EXPECT_EQ(TopPopup(), UIType::UnKnown);

  // With a banner held the prompt moves down under it, and staying takes the banner away again.
  std::filesystem::remove_all(dataDir);
  // With the stored data removed, this second boot is a first start again, now with the default
  // ads.
  BootMenu();
  auto& network = kits::ads::AdNetwork::Instance();
  ASSERT_TRUE(network.bannerLoaded()) << "the boot asks for a banner";
  PressBack();
  ASSERT_EQ(TopPopup(), UIType::QuitGame);
  EXPECT_TRUE(Visible("Image_DownContent"));
  EXPECT_FALSE(Visible("Image_MiddleContent"));
  // The banner follows the prompt with a frame's delay, both when it appears and when it goes, so
  // a step precedes each check.
  driver->Step();
  EXPECT_TRUE(network.bannerShown());
  Tap("Button_DownContinuePlay");
  EXPECT_EQ(TopPopup(), UIType::UnKnown);
  driver->Step();
  EXPECT_FALSE(network.bannerShown());
  driver->RunFor(1.0f);  // past the quit double-press window

  Tap("btn_ZhanKai");
  // Gives the panel time to fade in before one of its buttons is tapped.
  driver->RunFor(0.6f);
  Tap("btn_Setting");
  ASSERT_EQ(Top(), UIType::Setting);
  PressBack();
  EXPECT_EQ(Top(), UIType::UnKnown) << "the settings closed themselves";
  EXPECT_EQ(TopPopup(), UIType::UnKnown) << "and no quit prompt came up";
  EXPECT_FALSE(Application::isQuitRequested());
}

TEST_F(MenusTest, ThePanelFadesInAndPlayClosesItWithAFadeBeforeTheMapOpens) {
  BootMenu();
  driver->RunFor(2.1f);  // past the second map refresh, which hides the panel
  auto* panel = UIMain::Instance->cg_ZhangKaiTanChuang.get();
  ASSERT_NE(panel, nullptr);
  Tap("btn_ZhanKai");
  EXPECT_TRUE(UIMain::Instance->isZhanKai);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  // A third of the way through the 0.6 s waited in total. The wide bounds only ask for a fade in
  // progress, not for a certain curve.
  driver->RunFor(0.2f);
  EXPECT_GT(panel->alpha(), 0.1f);
  EXPECT_LT(panel->alpha(), 0.9f);
  driver->RunFor(0.4f);
  EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);

  Tap("btn_Play");
  EXPECT_EQ(Top(), UIType::UIMap);
  // The flag drops at once, but the object stays active until the fade ends. To learn whether the
  // panel is open, read isZhanKai and not activeSelf.
  EXPECT_FALSE(UIMain::Instance->isZhanKai);
  EXPECT_TRUE(panel->gameObject()->activeSelf()) << "still fading out";
  driver->RunFor(0.6f);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(MenusTest, EveryButtonOpensItsWindowReadyToUse) {
  BootMenu();
  driver->RunFor(2.1f);  // past the second map refresh, which hides the panel
  // The last tap in a row is the one that must open the window, and it names the case in a
  // failure. Profile and shop appear twice because two buttons lead to each.
  struct Case {
    std::vector<const char*> taps;  // the panel button first opens the panel
    UIType window;
  } cases[] = {
      {{"Button_SelfInfo"}, UIType::SelfProfile},
      {{"btn_Add"}, UIType::UIShop},
      {{"btn_Weapon"}, UIType::UIWeapon},
      {{"btn_LuckDraw"}, UIType::LuckDrawPlane},
      {{"btn_ZhanKai", "btn_Profile"}, UIType::SelfProfile},
      {{"btn_ZhanKai", "btn_Shop"}, UIType::UIShop},
      {{"btn_ZhanKai", "btn_Rank"}, UIType::LeaderBoard},
      {{"btn_ZhanKai", "btn_Setting"}, UIType::Setting},
      {{"btn_ZhanKai", "btn_SignIn"}, UIType::SignInPlane},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taps.back());
    for (const char* name : c.taps) {
      Tap(name);
      driver->RunFor(0.6f);
    }
    ASSERT_EQ(Top(), c.window);
    EXPECT_FALSE(UIMain::Instance->isZhanKai) << "the panel closes behind the window";
    switch (c.window) {
      case UIType::UIWeapon: {
        // The weapon screen opens on the second equipped weapon.
        ASSERT_NE(UIWeapon::Instance, nullptr);
        ASSERT_NE(UIWeapon::Instance->_weaponItem, nullptr);
        EXPECT_EQ(UIWeapon::Instance->_weaponItem->WeaponName(), UIBattleData::Instance().equipmentWeaponNameList[1]);
        break;
      }
      case UIType::UIShop:
        ASSERT_NE(UIShop::Instance, nullptr);
        EXPECT_EQ(UIShop::Instance->shownTab, 0);
        break;
      case UIType::SelfProfile:
        ASSERT_NE(SelfProfile::instance, nullptr);
        // Despite its name, the label shows gold and not cash; after a first start these are 10
        // and 1000.
        EXPECT_EQ(TextOf("Text_SelfCoinNum"), std::to_string(ArchiveData::Instance().GetPlayerGold()));
        break;
      default: break;
    }
    UIMainController::Instance->Pop();
    driver->RunFor(0.5f);
    // Stops the loop if the window stays open. Controls are searched from the topmost window down,
    // so the next case could tap the wrong one.
    ASSERT_EQ(Top(), UIType::UnKnown);
  }
}

}  // namespace
}  // namespace menus_test
