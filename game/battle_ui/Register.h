#pragma once
// The battle HUD's and the result window's components.
namespace game {

/// Registers UIBattle, KillRewardItem, CrossHairHp, Settlement and TryWeaponPlane. Safe to call again.
void RegisterBattleUIComponents();

}  // namespace game
