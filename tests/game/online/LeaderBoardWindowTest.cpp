// The leaderboard window of the real game against the local backend server: the rows from the
// template, the own row, the spinner while downloading, the no-data panel, the refresh, and a login
// that arrives while the window is open.
#include <chrono>
#include <thread>

#include "OnlineFixture.h"
#include "engine/core/SceneManager.h"
#include "game/core/ResourceManager.h"
#include "game/online/LeaderBoard.h"
#include "game/online/LeaderBoardItem.h"
#include "game/startup/BootFixture.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIWindowManager.h"

namespace online_test {
namespace {

using namespace game;

class LeaderBoardWindowTest : public startup_test::BootTest {
 protected:
  void SetUp() override {
    startup_test::BootTest::SetUp();
    backendData = testing_support::MakeTempDir("board-backend");
  }
  void TearDown() override {
    startup_test::BootTest::TearDown();
    EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
    std::error_code ec;
    fs::remove_all(backendData, ec);
  }

  /// The game started against `url`, on the main screen with the sign-in (if offered) closed.
  void BootAgainst(const std::string& url) {
    Launch();
    kits::backend::BackendSettings::Overrides o;
    o.baseUrl = url;
    o.timeoutSeconds = 5.0;
    engine->SetService(
        std::make_unique<kits::backend::BackendClient>(*engine, kits::backend::BackendSettings::Load(o)));
    ASSERT_TRUE(Pump([] { return engine::SceneManager::GetActiveScene().name == "Start"; }));
    while (UIMainController::Instance->GetCurrentUIType() == UIType::SignInPlane) UIMainController::Instance->Pop();
  }
  /// Frames with a breath between them, so the network's answers come in.
  bool Pump(const std::function<bool()>& done, double seconds = 15.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      driver->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  LeaderBoard* OpenBoard() {
    // As the main screen's rank button does.
    UIMainController::Instance->Push(UIType::LeaderBoard);
    auto* board = dynamic_cast<LeaderBoard*>(UIWindowManager::GetInstance().FindWindow(UIType::LeaderBoard));
    if (board) board->OnEnableChooseHeadShot();
    return board;
  }
  static std::vector<LeaderBoardItem*> ShownRows(LeaderBoard* board) {
    std::vector<LeaderBoardItem*> out;
    for (LeaderBoardItem* row : board->allLeaderBoardItemList)
      if (row->gameObject()->activeSelf()) out.push_back(row);
    return out;
  }
  /// Board downloads processed since the log was last cleared.
  static int Downloads(const char* board) {
    int n = 0;
    for (const auto& e : engine::Log::Entries())
      if (e.message.find(std::string(" statistciName   ") + board + " Leaderboard Count") != std::string::npos) ++n;
    return n;
  }

  fs::path backendData;
};

TEST(LeaderBoardHeadTest, OtherPlayersGetAHeadPictureFromTheirIdsLastCharacter) {
  struct Case {
    const char* id;
    int heads;
    int index;
  } cases[] = {{"5F3A7", 10, 7}, {"00A", 10, 5}, {"1230", 10, 1}, {"77", 12, 7}, {"xyzA", 12, 5}, {"", 10, 1}};
  for (const Case& c : cases) EXPECT_EQ(LeaderBoard::HeadIndexFromId(c.id, c.heads), c.index) << c.id;
}

TEST_F(LeaderBoardWindowTest, TheBoardListsThePlayersInOrderWithTheOwnRowAndRefreshesOnce) {
  BackendProcess backend(backendData, OUTBREAK_TEST_CONTENT_DIR, "JP");
  ASSERT_FALSE(backend.url().empty());
  std::vector<std::unique_ptr<RawPlayer>> others;
  for (int i = 0; i < 12; ++i) {
    others.push_back(std::make_unique<RawPlayer>(backend.url(), "board-player-" + std::to_string(i)));
    others.back()->Call("UpdateUserTitleDisplayName", {{"DisplayName", "Hunter" + std::to_string(100 + i)}});
    others.back()->SetStatistic(kHeadShotBoard, 10 * (i + 1));
  }
  BootAgainst(backend.url());
  ASSERT_TRUE(Pump([] { return PlayFabManager::instance && PlayFabManager::instance->IsLoginedPlayFab(); }));
  // The player's own total, sent as a finished mission does.
  PlayFabManager::instance->UpdateCurrentGameLeaderboard(55, true);
  driver->RunFor(0.5f);
  PlayFabManager::instance->GetLeaderboardForUserCharacters(kHeadShotBoard);

  LeaderBoard* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->downLoadLeaderBoardTips->activeSelf()) << "downloading";
  EXPECT_TRUE(board->isShowLoadingAnimation);
  ASSERT_TRUE(Pump([&] { return !ShownRows(board).empty(); }));
  EXPECT_FALSE(board->downLoadLeaderBoardTips->activeSelf());
  EXPECT_FALSE(board->nullLeaderboardTips->activeSelf());
  std::vector<LeaderBoardItem*> rows = ShownRows(board);
  ASSERT_EQ(rows.size(), 13u) << "twelve others and the player";
  EXPECT_EQ(rows[0]->rankNumTxt->text(), "1");
  EXPECT_EQ(rows[0]->playerNameTxt->text(), "Hunter111");
  EXPECT_EQ(rows[0]->rankItemCountTxt->text(), "120");
  EXPECT_EQ(rows[6]->rankNumTxt->text(), "7");
  EXPECT_EQ(rows[6]->rankItemCountTxt->text(), "60");
  EXPECT_EQ(rows[7]->rankItemCountTxt->text(), "55") << "the player between 60 and 50";
  EXPECT_TRUE(rows[0]->countryImg->gameObject()->activeSelf()) << "the backend reports JP";
  auto& resources = ResourceManager::Instance();
  const int heads = static_cast<int>(resources.GetHeadSprites().size());
  const std::string& id = rows[0]->playFabPlayerInfo->playFabId;
  EXPECT_EQ(rows[0]->headImg->sprite(), resources.GetHeadSprite(LeaderBoard::HeadIndexFromId(id, heads)));
  EXPECT_EQ(rows[7]->headImg->sprite(), resources.GetHeadSprite(PlayFabManager::instance->GetHeadIconIndex(false)))
      << "the player's own row shows the player's head";

  EXPECT_TRUE(board->selfRankItem->activeSelf());
  EXPECT_EQ(board->rankNumTxt->text(), "8");
  EXPECT_EQ(board->rankItemCountTxt->text(), "55");
  EXPECT_EQ(board->playerNameTxt->text(), PlayFabManager::instance->GetSelfDisPlayName());

  // Two quick presses of refresh download once; the rows are reused.
  engine::Log::Clear();
  board->OnClickSelfUpdateBtn();
  board->OnClickSelfUpdateBtn();
  EXPECT_TRUE(ShownRows(board).empty());
  EXPECT_TRUE(board->downLoadLeaderBoardTips->activeSelf());
  ASSERT_TRUE(Pump([&] { return !ShownRows(board).empty(); }));
  int frames = 0;
  Pump([&] { return ++frames > 60; });  // a second download would have come in by now
  EXPECT_EQ(Downloads(kHeadShotBoard), 1);
  EXPECT_EQ(board->allLeaderBoardItemList.size(), 13u);

  // The kill board has no entries yet: the no-data panel.
  board->OnClickKillBtn();
  ASSERT_TRUE(Pump([&] { return board->nullLeaderboardTips->activeSelf(); }));
  EXPECT_FALSE(board->downLoadLeaderBoardTips->activeSelf());
  EXPECT_TRUE(ShownRows(board).empty());
}

TEST_F(LeaderBoardWindowTest, BeforeTheLoginTheWindowWaitsAndALoginWhileOpenDownloadsTheBoard) {
  BackendProcess backend(backendData, OUTBREAK_TEST_CONTENT_DIR, "Unknown");
  ASSERT_FALSE(backend.url().empty());
  RawPlayer other(backend.url(), "board-other");
  other.SetStatistic(kHeadShotBoard, 42);
  BootAgainst(ClosedPortUrl());  // the first login fails: no network
  ASSERT_TRUE(Pump([] { return engine::Log::Contains("PlayFab Error CallBack"); }));
  LeaderBoard* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  driver->RunFor(1.0f);
  EXPECT_TRUE(board->downLoadLeaderBoardTips->activeSelf());
  EXPECT_TRUE(ShownRows(board).empty());
  const float turned = board->downloadLeadboardImg->transform()->localEulerAngles().z;
  EXPECT_NE(turned, 0.0f) << "the spinner turns";

  // The network comes back and the player logs in with the window still open.
  kits::backend::BackendSettings::Overrides o;
  o.baseUrl = backend.url();
  engine->SetService(std::make_unique<kits::backend::BackendClient>(*engine, kits::backend::BackendSettings::Load(o)));
  PlayFabManager::instance->LoginPlayFab_Local();
  ASSERT_TRUE(Pump([&] { return !ShownRows(board).empty(); }));
  std::vector<LeaderBoardItem*> rows = ShownRows(board);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->rankItemCountTxt->text(), "42");
  EXPECT_FALSE(rows[0]->countryImg->gameObject()->activeSelf()) << "no location, no flag";
}

}  // namespace
}  // namespace online_test
