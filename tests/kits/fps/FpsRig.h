/*
 * Gives the tests a working player without loading a level. BuildPlayer makes the objects and
 * returns a Rig of pointers to the parts a test drives or inspects, and AddWeapon also serves
 * tests that need a further weapon. The player owns no weapon item at first, so a test that wants
 * to shoot calls AddItem and then steps the engine.
 */
#pragma once
// A player built in code, as a level's "Player" object is: event handler first, inventory, a
// camera with the weapons below it, then the handlers. Weapons: "Rifle" (magazine 5, 10 shots/s,
// reload 1 s), "Sniper" (magazine 3, zoom to 20 degrees) and "Pistol" (not given by default).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "kits/fps/Crosshair.h"
#include "kits/fps/ItemType.h"
#include "kits/fps/PlayerController.h"
#include "kits/fps/PlayerDamageHandler.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/WeaponHandler.h"
#include "tests/support/EngineFixture.h"

namespace fps_test {

using kits::fps::ItemKind;
using kits::fps::ItemType;

// The plain pointers refer to objects that live in the engine's scene; a Rig may be copied freely
// but is useful only as long as they exist. The item types are shared and belong to this one Rig.
struct Rig {
  engine::GameObject* player = nullptr;
  engine::Camera* camera = nullptr;
  kits::fps::PlayerEventHandler* events = nullptr;
  kits::fps::PlayerInventory* inventory = nullptr;
  kits::fps::WeaponHandler* weapons = nullptr;
  kits::fps::PlayerDamageHandler* damage = nullptr;
  kits::fps::PlayerLook* look = nullptr;
  std::shared_ptr<ItemType> rifleAmmo = ItemType::Make("RifleAmmo", ItemKind::Unit);
  std::shared_ptr<ItemType> sniperAmmo = ItemType::Make("SniperAmmo", ItemKind::Unit);
  // Built from rifleAmmo, so the ammunition has to stay declared above the weapons: members are
  // initialised in order of declaration.
  std::shared_ptr<ItemType> rifle = ItemType::Make("Rifle", ItemKind::UnitBank, 5, rifleAmmo);
  std::shared_ptr<ItemType> sniper = ItemType::Make("Sniper", ItemKind::UnitBank, 3, sniperAmmo);
  // Shares its ammunition type with the rifle, so both draw on the same units.
  std::shared_ptr<ItemType> pistol = ItemType::Make("Pistol", ItemKind::UnitBank, 7, rifleAmmo);

  kits::fps::Weapon* Weapon(const char* name) const { return weapons->FindWeapon(name); }
};

// The object takes the type's display name, which is the name tests look it up by. Wielding takes
// no time, so a test need not wait before firing. A weapon added after the player is active also
// needs RefreshWeapons.
inline kits::fps::Weapon* AddWeapon(engine::Transform* parent, std::shared_ptr<ItemType> type, float fireRate,
                                    float reload, float zoom) {
  auto* go = engine::GameObject::Create(type->displayName);
  go->transform()->SetParent(parent, false);
  auto* w = go->AddComponent<kits::fps::Weapon>();
  w->SetItemType(type);
  w->fireRate = fireRate;
  w->reloadDuration = reload;
  w->zoomFieldOfView = zoom;
  w->wieldDuration = 0.0f;
  go->AddComponent<kits::fps::ProjectileShooter>()->damage = 12.0f;
  return w;
}

/// Builds the player inactive, then activates it so every component wakes in order.
inline Rig BuildPlayer() {
  Rig r;
  r.player = engine::GameObject::Create("Player");
  r.player->layer = 8;
  r.player->SetActive(false);
  r.events = r.player->AddComponent<kits::fps::PlayerEventHandler>();
  r.inventory = r.player->AddComponent<kits::fps::PlayerInventory>();
  auto* eye = engine::GameObject::Create("FPSCamera");
  eye->transform()->SetParent(r.player->transform(), false);
  // Eye height; targets meant to be hit by a level shot are placed at y 1.6 as well.
  eye->transform()->SetLocalPosition({0, 1.6f, 0});
  r.camera = eye->AddComponent<engine::Camera>();
  AddWeapon(eye->transform(), r.rifle, 10.0f, 1.0f, 0.0f);
  AddWeapon(eye->transform(), r.sniper, 1.0f, 2.0f, 20.0f);
  AddWeapon(eye->transform(), r.pistol, 3.0f, 1.0f, 0.0f);
  // Added once the three weapons hang below the camera, so they are in place when it wakes.
  r.weapons = r.player->AddComponent<kits::fps::WeaponHandler>();
  r.damage = r.player->AddComponent<kits::fps::PlayerDamageHandler>();
  r.look = r.player->AddComponent<kits::fps::PlayerLook>();
  r.player->SetActive(true);
  return r;
}

}  // namespace fps_test
