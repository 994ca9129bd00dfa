#pragma once
// Where the weapon code calls into the mission controller (GameManager), the battle HUD
// (UIBattle) and the boot object (LoadingOnces), which are built on top of it or beside it. Each
// owner installs its set while it exists (`installed` = true, hooks filled) and resets it when it
// goes. A set that is not installed means "that instance does not exist": the weapon code skips
// the call, exactly where it would check for the instance. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace game {

/// GameManager.
struct WeaponMissionHooks {
  bool installed = false;
  std::function<bool()> getIsSniper;          ///< GameManager.IsSniper
  std::function<void(bool)> setIsSniper;      ///< GameManager.IsSniper = value
  std::function<void(bool)> setIsSniperZoom;  ///< GameManager.IsSniperZoom = value (arms its reload check)
  std::function<void()> tryReload;            ///< GameManager.TryReload(), after rounds were taken
  std::function<void()> setPlayerHealth;      ///< GameManager.SetPlayerHealth(): heal to full
  std::function<int32_t()> getPlayerHealth;   ///< GameManager.GetPlayerHealth()
  std::function<int32_t()> maxPlayerHealth;   ///< GameManager.MaxPlayerHealth
};

/// UIBattle.
struct WeaponHudHooks {
  bool installed = false;
  std::function<void(const std::string&)> buyBulletShowUI;  ///< UIBattle.BuyBulletShowUI(text)
  std::function<void(int)> updateBattleStar;                ///< UIBattle.UpdateBattleStar(index)
  std::function<void()> addFirstGrenade;                    ///< UIBattle.int_firstGrenade += 1
  std::function<void()> showCurrStarCondition;              ///< UIBattle.ShowCurrStarCondition()
  std::function<void()> showHealthTeXiao;                   ///< UIBattle.ShowHealthTeXiao()
  std::function<void(bool)> updatePlayerInfoUI;             ///< UIBattle.UpdatePlayerInfoUI(isBool)
  std::function<void(int)> updatePlayerInfoUIHealth;        ///< UIBattle.UpdatePlayerInfoUI(health)
};

/// LoadingOnces.
struct WeaponBootHooks {
  bool installed = false;
  std::function<float()> screenHeight;  ///< LoadingOnces.screenHeight
};

struct WeaponHooks {
  WeaponMissionHooks mission;
  WeaponHudHooks hud;
  WeaponBootHooks boot;
  static WeaponHooks& Get();
  void Reset() { *this = WeaponHooks{}; }
};

}  // namespace game
