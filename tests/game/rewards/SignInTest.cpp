// The seven-day sign-in on the shipped window, through the real start: what the calendar offers on
// which date, what collecting gives and writes, the weapon day, and the day labels.
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/weapons/WeaponManager.h"

namespace rewards_test {
namespace {

using namespace game;
using engine::PlayerPrefs;

// Plays the sign-in calendar at pinned dates and checks what it offers, gives and saves. StartAt
// writes the stored day and the last stamp before the menu comes up, and the start then decides
// whether to open the window. Calendar() sums the window up in seven characters, and clicks go
// through Script. The stored day is the next one to collect, from 1 to 7, and 8 once the seventh
// is taken, so both it and the stamp are needed to know what is on offer.
TEST_F(RewardsTest, AFreshInstallIsOfferedDayOneAndCollectsItOnce) {
  StartAt("2024-03-05 10:00:00");
  ASSERT_EQ(Top(), UIType::SignInPlane) << "the start offers the sign-in";
  EXPECT_EQ(Calendar(), "F......");
  ASSERT_TRUE(
      Script("expect-text Day1/Text_DayNun DAY1\nexpect-text Day1/Text_RewardNum X1,000\n"
             "expect-visible RecieveReward false"));

  std::vector<int> announced;
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  // The check sits inside the listener, so it looks at the save at the moment of the event; one
  // made after the click could not tell which came first.
  auto token = bus.AddEventListener(EventStringEnum::OnMoneyNumChanged, [&](int old) {
    announced.push_back(old);
    EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), 2000) << "announced once it is saved";
  });
  ASSERT_TRUE(Script("click Day1"));
  EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), 2000);
  EXPECT_EQ(ArchiveData::Instance().GetSignInDay(), 2);
  // The stamp is the second of the collection (the pinned clock ran on with the boot).
  EXPECT_GE(ArchiveData::Instance().GetLastSignInTimeStamp(), At("2024-03-05 10:00:00"));
  EXPECT_LT(ArchiveData::Instance().GetLastSignInTimeStamp(), At("2024-03-05 10:01:00"));
  // The event carries the cash from before the reward: 1000, with 2000 already saved.
  EXPECT_EQ(announced, std::vector<int>{1000});
  EXPECT_EQ(Calendar(), "C......") << "collected, and nothing framed until the next date";
  ASSERT_TRUE(
      Script("wait-visible Button_CloseGift 2\nexpect-text Text_RecievedNum X1,000\n"
             "expect-visible Image_CoinImg true\nexpect-visible Image_Weapon false"));

  // A second press on the collected day, and one on a day ahead, do nothing.
  ASSERT_TRUE(Script("wait 0.5\nclick Button_CloseGift\nwait 1"));
  EXPECT_EQ(Top(), UIType::UnKnown) << "closing the panel fades the window out and closes it";
  ASSERT_TRUE(Script("push-window SignInPlane\nwait 0.3\nclick Day1\nclick Day2"));
  EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), 2000);
  EXPECT_EQ(ArchiveData::Instance().GetSignInDay(), 2);
  EXPECT_EQ(Calendar(), "C......");
  // The listener refers to the local list, so it must not outlive this test.
  bus.RemoveEventListener(EventStringEnum::OnMoneyNumChanged, token);
}

// With stored day 3, days 1 and 2 are collected. A last sign-in on an earlier date frames the
// third, "CCF....", and one from today leaves it plain, "CC.....". Missed days don't set the cycle
// back. Stored day 8 stays a full row for the rest of its date and starts again at 1 on a later
// one.
TEST_F(RewardsTest, TheCalendarFollowsTheDateOfTheLastSignIn) {
  struct Case {
    const char* what;
    int day;           // stored cycle day
    const char* last;  // last sign-in, "" = never
    const char* now;
    bool offered;          // the start opens the window
    const char* calendar;  // what it shows
    int storedDay;         // the cycle day stored once it is shown
  } cases[] = {
      {"collected yesterday", 2, "2024-03-04 20:00:00", "2024-03-05 09:00:00", true, "CF.....", 2},
      {"collected earlier today", 3, "2024-03-05 08:00:00", "2024-03-05 21:00:00", false, "CC.....", 3},
      {"days missed: the cycle goes on", 3, "2024-03-01 12:00:00", "2024-03-05 12:00:00", true, "CCF....", 3},
      {"day 7 collected yesterday", 8, "2024-03-04 12:00:00", "2024-03-05 12:00:00", true, "F......", 1},
      {"day 7 collected today", 8, "2024-03-05 07:00:00", "2024-03-05 12:00:00", false, "CCCCCCC", 8},
      {"the same day of the month before", 4, "2024-02-05 12:00:00", "2024-03-05 12:00:00", true, "CCCF...", 4},
      {"the same date a year before", 4, "2023-03-05 12:00:00", "2024-03-05 12:00:00", true, "CCCF...", 4},
      {"New Year's Eve, now New Year's Day", 5, "2023-12-31 23:30:00", "2024-01-01 00:30:00", true, "CCCCF..", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a save of its own, with nothing left from the one before.
    std::filesystem::remove_all(dataDir);
    StartAt(c.now, [&](ArchiveData& archive) {
      archive.SetSignInDay(c.day);
      archive.SetLastSignInTimeStamp(*c.last ? static_cast<int32_t>(At(c.last)) : 0);
    });
    EXPECT_EQ(Top() == UIType::SignInPlane, c.offered);
    // When the start doesn't offer the window it is opened by hand; otherwise Calendar() would
    // find no instance and return its message instead of seven characters.
    if (!c.offered) {
      ASSERT_TRUE(Script("push-window SignInPlane"));
    }
    EXPECT_EQ(Calendar(), c.calendar);
    // Nothing has been clicked in the calendar yet, so the change from 8 to 1 comes from showing
    // the window and not from collecting.
    EXPECT_EQ(ArchiveData::Instance().GetSignInDay(), c.storedDay);
  }
}

TEST_F(RewardsTest, TheWeaponDayGivesTheNextRewardWeaponAndGrenadesOnceAllAreOwned) {
  // Stored day 7 with a stamp from the day before: six days collected and the weapon day framed.
  StartAt("2024-03-05 10:00:00", [&](ArchiveData& archive) {
    archive.SetSignInDay(7);
    archive.SetLastSignInTimeStamp(static_cast<int32_t>(At("2024-03-04 10:00:00")));
  });
  ASSERT_EQ(Calendar(), "CCCCCCF");
  WeaponManager& weapons = *WeaponManager::Instance;
  WeaponItem* python = weapons.FindWeapon("Python");
  ASSERT_TRUE(python && !python->owned);
  // The carousel shows the reward weapons in their order, one every 0.3 s.
  std::string shown;
  // Eight samples are just enough for four weapons wherever the carousel stands at the start: at
  // worst three names pass before Python, and the five expected ones fill the rest.
  for (int i = 0; i < 8; ++i) {
    shown += SignInPlane::Instance->signInItemsList[6]->gunRewardNameTxt->text() + " ";
    driver->RunFor(0.3f);
  }
  EXPECT_THAT(shown, testing::HasSubstr("Python AK47 SCAR M249 Python"));

  // Kept for comparison: the weapon must leave the count as it is, and the later grenade prize
  // must add exactly 10.
  const int grenades = ArchiveData::Instance().GetGrenadeNum();
  ASSERT_TRUE(
      Script("click Day7\nwait-visible Button_CloseGift 2\nexpect-text Text_RecievedNum Python\n"
             "expect-visible Image_Weapon true"));
  EXPECT_TRUE(python->owned);
  EXPECT_EQ(PlayerPrefs::GetString(WeaponManager::kOwnedWeaponKey), weapons.WeaponString());
  // The saved string has one character per weapon at its weaponIndex, with '1' for an owned one.
  EXPECT_EQ(PlayerPrefs::GetString(WeaponManager::kOwnedWeaponKey)[static_cast<size_t>(python->weaponIndex)], '1');
  EXPECT_EQ(ArchiveData::Instance().GetGrenadeNum(), grenades);
  EXPECT_EQ(ArchiveData::Instance().GetSignInDay(), 8);

  // A week later, every reward weapon owned: the weapon day gives 10 grenades.
  for (const auto& w : weapons.signInRewardWeaponList) w->owned = true;
  // The flags were set directly on the items, so the save has to be written here to agree with
  // them.
  weapons.Save2File(false);
  // The clock isn't moved. Setting the day back to 7 and the stamp to the day before makes the
  // weapon day collectable a second time.
  ArchiveData::Instance().SetSignInDay(7);
  ArchiveData::Instance().SetLastSignInTimeStamp(static_cast<int32_t>(At("2024-03-04 10:00:00")));
  // The first panel has to be closed and the window reopened before Day7 can show the grenades in
  // place of a weapon.
  ASSERT_TRUE(
      Script("wait 0.5\nclick Button_CloseGift\nwait 1\npush-window SignInPlane\nwait 0.3\n"
             "expect-text Day7/GunItem/Text_RewardNum X10\nclick Day7\nwait-visible Button_CloseGift 2\n"
             "expect-text Text_RecievedNum X10\nexpect-visible Image_Grenade true"));
  EXPECT_EQ(ArchiveData::Instance().GetGrenadeNum(), grenades + 10);
}

TEST_F(RewardsTest, DayLabelsInEachLanguage) {
  struct Case {
    GameLanguage language;
    int day;
    const char* label;
  } cases[] = {
      {GameLanguage::English, 3, "DAY3"},
      {GameLanguage::ChineseSimplified, 3, "第三天"},
      {GameLanguage::ChineseSimplified, 7, "第七天"},
      {GameLanguage::ChineseTraditional, 3, "第叁天"},
      {GameLanguage::Japanese, 3, "3日目"},
      {GameLanguage::Portuguese, 3, "DIA3"},
  };
  // The label depends on the day and the language alone, so the table is checked before any game
  // is started.
  for (const Case& c : cases) EXPECT_EQ(SignInItem::GetDayNumDifferent(c.day, c.language), c.label);

  // And on the window of a player whose phone speaks Chinese.
  StartAt(
      "2024-03-05 10:00:00", [](ArchiveData&) {}, "Chinese");
  ASSERT_EQ(Top(), UIType::SignInPlane);
  // The phone's plain "Chinese" has to lead to the simplified label from the table above, not the
  // traditional one.
  ASSERT_TRUE(Script("expect-text Day3/Text_DayNun 第三天\nexpect-text Text_Title 每日签到"));
}

}  // namespace
}  // namespace rewards_test
