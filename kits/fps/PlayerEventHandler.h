#pragma once
// The player's event handler: one component on the player object through which the kit's parts
// and the game talk. It holds the named entries; the kit's components bind them when they wake.
// Put it first on the player (templates list it first): the others look for it in their Awake.
//
//   auto* player = playerObject->GetComponent<kits::fps::PlayerEventHandler>();
//   player->SetWeaponByName.Try("MP5K");
//   int loaded = player->CurrentWeaponAmmoCount.Get();
//   player->Zoom.AddStartListener([] { ... });
//   player->Attack.Stop(2.0f);  // no shot or throw for 2 s
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "kits/fps/Events.h"
#include "kits/fps/ItemType.h"

namespace kits::fps {

class PlayerEventHandler : public engine::Component {
 public:
  // Activities.
  Activity Attack{"Attack"};  ///< Firing (held) or throwing; the weapon handler fires while it runs.
  Activity Reload{"Reload"};  ///< Refills the magazine from the spare units when it completes.
  Activity Zoom{"Zoom"};      ///< The held weapon's zoom field of view.
  Activity Dead{"Dead"};      ///< The death stands (after the damage handler's death decision).

  // Values of the held weapon (0 / "" while none is held).
  Value<std::string> CurrentWeaponName{"CurrentWeaponName"};    ///< Item type's display name. Read-only.
  Value<int> CurrentWeaponAmmoCount{"CurrentWeaponAmmoCount"};  ///< Loaded rounds; settable (clamped to capacity).
  Value<int> CurrentWeaponMaxAmmoCount{"CurrentWeaponMaxAmmoCount"};  ///< Magazine capacity. Read-only.
  Value<int> CurrentWeaponClipCount{"CurrentWeaponClipCount"};  ///< Spare rounds in the inventory; settable (>= 0).
  Value<float> CurrentWeaponReloadDuration{"CurrentWeaponReloadDuration"};  ///< [s] Read-only.
  Value<bool> CurrentWeaponWielded{"CurrentWeaponWielded"};  ///< Held and ready (wield time over). Read-only.
  // Values of the player.
  Value<float> Health{"Health"};        ///< Setting 0 or less kills (through the death decision).
  Value<float> MaxHealth{"MaxHealth"};  ///< Settable; health is clamped to it.

  // Attempts.
  Attempt<bool(const std::string&)> SetWeaponByName{"SetWeaponByName"};  ///< Wield an owned weapon by name.
  Attempt<bool()> AutoReload{"AutoReload"};  ///< Reload an empty magazine, when automatic reloading is on.
  Attempt<bool(std::shared_ptr<ItemType>, int)> AddItem{"AddItem"};      ///< Give items (weapons) by type.
  Attempt<bool(std::shared_ptr<ItemType>, int)> GiveUnits{"GiveUnits"};  ///< Give units (ammunition) by type.

  /// The activity of that name ("Attack", "Reload", "Zoom", "Dead"), or nullptr.
  Activity* FindActivity(std::string_view name);

  /// The handler of the player `object` belongs to (it or a parent), or nullptr.
  static PlayerEventHandler* Of(const engine::GameObject* object);
  /// Of(), with an error naming the missing component and the fix when there is none.
  static PlayerEventHandler* Require(const engine::Component& who);
};

}  // namespace kits::fps
