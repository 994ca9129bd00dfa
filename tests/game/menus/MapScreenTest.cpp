// The map screen on the real boot: the level grid, the labels, the carousel, the weapon choice
// panel, and play, which loads the level behind the loading window.
#include "BootedMenusFixture.h"
#include "game/core/GameConst.h"
#include "game/core/UIBattleData.h"
#include "game/menus/MapChooseContent.h"
#include "game/menus/MapLevelToggle.h"
#include "game/menus/UIMap.h"
#include "game/menus/UIShop.h"
#include "game/menus/UIWeapon.h"
#include "game/menus/WeaponChooseInGame.h"
#include "game/menus/WeaponChooseItemInGame.h"
#include "game/mission/GameManager.h"
#include "game/persistence/UIMapData.h"
#include "game/weapons/WeaponManager.h"

namespace menus_test {
namespace {

using namespace game;

// Boots the real menu, opens a map card from the main screen and compares what the map window
// shows with the save and the map and battle data behind it. A save is seeded in the callback
// given to BootMenu, the window is opened with OpenMap, and only then are labels, toggles and
// carousel cards read, since helpers such as GridY go through UIMap::Instance. Presses are either
// real taps or direct calls on a control, and the results are read from UIMapData, UIBattleData
// and ArchiveData as well as from the screen. The weighted pick is a static function and is tested
// without booting.
const char* kMapButtons[] = {"btn_MapOne", "btn_MapTwo", "btn_MapThree", "btn_MapFour"};

class MapScreenTest : public MenusTest {
 protected:
  /// From the main screen, the map's card, as a player opens it.
  UIMap* OpenMap(int map) {
    // The index goes straight into kMapButtons, so it must be 0 to 3.
    Tap(kMapButtons[map]);
    // A failed EXPECT does not stop the test, so the returned instance can still be null.
    EXPECT_EQ(Top(), UIType::UIMap);
    return UIMap::Instance;
  }
  // Needs an open map window, because it reads through UIMap::Instance. The value is the grid's
  // scroll offset: 0 when nothing has scrolled, 350 once the sixth level is selected.
  static float GridY() {
    return engine::ui::RectTransform::Of(UIMap::Instance->mapLevelGrid.get())->anchoredPosition().y;
  }
  // Counts the stars whose image is the very same sprite object as huang_Sprite, a pointer
  // comparison and not one by name. Every child under Stars must carry an Image, since the
  // component is used without a null check.
  static int EarnedStars(MapLevelToggle* level) {
    int earned = 0;
    for (int k = 0; k < level->Stars->childCount(); ++k)
      if (level->Stars->GetChild(k)->gameObject()->GetComponent<engine::ui::Image>()->sprite() ==
          level->huang_Sprite.ptr)
        ++earned;
    return earned;
  }
};

// Nothing is seeded, so index 0 is the selected level and indices 1 to 11 must be neither
// interactable nor showing stars.
TEST_F(MapScreenTest, AFreshMapSelectsItsFirstLevelAndLocksTheRest) {
  BootMenu();
  UIMap* map = OpenMap(0);
  ASSERT_NE(map, nullptr);
  // This has to be an ASSERT: the loop below indexes up to 11 and would read past the end of a
  // shorter list.
  ASSERT_EQ(map->_mapLevelList.size(), 12u);
  EXPECT_EQ(UIMapData::Instance().currentMapLevel, 0);
  EXPECT_TRUE(map->_mapLevelList[0]->_mapToggle->isOn());
  // In the values checked here the goal is the level index plus 3: index 0 gives 3, index 2 gives
  // 5 and index 5 gives 8.
  EXPECT_EQ(TextOf("tx_ShowHeadshots"), "Headshots x 3");
  for (size_t i = 1; i < 12; ++i) {
    MapLevelToggle* level = map->_mapLevelList[i];
    EXPECT_FALSE(level->_mapToggle->interactable()) << i;
    EXPECT_TRUE(level->img_Lock->activeSelf()) << i;
    EXPECT_FALSE(level->Stars->gameObject()->activeSelf()) << i;
  }
  // Labels count from one while the list counts from zero, so index 2 on the first map reads
  // "1-3".
  EXPECT_EQ(map->_mapLevelList[2]->Text_Level->displayedText(), "1-3");
  EXPECT_FLOAT_EQ(GridY(), 0.0f) << "nothing passed, nothing scrolled";
  EXPECT_EQ(TextOf("tx_GuanKa"), "0");
  // The total fits twelve levels at three stars each, 12 x 3 = 36.
  EXPECT_EQ(TextOf("tx_GuanKaCount"), "/36");

  // A locked level cannot be chosen.
  TapObject(map->_mapLevelList[4]->gameObject());
  EXPECT_EQ(UIMapData::Instance().currentMapLevel, 0);
}

TEST_F(MapScreenTest, AReachedLevelFiveShowsTheStarsSelectsLevelSixAndScrollsTheGrid) {
  BootMenu([] {
    // The stored number is the index of the level to play next: with 5, indices 0 to 4 count as
    // passed and index 5 gets selected.
    ArchiveData::Instance().SetMapLevel("ChooseMapBtn1", 5);
    // One digit per level, twelve in all. The fourth level is passed with 0 stars, which shows
    // that a level without stars still displays its star row and stays selectable.
    ArchiveData::Instance().SetMapLevelStar("ChooseMapBtn1", std::string_view("321010000000"));
  });
  UIMap* map = OpenMap(0);
  ASSERT_EQ(map->_mapLevelList.size(), 12u);
  const int stars[] = {3, 2, 1, 0, 1};
  for (size_t i = 0; i < 5; ++i) {
    MapLevelToggle* level = map->_mapLevelList[i];
    EXPECT_TRUE(level->Stars->gameObject()->activeSelf()) << i;
    EXPECT_EQ(EarnedStars(level), stars[i]) << i;
    EXPECT_TRUE(level->_mapToggle->interactable()) << i;
    EXPECT_FALSE(level->Image_Selected->activeSelf()) << i;
  }
  EXPECT_TRUE(map->_mapLevelList[5]->_mapToggle->isOn());
  EXPECT_EQ(UIMapData::Instance().currentMapLevel, 5);
  EXPECT_EQ(TextOf("tx_ShowHeadshots"), "Headshots x 8");
  EXPECT_FLOAT_EQ(GridY(), 350.0f);
  // The sum of the stored digits: 3 + 2 + 1 + 0 + 1 = 7.
  EXPECT_EQ(TextOf("tx_GuanKa"), "7");
  EXPECT_EQ(TextOf("tx_GuanKaCount"), "/36");

  // Choosing a passed level moves the selection and the head-shot goal with it.
  map->_mapLevelList[2]->_mapToggle->SetIsOn(true);
  EXPECT_EQ(UIMapData::Instance().currentMapLevel, 2);
  EXPECT_EQ(TextOf("tx_ShowHeadshots"), "Headshots x 5");
  // Nothing switched index 5 off directly; turning index 2 on did it, so one level is selected at
  // a time.
  EXPECT_FALSE(map->_mapLevelList[5]->_mapToggle->isOn());
}

TEST_F(MapScreenTest, EachMapHasItsChapterAndReward) {
  BootMenu([] {
    // The cards of maps two to four must be unlocked in the save before they can open. The first
    // map needs no entry, as the tests that open it on a fresh save show.
    for (const char* name : {"ChooseMapBtn2", "ChooseMapBtn3", "ChooseMapBtn4"})
      ArchiveData::Instance().SetIsUnLockedNum(name, 1);
  });
  struct Case {
    const char* chapter;
    const char* cash;
    const char* gold;
  } cases[] = {
      {"第 1 章", "2,000", "2"}, {"第 2 章", "3,000", "3"}, {"第 3 章", "4,000", "4"}, {"第 4 章", "5,000", "5"}};
  for (int map = 0; map < 4; ++map) {
    UIMap* window = OpenMap(map);
    ASSERT_NE(window, nullptr) << map;
    // term() is the text key, which stays Chinese whatever the language, while displayedText()
    // below is its English translation. Both are checked so that a wrong key and a missing
    // translation can be told apart.
    EXPECT_EQ(Get<engine::ui::Text>("tx_ZhangJie")->term(), cases[map].chapter) << map;
    EXPECT_EQ(TextOf("tx_CashCount"), cases[map].cash) << map;
    EXPECT_EQ(TextOf("tx_GoldCount"), cases[map].gold) << map;
    EXPECT_EQ(Get<engine::ui::Text>("tx_ZhangJie")->displayedText(), "Chapter " + std::to_string(map + 1));
    // Each window is closed before the next pass, because OpenMap taps a card on the main screen
    // underneath.
    Tap("btn_Close");
    // UnKnown is what Top gives when no window is open.
    EXPECT_EQ(Top(), UIType::UnKnown) << map;
  }
  // One more frame runs before the lookup, so that a destroy still queued by the last close has
  // taken effect.
  driver->Step();
  EXPECT_EQ(engine::GameObject::Find("UIMapPanel"), nullptr) << "a closed map screen leaves nothing behind";
}

TEST_F(MapScreenTest, TheHeadShotCaptionIsInTheGameLanguage) {
  struct Case {
    GameLanguage language;
    const char* caption;
  } cases[] = {{GameLanguage::English, "Headshots x "},
               {GameLanguage::ChineseSimplified, "爆头数 x "},
               {GameLanguage::ChineseTraditional, "爆頭數 x "},
               {GameLanguage::Japanese, "ヘッドショット x "},
               {GameLanguage::Portuguese, "Headshots x "}};
  // The static function covers all five cases without a boot; Portuguese uses the English wording.
  for (const Case& c : cases) EXPECT_EQ(UIMap::HeadshotCaption(c.language), c.caption);

  // Booting again inside the loop checks that the configured language reaches the label, and not
  // just the function.
  for (const char* language : {"Japanese", "Portuguese"}) {
    BootMenu({}, {.language = language});
    OpenMap(0);
    // `language` is a const char*, so one side is wrapped in std::string to compare the text
    // instead of two addresses. The 3 is the goal of the first level on a fresh save.
    EXPECT_EQ(TextOf("tx_ShowHeadshots"),
              std::string(language == std::string("Japanese") ? "ヘッドショット x " : "Headshots x ") + "3");
  }
}

TEST_F(MapScreenTest, TwoQuickPressesOfTheArrowChangeTheMapTwiceAndSlideOnce) {
  BootMenu();
  UIMap* map = OpenMap(0);
  MapChooseContent* carousel = MapChooseContent::Instance;
  ASSERT_NE(carousel, nullptr);
  // The cards open on the current map and its neighbours, each with its own name.
  auto cardName = [&](size_t k) {
    // Compares the key and not the translated name, so the expectation does not depend on the
    // language.
    return carousel->m_MapGoList[k]->FindDeep("Text_MapName")->gameObject()->GetComponent<engine::ui::Text>()->term();
  };
  // List positions run left, centre, right. For map 0 the neighbours are maps 3 and 1, the same
  // triple that GetInts(0) gives below.
  EXPECT_EQ(cardName(0), "Biochemical Institute");
  EXPECT_EQ(cardName(1), "Abandoned Town");
  EXPECT_EQ(cardName(2), "Military Area");
  // The card itself is remembered, to prove after the slide that it was moved round and not
  // replaced by another.
  Transform* right = carousel->m_MapGoList[2].get();
  map->LeftClick();
  EXPECT_TRUE(carousel->isActive);
  // The second press must land while the first slide is still running; 0.1 s leaves isActive set.
  driver->RunFor(0.1f);
  map->LeftClick();
  // Two steps from 0 round a ring of four maps end on 2, although only one slide is drawn.
  EXPECT_EQ(UIMapData::Instance().currentMap, 2);
  EXPECT_EQ(UIMapData::Instance().currentMapName, "ChooseMapBtn1") << "only the map index moves";
  driver->RunFor(0.3f);
  EXPECT_FALSE(carousel->isActive);
  // One slide: the old right card went round to the left and everything moved one place right.
  EXPECT_EQ(carousel->m_MapGoList[0].get(), right);
  // The cards sit one width of 1920 apart at -1920 + 1920 * k, which gives -1920, 0 and 1920. The
  // 0.5 allows for rounding at the end of the slide.
  EXPECT_NEAR(carousel->m_MapGoList[0]->localPosition().x, -1920.0f + 1920.0f * 0, 0.5f);
  EXPECT_NEAR(carousel->m_MapGoList[1]->localPosition().x, 0.0f, 0.5f);
  EXPECT_NEAR(carousel->m_MapGoList[2]->localPosition().x, 1920.0f, 0.5f);

  // Neighbours wrap round the four maps: before 0 comes 3, and after 3 comes 0.
  const std::array<int, 3> around0 = MapChooseContent::GetInts(0), around3 = MapChooseContent::GetInts(3);
  EXPECT_EQ(around0, (std::array<int, 3>{3, 0, 1}));
  EXPECT_EQ(around3, (std::array<int, 3>{2, 3, 0}));
}

TEST(FeaturedGameTest, TheWeightedPickTakesTheFirstEntryWhoseRunningSumReachesTheDraw) {
  const std::vector<int32_t> weights{1, 1, 8};
  // The running sums are 1, 2 and 10, so draw 1 picks index 0, draw 2 picks index 1 and draws 3 to
  // 10 pick index 2.
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(UIMap::PickByWeight(weights, r), r == 1 ? 0 : r == 2 ? 1 : 2) << r;
  // Only the first eight entries are walked; a draw past them takes the first.
  const std::vector<int32_t> nine{1, 1, 1, 1, 1, 1, 1, 1, 5};
  // Eight ones reach 8 at index 7. A draw of 12 is within the full sum of 13 but above the 8 that
  // is walked, so it falls back to index 0. An empty list gives -1, which callers must not use as
  // an index.
  EXPECT_EQ(UIMap::PickByWeight(nine, 8), 7);
  EXPECT_EQ(UIMap::PickByWeight(nine, 12), 0);
  EXPECT_EQ(UIMap::PickByWeight({}, 1), -1);
}

TEST_F(MapScreenTest, TheWeaponChoicePanelEquipsAnOwnedGunInTheShownSlot) {
  // Three flags are set out of eleven, matching the three owned guns listed below.
  BootMenu([] { engine::PlayerPrefs::SetString(WeaponManager::kOwnedWeaponKey, "11100000000"); });
  UIMap* map = OpenMap(0);
  ASSERT_EQ(map->showWeaponIndex, 1) << "the slot of the equipped weapon with the greatest index";
  EXPECT_EQ(TextOf("tx_WeaponName"), "MP5K");

  Tap("btn_ChooseWeapon");
  // The pointer is kept for the whole test, which works because closing the panel deactivates it
  // and does not destroy it.
  WeaponChooseInGame* panel = WeaponChooseInGame::instance;
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
  // Collects names in child order, so the comparisons check the sorting too. Inactive children are
  // skipped.
  auto names = [](Transform* grid) {
    std::vector<std::string> out;
    for (Transform* child : grid->children())
      if (child->gameObject()->activeSelf())
        out.push_back(child->gameObject()->GetComponent<WeaponChooseItemInGame>()->weaponNameTxt->text());
    return out;
  };
  // The grenade is listed with the three owned guns, and these 4 rows plus the 7 unowned make up
  // the 11 weapons.
  EXPECT_EQ(names(panel->ownedWeaponContent.get()), (std::vector<std::string>{"Desert", "MP5K", "Python", "Grenade"}));
  EXPECT_EQ(names(panel->unownedWeaponContent.get()),
            (std::vector<std::string>{"Minigun", "M249", "AWM", "SCAR", "M4A1", "AK47", "P90"}))
      << "dearest first";

  // Returns null for an unknown name, and the uses below do not check for it, so the name must
  // match a row exactly.
  auto row = [&](const std::string& name) -> WeaponChooseItemInGame* {
    for (WeaponChooseItemInGame* r : panel->inGameWeaponItemList)
      if (r->weaponNameTxt->text() == name) return r;
    return nullptr;
  };
  EXPECT_EQ(row("AWM")->weaponNameTxt->color, row("AWM")->unOwnedColor);
  EXPECT_EQ(row("Python")->weaponNameTxt->color, Color::White());

  // An unowned weapon does nothing; the grenade is no gun; an equipped gun only closes the panel.
  row("AWM")->equipBtn->Press();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  row("Grenade")->equipBtn->Press();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // The grenade's press closed the panel, yet slot 1 still holds the gun it had.
  EXPECT_EQ(UIBattleData::Instance().equipmentWeaponNameList[1], "MP5K");

  Tap("btn_ChooseWeapon");
  row("Python")->equipBtn->Press();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // Equipping has to reach the saved slot, the battle data, the last used weapon and the label; if
  // one were missed, the screen and the next mission could disagree.
  EXPECT_EQ(ArchiveData::Instance().GetEquipmentWeapons(1), "Python");
  EXPECT_EQ(UIBattleData::Instance().equipmentWeaponNameList[1], "Python");
  EXPECT_EQ(ArchiveData::Instance().GetPlayerLastUsedWeaponName(), "Python");
  EXPECT_EQ(TextOf("tx_WeaponName"), "Python");

  // The next-weapon arrow shows the other slot; a press on the panel's own background closes it.
  Tap("btn_NextWeapon");
  EXPECT_EQ(map->showWeaponIndex, 0);
  EXPECT_EQ(TextOf("tx_WeaponName"), "Desert");
  EXPECT_EQ(map->img_BelowLeft->sprite(), map->baiSprite.ptr);
  Tap("btn_ChooseWeapon");
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  auto* rect = engine::ui::RectTransform::Of(panel->transform());
  // Five units in from the rectangle's corner, to hit the background and not a row. Press and
  // release use the same finger id with a frame between them, so that they count as one click.
  input().FingerEvent(5, {rect->screenRect().x + 5, rect->screenRect().y + 5}, engine::TouchPhase::Began);
  driver->Step();
  input().FingerEvent(5, {rect->screenRect().x + 5, rect->screenRect().y + 5}, engine::TouchPhase::Ended);
  driver->Step();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(MapScreenTest, TheAddButtonsOpenTheShopsEquipmentTabAndTheWeaponButtonTheShownWeapon) {
  BootMenu();
  UIMap* map = OpenMap(0);
  for (const char* add : {"btn_AddGrenade", "btn_AddCure"}) {
    SCOPED_TRACE(add);
    Tap(add);
    ASSERT_EQ(Top(), UIType::UIShop);
    ASSERT_NE(UIShop::Instance, nullptr);
    EXPECT_EQ(UIShop::Instance->shownTab, 2) << "grenades and medical kits";
    Tap("btn_Close");
    ASSERT_EQ(Top(), UIType::UIMap);
  }
  for (int slot : {0, 1}) {
    SCOPED_TRACE(slot);
    // There are two slots, so a single press of the arrow is enough to reach the other one.
    if (map->showWeaponIndex != slot) Tap("btn_NextWeapon");
    ASSERT_EQ(map->showWeaponIndex, slot);
    Tap("btn_ChangeWeapon");
    ASSERT_EQ(Top(), UIType::UIWeapon);
    ASSERT_NE(UIWeapon::Instance, nullptr);
    ASSERT_NE(UIWeapon::Instance->_weaponItem, nullptr);
    // The weapon screen must open on the gun of the shown slot, so both slots are tried.
    EXPECT_EQ(UIWeapon::Instance->_weaponItem->WeaponName(),
              UIBattleData::Instance().equipmentWeaponNameList[static_cast<size_t>(slot)]);
    UIMainController::Instance->Pop();
    driver->RunFor(0.3f);
    ASSERT_EQ(Top(), UIType::UIMap);
  }
}

TEST_F(MapScreenTest, AClosedMapOpensOnlyForAVideoWatchedToItsReward) {
  struct Case {
    kits::ads::FillMode ads;
    bool opens;
  } cases[] = {{kits::ads::FillMode::Fill, true},
               {kits::ads::FillMode::NoFill, false},
               {kits::ads::FillMode::Close, false},
               {kits::ads::FillMode::Fail, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kits::ads::FillModeName(c.ads));
    // The first case unlocks the map; without the wipe that unlock would carry over into the cases
    // that expect it closed.
    std::filesystem::remove_all(dataDir);  // a fresh install for each network
    BootMenu({}, {.ads = c.ads});
    driver->RunFor(1.5f);  // the network loads its first video
    UIMap* map = OpenMap(0);
    // The map screen of the second map, still closed: the video offer shows.
    auto& mapData = UIMapData::Instance();
    // Index and name are set together because they are separate state, and the name is what the
    // arrows leave unchanged. UpdateUI then redraws the window for this map.
    mapData.currentMap = 1;
    mapData.currentMapName = mapData.m_goNameList[1];
    map->UpdateUI();
    ASSERT_TRUE(Visible("btn_WatchUnlock"));
    // Read before the tap, so that the later check measures just what the video changed.
    const int32_t version = ArchiveData::Instance().GetLocalSavedVersion();
    Tap("btn_WatchUnlock");
    driver->RunFor(6.0f);  // past the reward time of a video watched to the end
    if (c.ads == kits::ads::FillMode::Fill) {
      ASSERT_TRUE(Script("click Button_CloseAd\nwait 0.5"));
    }
    driver->RunFor(0.5f);
    // Despite its name, CheckIsLocked returns true here when the map has been opened.
    EXPECT_EQ(GameConst::GetInstance().CheckIsLocked(1), c.opens);
    // An unlock raises the saved version by exactly one; a video that fails, is missing or is
    // closed early leaves it alone.
    EXPECT_EQ(ArchiveData::Instance().GetLocalSavedVersion(), version + (c.opens ? 1 : 0));
  }
}

TEST_F(MapScreenTest, PlayLoadsTheLevelSceneBehindTheLoadingWindow) {
  BootMenu();
  OpenMap(0);
  Tap("btn_Play");
  EXPECT_EQ(Top(), UIType::Loading);
  // Loading takes many frames, so the test runs until the scene is active, up to the limit of 600,
  // and stops there if it never is.
  ASSERT_TRUE(driver->RunUntil([] { return engine::SceneManager::GetActiveScene().name == "Scene12"; }, 600));
  driver->RunFor(0.5f);
  ASSERT_NE(mission::GameManager::Instance, nullptr);
  EXPECT_EQ(UIMapData::Instance().currentMapLevel, 0);
}

}  // namespace
}  // namespace menus_test
