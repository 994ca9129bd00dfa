#pragma once
// The leaderboard window (window type LeaderBoard): the head-shot board or the kill board, one at
// a time, from the rows PlayFabManager downloaded, with the player's own standing in a row of its
// own. A board not yet downloaded (or marked stale by the refresh button) is downloaded when it is
// chosen; before login the window shows its spinner until the login arrives.
//
//   UIMainController::Instance->Push(UIType::LeaderBoard);
//   if (auto* board = dynamic_cast<LeaderBoard*>(UIWindowManager::GetInstance().GetWindow(UIType::LeaderBoard)))
//     board->OnEnableChooseHeadShot();
#include <vector>

#include "engine/core/Serialize.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/online/PlayFabPlayerInfo.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class LeaderBoardItem;

class LeaderBoard : public UIBaseWindow {
 public:
  static LeaderBoard* Instance;

  Ref<engine::ui::Button> btn_GloabalHeadShotBtn, btn_GloabalKillShotBtn, btn_Close;
  Ref<engine::ui::Button> selfUpdateBtn;                              ///< "UpdateBtn": refresh
  Ref<engine::ui::Text> rankNumTxt, playerNameTxt, rankItemCountTxt;  ///< the own row
  Ref<engine::ui::Image> selfCountryImg, selfHeadImg;
  Ref<GameObject> downLoadLeaderBoardTips;      ///< the downloading panel
  Ref<engine::ui::Image> downloadLeadboardImg;  ///< its spinner
  Ref<GameObject> selfRankItem;                 ///< the own-row panel
  Ref<GameObject> nullLeaderboardTips;          ///< the no-data panel
  Ref<Transform> leaderBoardItemParent;         ///< the list content
  Asset<Template> leaderBoardItem;              ///< the row template (layout)
  bool isShowLoadingAnimation = false;
  std::vector<LeaderBoardItem*> allLeaderBoardItemList;  ///< rows made so far, reused
  LeaderBoardType currentLeaderBoardType = LeaderBoardType::Null;
  std::vector<PlayFabPlayerInfoPtr> leaderBoardInfoList;  ///< the rows on display
  bool isUpdatingHeadshot = false, isUpdatingKill = false;
  float loadingImgUpdateTime = 0.15f;  ///< between two spinner steps [s]
  float middleLoadingImgTime = 0.0f;   ///< time of the next spinner step [s]

  void OnClickHeadShotBtn();
  void OnClickKillBtn();
  void OnCloseClick();
  /// Refresh: downloads the current board again, once until it arrives.
  void OnClickSelfUpdateBtn();
  /// The main menu opens the window on the head-shot board.
  void OnEnableChooseHeadShot();
  /// The own standing on a board.
  void ShowSelfRank(LeaderBoardType type);
  /// The head picture index of another player, from the last character of the id: a digit is its
  /// value, anything else its character code; modulo `headCount`, 0 becoming 1.
  static int HeadIndexFromId(const std::string& playFabId, int headCount);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void Serialize(Archive& ar) override;

  static constexpr float kSpinnerStep = -15.0f;  ///< [degrees]

 private:
  void ChooseBoard(LeaderBoardType type);
  void ShowBoard(LeaderBoardType type);
  void FillRows(const std::vector<PlayFabPlayerInfoPtr>& rows);
  void ClearRows();
  void ShowSpinner(bool show);
  void OnLeaderBoardChanged();
  void OnLoginSuccess();
  void OnSelfInfoChanged();
  void OnBackClose(const std::string& unused);
};

}  // namespace game
