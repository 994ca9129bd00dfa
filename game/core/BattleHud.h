#pragma once
// What mission play and the weapons ask of the battle HUD and its result window. The battle HUD
// registers itself while it exists (BattleHud::Register(this) when created, Unregister in
// OnDestroy); until then BattleHud::Current() is nullptr and callers skip the call, as they would
// with no HUD on screen:
//
//   if (auto* hud = BattleHud::Current()) hud->UpdateBattleStar(2);
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "game/core/Registered.h"

namespace game {

class BattleHud : public Registered<BattleHud> {
 public:
  virtual ~BattleHud() = default;

  // Player.
  /// With `isBool`, the health bar shows the mission controller's health over its maximum; in any
  /// case the low-health heartbeat starts the first time health is at most 15.
  virtual void UpdatePlayerInfoUI(bool isBool) = 0;
  /// The healing bar's step: fill = (health + current health) / maximum.
  virtual void UpdatePlayerInfoUI(int32_t health) = 0;
  virtual void ShowHurtImage() = 0;                 ///< the hurt flash, 0.3 s
  virtual void ShowHurtLeftRight(bool isLeft) = 0;  ///< the side an attack came from
  virtual void NoShowHurtLeftRight() = 0;
  virtual void ShowHealthTeXiao() = 0;  ///< the healing effect, 2 s
  /// The player died: offers a revival (a rewarded video) and answers through `callBack` whether
  /// the player lives on (true) or the death stands (false), exactly once.
  virtual void RevivalPlaying(std::function<void(bool)> callBack) = 0;

  // Mission progress.
  virtual void UpdateEnemyInfoUI() = 0;                ///< the enemies-killed bar
  virtual void ShowKillReward(int32_t rewardNum) = 0;  ///< the floating "+N"
  virtual void SetShowAlert() = 0;                     ///< the wave alert banner
  virtual void UpdateTimeUI() = 0;                     ///< after the mission timer ticked

  // Stars: 0 head shots, 1 first grenade, 2 the win.
  virtual void UpdateBattleStar(int32_t index) = 0;
  virtual void ShowCurrStarCondition() = 0;  ///< refreshes the star condition texts
  /// The head-shot star was lit this mission (read and set by the bullet hits).
  virtual bool IsFirstStarLight() const = 0;
  virtual void SetFirstStarLight(bool lit) = 0;
  /// One more grenade thrown this mission (the grenade star's count).
  virtual void AddFirstGrenade() = 0;

  // Weapons.
  virtual void BuyBulletShowUI(const std::string& text) = 0;  ///< the "-N" ammunition purchase pop-up

  // The mission's end.
  /// Opens the result window over the HUD and hands it the outcome.
  virtual void ShowSettlement(bool isWin) = 0;
};

}  // namespace game
