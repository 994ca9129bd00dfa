#pragma once
// The end-of-mission window (window type Settlement, layout "UIInterface/Settlement"), pushed on
// the mission's stack by the HUD when the end sequence has run. Settlement::instance while it
// exists.
//
// SetGameEndValue plays the win or loss presentation and pays the mission: (kills - headshots) x
// 100 + headshots x 150 cash, on a win also the level's cash (2000 + 1000 per map index) and gold
// (2 + the map index) and the stars of the lit conditions (stored stars never go down). The
// payment, the stars, the lifetime statistics and the save's version land in one batch. It counts
// the numbers up, sends the statistics once, offers to double the reward for a video and leads on:
// next level (kept at the last), again, the weapon screen or the main menu.
#include <cstdint>
#include <string>

#include "game/ui/UIBaseWindow.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class TryWeaponPlane;
class WeaponItem;

class Settlement : public UIBaseWindow {
 public:
  static Settlement* instance;

  static constexpr int32_t kCashSteps = 50;           ///< the cash counts up in this many steps
  static constexpr int32_t kGoldSteps = 1;            ///< the gold jumps
  static constexpr float kStarInterval = 0.14f;       ///< between two stars [s]
  static constexpr float kStarsAfterSeconds = 2.1f;   ///< the first star [s]
  static constexpr float kRatingAfterSeconds = 2.5f;  ///< the rating window may open [s]
  static constexpr int32_t kLevelCashPerMap = 1000;   ///< added to the level's cash per map index
  static constexpr int32_t kLevelGoldPerMap = 1;      ///< added to the level's gold per map index
  static constexpr const char* kAnalyticsPlace = "_Settlement";

  Ref<engine::ui::Button> btnDoubleReward;  ///< "Button_DoubleReward"
  int32_t killPerEnemyReward = 100;         ///< cash per body-shot kill (GameConst)
  int32_t headshotPerEnemyReward = 150;     ///< cash per headshot kill (GameConst)
  int32_t rewardCount = 0;                  ///< the target of the running cash count-up
  engine::RoutineHandle dynamicCashDisplay, dynamicGoldDisplay;
  bool isUploadNum = false;      ///< the statistics were sent for this settlement
  bool hadGotTryWeapon = false;  ///< a weapon trial was granted
  Ref<TryWeaponPlane> tryWeaponPlane;
  int32_t reward = 0;
  bool isDoubleReward = false;  ///< the reward was doubled
  Ref<Transform> trans_Win, trans_Lose, trans_Winbg, trans_Losebg, TotalContent, trans_Content, trans_Star;
  Ref<Transform> trans_baoZha, trans_victory, trans_victoryLittle;  ///< "baozha1", "victory", "victoryLittle"
  Ref<engine::ui::Text> tx_ZombieReward, tx_HeadReward, tx_GuanKaCashReward, tx_GuanKaGoldReward, tx_KillReward,
      tx_TotalGoldReward, tx_TotalCashReward;
  Ref<engine::ui::Button> btn_Quit, btn_Weapon, btn_Next, btn_Again;
  Ref<Transform> trans_ShuangBei;  ///< "ShuangBei": the double-reward offer
  Ref<engine::ui::Button> btn_CloseShuangBei;
  bool isSuccess = false;
  int32_t totalCash = 0, totalGold = 0;
  int32_t currentCureReward = 0, currentGoldReward = 0;  ///< where the count-ups start
  bool isNextClick = false, isAgain = false;             ///< a load was started

  /// The mission's outcome, from the HUD when the end sequence has run.
  void SetGameEndValue(bool isSuccess);
  void SetContentUI();
  /// A non-negative number with "," between groups of three digits: 1234567 -> "1,234,567".
  static std::string FormatString(int64_t num);
  /// Adds the reward to the save (the archive clamps at 0).
  void SetCureGold(int32_t gold, int32_t cash);
  /// Counts the shown cash up from where it stands by `cash`.
  void SetCureReward(int32_t cash);
  void SetGoldReward(int32_t gold);
  /// Shows the lit stars one after the other and stores each that raises the level's best.
  Routine DelayTimeStarLight(float interval);
  void IsShowRateUsPlane();
  /// Offers a weapon trial in the trial panel (not called by the window itself).
  void CheckIsHasCanTryWeapon();

  void OnDoubleClicked();
  void OnQuitClick();
  void OnWeaponClick();
  void OnNextClick();
  void OnAgainClick();
  void OnCloseShuangBeiClick();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FindChildren();
  void ReloadMission();
  void ReloadAfterInterstitial();
  Routine CountUp(Ref<engine::ui::Text> text, int32_t from, int32_t to, int32_t steps, bool grouped);
  void Later(float seconds, std::function<void()> fn);
  int32_t LitStars() const;
};

}  // namespace game
