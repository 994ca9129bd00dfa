/*
 * Stands in for the battle HUD so a test can run game code and then check what it asked for. Calls
 * are counted or their arguments appended to lists in call order, and the two left/right hurt
 * calls are ignored. Answers go back through reviveOnDeath and firstStarLight, which a test may
 * set beforehand.
 */
#pragma once
// A battle HUD that records what mission play and the weapons asked of it. Register() makes it
// the current HUD; it unregisters when it goes.
#include <functional>
#include <string>
#include <vector>

#include "game/core/BattleHud.h"

namespace testing_support {

class RecordingHud : public game::BattleHud {
 public:
  ~RecordingHud() override { BattleHud::Unregister(this); }
  void Register() { BattleHud::Register(this); }

  // The two UpdatePlayerInfoUI overloads record into separate lists, so the order of a refresh
  // relative to a health step is not kept.
  std::vector<bool> infoRefreshes;  ///< UpdatePlayerInfoUI(isBool)
  std::vector<int> healthSteps;     ///< UpdatePlayerInfoUI(health)
  int hurtFlashes = 0, healthEffects = 0;
  std::vector<int> killRewards;
  int enemyInfoUpdates = 0, alerts = 0, timeUpdates = 0;
  std::vector<int> stars;
  int starConditions = 0, firstGrenade = 0;
  bool firstStarLight = false;
  std::vector<std::string> bulletTexts;
  std::vector<bool> settlements;
  int revivalOffers = 0;
  bool reviveOnDeath = false;  ///< what RevivalPlaying answers

  void UpdatePlayerInfoUI(bool isBool) override { infoRefreshes.push_back(isBool); }
  void UpdatePlayerInfoUI(int32_t health) override { healthSteps.push_back(health); }
  void ShowHurtImage() override { ++hurtFlashes; }
  void ShowHurtLeftRight(bool) override {}
  void NoShowHurtLeftRight() override {}
  void ShowHealthTeXiao() override { ++healthEffects; }
  // Answers inside the call itself, so the caller's callback has run before RevivalPlaying
  // returns. An offer without a callback still counts.
  void RevivalPlaying(std::function<void(bool)> callBack) override {
    ++revivalOffers;
    if (callBack) callBack(reviveOnDeath);
  }
  void UpdateEnemyInfoUI() override { ++enemyInfoUpdates; }
  void ShowKillReward(int32_t rewardNum) override { killRewards.push_back(rewardNum); }
  void SetShowAlert() override { ++alerts; }
  void UpdateTimeUI() override { ++timeUpdates; }
  void UpdateBattleStar(int32_t index) override { stars.push_back(index); }
  void ShowCurrStarCondition() override { ++starConditions; }
  bool IsFirstStarLight() const override { return firstStarLight; }
  void SetFirstStarLight(bool lit) override { firstStarLight = lit; }
  void AddFirstGrenade() override { ++firstGrenade; }
  void BuyBulletShowUI(const std::string& text) override { bulletTexts.push_back(text); }
  void ShowSettlement(bool isWin) override { settlements.push_back(isWin); }
};

}  // namespace testing_support
