// The luck draw on the shipped window, through the real start: the weighted pick, paying for a
// spin and getting the prize before the wheel moves, the wheel's run to the prize with the window
// locked, the reward panel, and the free spin of each date.
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/weapons/WeaponManager.h"
#include "kits/ads/AdNetwork.h"

namespace rewards_test {
namespace {

using namespace game;

// Checks the two prize wheels from the weighted pick up to the reward panel. In most tests StartAt
// writes the save, Script opens the window and clicks through it, and the state is read from the
// board that Board() returns, which is null while there is no window. The outcome is forced by
// setting the static LuckDraw::randomRange before the click, and the fixture's TearDown empties it
// again. Walk turns the pick into a table that can be compared as a whole. The first test needs no
// game and builds its board by hand.
LuckDraw* Board(LuckyDrawType type) {
  LuckDrawPlane* plane = LuckDrawPlane::Instance;
  if (!plane) return nullptr;
  return (type == LuckyDrawType::Common ? plane->commonLuckDrawPlane : plane->unCommonLuckDrawPlane).get();
}

// The cell each r of [0, total) picks.
std::vector<int> Walk(LuckDraw& board) {
  std::vector<int> out;
  // The position in the result is r itself, so a cell fills as many entries in a row as its
  // weight.
  for (int r = 0; r < board.GetTotalLuckDrawWeight(); ++r) out.push_back(board.GetLuckDrawItemIndex(r));
  return out;
}

// Uses the bare engine fixture rather than the booted game, since the pick depends on nothing but
// the cells below the board.
class LuckDrawPickTest : public testing_support::EngineTest {};

TEST_F(LuckDrawPickTest, EachRFallsIntoExactlyOneWeightInterval) {
  GameObject* root = GameObject::Create("Board");
  GameObject* parent = GameObject::Create("ItemParent");
  parent->transform()->SetParent(root->transform(), false);
  // These add up to 20, so the valid r run from 0 to 19. The zero checks that a cell without
  // weight gets no r at all.
  const int weights[] = {5, 5, 10, 0};
  for (int i = 0; i < 4; ++i) {
    GameObject* go = GameObject::Create("Cell" + std::to_string(i));
    go->transform()->SetParent(parent->transform(), false);
    auto* cell = go->AddComponent<LuckDrawItem>();
    cell->itemIndex = i;
    cell->drawWeight = weights[i];
  }
  // Added after the cells are in place: nothing hands them to the board, so it has to find them
  // below itself.
  auto* board = root->AddComponent<LuckDraw>();
  ASSERT_EQ(board->GetTotalLuckDrawWeight(), 20);
  std::vector<int> expected;
  for (int r = 0; r < 20; ++r) expected.push_back(r < 5 ? 0 : r < 10 ? 1 : 2);
  EXPECT_EQ(Walk(*board), expected) << "0-4 the first, 5-9 the second, 10-19 the third; weight 0 never wins";
  // r = 20 is one past the last valid value. The -1 shows up in the log, while the caller still
  // gets a usable index.
  EXPECT_EQ(board->GetLuckDrawItemIndex(20), 0) << "no cell holds it: logged, and the first cell";
  EXPECT_TRUE(engine::Log::Contains("choose Index = -1 : middleWeight 20"));
}

TEST_F(RewardsTest, AnOwnedWeaponCellIsLeftOutOfTheTotalAndTheWalk) {
  StartAt("2024-03-05 10:00:00");
  ASSERT_TRUE(Script("push-window LuckDrawPlane\nwait 0.3\nclick Button_UnCommon"));
  LuckDraw* board = Board(LuckyDrawType::Uncommon);
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->luckDrawItemList.size(), 12u);
  // The position comes from the shipped content, so the asserts below first make sure that cell 3
  // is a gun cell with a weapon.
  LuckDrawItem* awm = board->luckDrawItemList[3].get();
  ASSERT_EQ(awm->giftType, SignInGiftType::Gun);
  ASSERT_NE(awm->RewardWeapon(), nullptr);
  const int total = board->GetTotalLuckDrawWeight();
  const std::vector<int> before = Walk(*board);
  // The first r that picks cell 3, which equals the weights in play of cells 0 to 2 added up.
  const auto firstOfAwm = static_cast<size_t>(std::find(before.begin(), before.end(), 3) - before.begin());
  // If the cell were already out of play, find would return the end and this index would lie
  // outside the table.
  ASSERT_LT(firstOfAwm, before.size());

  // Nothing but the flag changes, with no reload or reopening, so the total and the walk must look
  // at ownership at each call.
  awm->RewardWeapon()->owned = true;
  EXPECT_EQ(board->GetTotalLuckDrawWeight(), total - awm->drawWeight);
  // The cells behind the missing one move down by its weight. With weights 5, 5 and 10, leaving
  // out the second would give r 0-4 to the first and 5-14 to the third.
  const std::vector<int> after = Walk(*board);
  EXPECT_THAT(after, testing::Not(testing::Contains(3)));
  EXPECT_EQ(after[firstOfAwm], 4) << "the walk goes on to the next cell in play";
  // Cells in front of the missing one keep their intervals, so this part of the table must not
  // change.
  EXPECT_EQ(std::vector<int>(after.begin(), after.begin() + static_cast<long>(firstOfAwm)),
            std::vector<int>(before.begin(), before.begin() + static_cast<long>(firstOfAwm)));
}

TEST_F(RewardsTest, AGoldSpinPaysAndWinsBeforeTheWheelMovesThenRunsToThePrizeLocked) {
  StartAt("2024-03-05 10:00:00", [](ArchiveData& archive) {
    archive.SetPlayerGold(20);
    archive.SetPlayerCash(1000);
  });
  ASSERT_TRUE(
      Script("push-window LuckDrawPlane\nwait 0.3\nexpect-visible CommonLuckDraw true\nclick Button_UnCommon\n"
             "expect-visible UnCommonLuckDraw true\nexpect-text Text_GoldNum 20"));
  LuckDraw* board = Board(LuckyDrawType::Uncommon);
  LuckDrawPlane* plane = LuckDrawPlane::Instance;
  const int prize = 5;  // cash 5,000
  // Returns the first r of the prize's interval, the weights of cells 0 to 4 added up, whatever
  // range is asked for. This holds while those cells are all in play: an owned weapon among them
  // would count here but not in the walk, and the spin would land elsewhere.
  LuckDraw::randomRange = [board, prize](int32_t) {
    int32_t start = 0;
    for (int i = 0; i < prize; ++i) start += board->luckDrawItemList[static_cast<size_t>(i)]->drawWeight;
    return start;
  };
  // Both events carry the amount before the change, so the lists show when each one fired and from
  // what value.
  std::vector<int> goldEvents, cashEvents;
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  auto gold = bus.AddEventListener(EventStringEnum::OnGoldNumChanged, [&](int old) { goldEvents.push_back(old); });
  auto cash = bus.AddEventListener(EventStringEnum::OnMoneyNumChanged, [&](int old) { cashEvents.push_back(old); });

  // Exactly 20 gold is enough: paid, and the prize is in the save as the wheel starts.
  ASSERT_TRUE(Script("click Button_LuckDraw"));
  EXPECT_EQ(ArchiveData::Instance().GetPlayerGold(), 0);
  // 1000 plus the prize of 5,000, read while the wheel still turns: the win doesn't depend on the
  // run reaching its end.
  EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), 6000);
  EXPECT_EQ(goldEvents, std::vector<int>{20});
  EXPECT_TRUE(cashEvents.empty()) << "the cash prize is announced with its panel";
  EXPECT_TRUE(board->IsSpinning());
  EXPECT_FALSE(plane->IsCanChangedOrClosedLuckDrawPlane());
  ASSERT_NE(AudioManager::instance, nullptr);
  EXPECT_TRUE(AudioManager::instance->musicAudioSource->mute) << "music muted while spinning";

  // Locked: the back key neither closes nor arms the quit, tabs and close do nothing.
  ASSERT_TRUE(Script("key Escape\nclick Button_Common\nclick Button_Close"));
  EXPECT_EQ(Top(), UIType::LuckDrawPlane);
  EXPECT_FALSE(UIMainController::Instance->_isFirstClick);
  EXPECT_TRUE(board->gameObject()->activeSelf());

  // The run: up to top speed, held there 3 s, down to the crawl, on to the prize.
  float heldSince = -1, held = 0, top = 0;
  bool decelerated = false;
  // At most 1800 frames, or 30 s, so a wheel that never stops fails the check after the loop
  // instead of hanging the test.
  for (int frame = 0; frame < 60 * 30 && board->IsSpinning(); ++frame) {
    driver->Step(1);
    top = std::max(top, board->middleRotateSpeed);
    // The hold is timed from the first frame at top speed in the speeding-up phase, with -1
    // meaning not reached yet. held keeps its last value once that phase is over.
    if (board->isAddRotateSpeed && board->middleRotateSpeed >= board->maxRotateSpeed) {
      if (heldSince < 0) heldSince = engine::Time::time();
      held = engine::Time::time() - heldSince;
    }
    // Remembered across frames, because the slowing-down phase may have ended by the time the loop
    // does.
    decelerated = decelerated || board->isReduceRotateSpeed;
  }
  EXPECT_FALSE(board->IsSpinning());
  // Exact equality, as the speed must be capped at the maximum; overshooting by a fraction would
  // show in top.
  EXPECT_EQ(top, board->maxRotateSpeed);
  EXPECT_NEAR(held, board->maxContainMaxSpeedTime, 0.05f);
  EXPECT_TRUE(decelerated);
  EXPECT_TRUE(board->isMinRotateSpeed || board->middleRotateSpeed <= board->minRotateSpeed);
  EXPECT_EQ(board->currentSelectedIndex, prize) << "the light stops on the prize";
  // The lock outlasts IsSpinning: until the panel is up, closing the window would skip the
  // announcement of the prize.
  EXPECT_FALSE(plane->IsCanChangedOrClosedLuckDrawPlane()) << "still locked while it blinks";

  ASSERT_TRUE(
      Script("wait-visible Button_CloseGift 3\nexpect-text Text_RecievedNum X5,000\n"
             "expect-visible Image_CoinImg true\nexpect-visible img_WeaponIcon false"));
  EXPECT_TRUE(plane->IsCanChangedOrClosedLuckDrawPlane());
  // A single event, holding the 1000 from before the spin although the save has had 6000 since the
  // click.
  EXPECT_EQ(cashEvents, std::vector<int>{1000});
  EXPECT_TRUE(board->luckDrawItemList[prize]->selectedImg->gameObject()->activeSelf());
  ASSERT_TRUE(
      Script("wait 0.5\nexpect-visible Text_Close true\nexpect-visible shanxian1 true\n"
             "click Button_CloseGift\nexpect-visible RecieveReward false"));
  EXPECT_FALSE(AudioManager::instance->musicAudioSource->mute);
  EXPECT_TRUE(board->isNormalRotateSpeed) << "back to idle";

  // No gold left: a tip, and nothing paid or won.
  ASSERT_TRUE(Script("click Button_LuckDraw\nexpect-toast Gold shortage!!"));
  EXPECT_FALSE(board->IsSpinning());
  EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), 6000);
  // Still the one event of the paid spin, so the refused one announced nothing.
  EXPECT_EQ(goldEvents.size(), 1u);
  // The listeners write into vectors local to this test, so they must be gone before it returns.
  bus.RemoveEventListener(EventStringEnum::OnGoldNumChanged, gold);
  bus.RemoveEventListener(EventStringEnum::OnMoneyNumChanged, cash);
}

TEST_F(RewardsTest, AWeaponPrizeIsOwnedAndSavedAndItsCellLeavesPlay) {
  StartAt("2024-03-05 10:00:00", [](ArchiveData& archive) { archive.SetPlayerGold(100); });
  ASSERT_TRUE(Script("push-window LuckDrawPlane\nwait 0.3\nclick Button_UnCommon"));
  LuckDraw* board = Board(LuckyDrawType::Uncommon);
  LuckDrawItem* awm = board->luckDrawItemList[3].get();
  // The weights of cells 0 to 2 give the first r of cell 3, provided none of the three is out of
  // play.
  LuckDraw::randomRange = [board](int32_t) {
    return board->luckDrawItemList[0]->drawWeight + board->luckDrawItemList[1]->drawWeight +
           board->luckDrawItemList[2]->drawWeight;
  };
  ASSERT_TRUE(Script("click Button_LuckDraw"));
  WeaponItem* weapon = awm->RewardWeapon();
  // Read straight after the click, before the wait for the panel, so the weapon is owned before
  // its prize is shown.
  EXPECT_TRUE(weapon->owned);
  EXPECT_EQ(engine::PlayerPrefs::GetString(WeaponManager::kOwnedWeaponKey), WeaponManager::Instance->WeaponString());
  ASSERT_TRUE(
      Script("wait-visible Button_CloseGift 30\nexpect-text Text_RecievedNum AWM\n"
             "expect-visible img_WeaponIcon true\nwait 0.5\nclick Button_CloseGift"));
  // The condition that takes the cell out of the total and the walk; the window marks the same
  // cell with Image_Owned.
  EXPECT_FALSE(awm->IsInPlay());
  ASSERT_TRUE(Script("expect-visible UnCommonLuckDraw/ItemParent/Cell3/Image_Owned true"));
}

TEST_F(RewardsTest, TheFreeSpinIsOncePerDateAndThenTheDailyWheelAsksForAVideo) {
  struct Case {
    const char* what;
    int day, date;  // the save's "FreeLuckDrawDay" and the full date kept beside it (0: none)
    const char* now;
    bool free;
  } cases[] = {
      {"never spun", -1, 0, "2024-03-03 10:00:00", true},
      {"spun today", 3, 20240303, "2024-03-03 22:00:00", false},
      {"spun the 3rd of last month", 3, 20240203, "2024-03-03 10:00:00", true},
      {"spun last New Year's Eve", 31, 20231231, "2024-01-01 00:10:00", true},
      {"an old save with today's day of the month", 3, 0, "2024-03-03 10:00:00", false},
      {"an old save with another day", 2, 0, "2024-03-03 10:00:00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the save of the previous case, whose date would otherwise still be there for rows
    // that store none.
    std::filesystem::remove_all(dataDir);
    StartAt(c.now, [&](ArchiveData& archive) {
      archive.SetLastFreeLuckDrawDay(c.day);
      // Left unwritten for 0, which makes the save look like an old one holding just the day of
      // the month.
      if (c.date) archive.SetLastFreeLuckDrawDate(c.date);
      archive.SetSignInDay(2);  // signed in today: no sign-in window in the way
      archive.SetLastSignInTimeStamp(static_cast<int32_t>(At(c.now)));
    });
    ASSERT_TRUE(Script("push-window LuckDrawPlane\nwait 0.3"));
    // The window opens on the daily wheel while its free spin is left, else on the gold wheel.
    EXPECT_EQ(LuckDrawPlane::Instance->GetCurrentLuckDraw(),
              Board(c.free ? LuckyDrawType::Common : LuckyDrawType::Uncommon));
    // Brings the daily wheel to the front whichever wheel the window opened on, so one check of
    // its button serves both outcomes. The text stands for a free spin and the watch image for a
    // video, and they must be opposite.
    ASSERT_TRUE(Script("click Button_Common"));
    ASSERT_TRUE(Script(std::string("expect-visible CommonLuckDraw/Button_LuckDraw/Text_Content ") +
                       (c.free ? "true" : "false") + "\nexpect-visible CommonLuckDraw/Button_LuckDraw/Image_Watch " +
                       (c.free ? "false" : "true")));
  }

  // Through a month's end: the free spin of the 31st, a video asked for, the free spin of the 1st.
  std::filesystem::remove_all(dataDir);
  StartAt("2024-03-31 23:00:00", [&](ArchiveData& archive) {
    archive.SetPlayerCash(1000);
    archive.SetSignInDay(2);
    archive.SetLastSignInTimeStamp(static_cast<int32_t>(At("2024-03-31 22:00:00")));
  });
  // r = 0 falls to the first cell with any weight in play, so each spin from here on adds the same
  // 500.
  LuckDraw::randomRange = [](int32_t) { return 0; };  // cell 0: cash 500
  ASSERT_TRUE(Script("push-window LuckDrawPlane\nwait 0.3\nclick Button_LuckDraw"));
  EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), 1500);
  EXPECT_EQ(ArchiveData::Instance().GetLastFreeLuckDrawDay(), 31) << "the day of the month, as saves keep it";
  EXPECT_EQ(ArchiveData::Instance().GetLastFreeLuckDrawDate(), 20240331);
  kits::ads::AdNetwork::Instance().SetFillMode(kits::ads::FillMode::NoFill);  // the network has no video to give
  ASSERT_TRUE(
      Script("wait-visible Button_CloseGift 30\nwait 0.5\nclick Button_CloseGift\n"
             "expect-visible CommonLuckDraw/Button_LuckDraw/Image_Watch true\n"
             "click Button_LuckDraw\nexpect-toast No Fill"));
  EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), 1500) << "no video, no spin";
  EXPECT_TRUE(LuckDrawPlane::Instance->IsCanChangedOrClosedLuckDrawPlane());

  // An hour after a start at 23:00, plus the time the first spin took, is just past midnight on 1
  // April. The window is closed and opened again so that it looks at the new date.
  ASSERT_TRUE(
      Script("clock +3600\nclick Button_Close\npush-window LuckDrawPlane\nwait 0.3\n"
             "expect-visible CommonLuckDraw/Button_LuckDraw/Text_Content true\nclick Button_LuckDraw"));
  EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), 2000);
  EXPECT_EQ(ArchiveData::Instance().GetLastFreeLuckDrawDay(), 1);
  // The key is year * 10000 + month * 100 + day, here 20240000 + 400 + 1. It grows over the
  // month's end, while the day alone falls from 31 to 1.
  EXPECT_EQ(ArchiveData::Instance().GetLastFreeLuckDrawDate(), 20240401);
}

}  // namespace
}  // namespace rewards_test
