#pragma once
// Where mission play calls into modules that sit above it: the battle HUD, the window manager and
// the boot object. Each is a plain callable the owning module installs while it exists and
// clears when it goes; an empty callable means "that instance does not exist", and the mission
// skips the call, as it would with no HUD on screen. Main thread only.
#include <functional>

namespace game::mission {

struct BattleHudHooks {
  /// UIBattle.UpdateBattleStar(index): lights star 0, 1 or 2.
  std::function<void(int index)> updateBattleStar;
  /// UIBattle.SetShowAlert(): the wave-3 alert banner.
  std::function<void()> setShowAlert;
  /// UIBattle.UpdateEnemyInfoUI(): the enemies-killed bar.
  std::function<void()> updateEnemyInfoUI;
  /// UIBattle.ShowKillReward(amount): the floating kill reward.
  std::function<void(int amount)> showKillReward;
  /// UIBattle.ShowCurrStarCondition(): refresh the star condition texts.
  std::function<void()> showCurrStarCondition;
  /// UIBattle.isFirstStarLight, read and written by the head-shot star check.
  std::function<bool()> getFirstStarLight;
  std::function<void(bool)> setFirstStarLight;
  /// UIBattle's time display after the mission timer ticked.
  std::function<void()> refreshTime;
};

struct WindowHooks {
  /// UIGameController.Push(UIType.Settlement), then Settlement.SetGameEndValue(isWin).
  std::function<void(bool isWin)> openSettlement;
};

struct BootHooks {
  /// The boot object's current level (LoadingOnces), copied when a mission sets up.
  std::function<void(int level)> setCurrentLevel;
};

/// The hooks, one set for the process.
struct MissionHooks {
  BattleHudHooks hud;
  WindowHooks windows;
  BootHooks boot;
  static MissionHooks& Get();
  /// Clears every hook (a test or a module that goes).
  void Reset() { *this = MissionHooks{}; }
};

}  // namespace game::mission
