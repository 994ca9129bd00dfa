/*
 * Enters the battle interface's components in the engine's registry under the names that templates
 * give as "type". Each name is checked before it is registered, so a repeated call adds nothing
 * twice.
 */
#include "game/battle_ui/Register.h"

#include "engine/core/Serialize.h"
#include "game/battle_ui/CrossHairHp.h"
#include "game/battle_ui/KillRewardItem.h"
#include "game/battle_ui/Settlement.h"
#include "game/battle_ui/TryWeaponPlane.h"
#include "game/battle_ui/UIBattle.h"

namespace game {

void RegisterBattleUIComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (!registry.Has("UIBattle")) registry.Register<UIBattle>("UIBattle");
  if (!registry.Has("KillRewardItem")) registry.Register<KillRewardItem>("KillRewardItem");
  if (!registry.Has("CrossHairHp")) registry.Register<CrossHairHp>("CrossHairHp");
  if (!registry.Has("Settlement")) registry.Register<Settlement>("Settlement");
  if (!registry.Has("TryWeaponPlane")) registry.Register<TryWeaponPlane>("TryWeaponPlane");
}

}  // namespace game
