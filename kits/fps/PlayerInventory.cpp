/*
 * Counts what the player owns in two lists, one for items and one for units, and moves rounds
 * between the unit bank and a weapon's magazine. Awake binds the handler's attempts and then fills
 * both lists from the start data through the same methods the game uses. Item types of kind Unit
 * are routed to the unit list, so callers need not tell the two apart. Entries are created on
 * first use and stay in the list when their count falls to zero.
 */
#include "kits/fps/PlayerInventory.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/Weapon.h"

namespace kits::fps {

void PlayerInventory::Entry::Serialize(engine::Archive& ar) {
  ar.Field("type", type);
  ar.Field("count", count);
  if (ar.IsReading() && count < 0) throw engine::SerializeError(ar.where() + ".count: expected a whole number >= 0");
}

// Types match by address, not by name, so callers have to pass the same shared ItemType object.
// The returned pointer is valid until the list next grows.
PlayerInventory::Count* PlayerInventory::Find(std::vector<Count>& list, const ItemType* type) {
  for (auto& c : list)
    if (c.type.get() == type) return &c;
  return nullptr;
}

const PlayerInventory::Count* PlayerInventory::Find(const std::vector<Count>& list, const ItemType* type) const {
  for (auto& c : list)
    if (c.type.get() == type) return &c;
  return nullptr;
}

void PlayerInventory::Awake() {
  handler_ = PlayerEventHandler::Require(*this);
  if (handler_) {
    handler_->AddItem.Bind(
        [this](std::shared_ptr<ItemType> type, int amount) { return TryAddItem(std::move(type), amount); });
    handler_->GiveUnits.Bind(
        [this](std::shared_ptr<ItemType> type, int amount) { return TryGiveUnits(std::move(type), amount); });
  }
  // Start entries go through the normal add path, so autoWield applies to them as well. Entries
  // with a count of 0 are legal data and are skipped.
  for (auto& e : startItems)
    if (e.type && e.count > 0) TryAddItem(e.type.ptr, e.count);
  for (auto& e : startUnits)
    if (e.type && e.count > 0) TryGiveUnits(e.type.ptr, e.count);
}

void PlayerInventory::OnDestroy() {
  if (handler_) {
    handler_->AddItem.Unbind();
    handler_->GiveUnits.Unbind();
  }
}

bool PlayerInventory::TryAddItem(std::shared_ptr<ItemType> type, int amount) {
  if (!type || amount <= 0) return false;
  if (type->kind == ItemKind::Unit) return TryGiveUnits(std::move(type), amount);
  Count* c = Find(items_, type.get());
  if (!c) {
    items_.push_back({type, 0});
    // Looked up after the push, since growing the vector may move its elements.
    c = &items_.back();
  }
  c->count += amount;
  // The count is already raised here, so the weapon is owned when the wield attempt asks for it.
  // The bound() check comes before Get because the name may have no provider yet. A refused wield
  // does not undo the add.
  if (autoWield && type->kind == ItemKind::UnitBank && handler_ && handler_->CurrentWeaponName.bound() &&
      handler_->CurrentWeaponName.Get().empty())
    handler_->SetWeaponByName.Try(type->displayName);
  return true;
}

bool PlayerInventory::TryRemoveItem(const ItemType* type, int amount) {
  Count* c = Find(items_, type);
  if (!c || c->count <= 0 || amount <= 0) return false;
  // Takes what there is: removing 5 of 2 leaves 0 and succeeds, unlike TryRemoveUnits, which
  // refuses.
  c->count = std::max(0, c->count - amount);
  return true;
}

int PlayerInventory::GetItemCount(const ItemType* type) const {
  const Count* c = Find(items_, type);
  return c ? c->count : 0;
}

bool PlayerInventory::TryGiveUnits(std::shared_ptr<ItemType> unitType, int amount) {
  if (!unitType || unitType->kind != ItemKind::Unit || amount <= 0) return false;
  Count* c = Find(units_, unitType.get());
  if (!c) {
    units_.push_back({unitType, 0});
    c = &units_.back();
  }
  c->count += amount;
  return true;
}

bool PlayerInventory::TryRemoveUnits(const ItemType* unitType, int amount) {
  Count* c = Find(units_, unitType);
  if (!c || amount <= 0 || c->count < amount) return false;
  c->count -= amount;
  return true;
}

int PlayerInventory::GetUnitCount(const ItemType* unitType) const {
  const Count* c = Find(units_, unitType);
  return c ? c->count : 0;
}

bool PlayerInventory::SetUnitCount(std::shared_ptr<ItemType> unitType, int count) {
  if (!unitType || unitType->kind != ItemKind::Unit) return false;
  Count* c = Find(units_, unitType.get());
  if (!c) {
    units_.push_back({unitType, 0});
    c = &units_.back();
  }
  c->count = std::max(0, count);
  return true;
}

bool PlayerInventory::TryRemoveUnits(Weapon& bank, int amount) {
  if (!DoRemoveUnits(bank, amount)) return false;
  // Reported after the magazine has changed, so the listener sees the remaining rounds.
  if (onUnitsRemoved) onUnitsRemoved(bank, amount);
  return true;
}

bool PlayerInventory::DoRemoveUnits(Weapon& bank, int amount) {
  if (amount <= 0 || bank.ammoCount < amount) return false;
  bank.ammoCount -= amount;
  return true;
}

int PlayerInventory::RefillMagazine(Weapon& bank) {
  const auto& unit = bank.unitType();
  if (!unit) return 0;
  Count* c = Find(units_, unit.get());
  // A negative ammoCount is treated as an empty magazine. With capacity 30, 12 loaded and 10
  // spare, the room is 18, so 10 move, leaving 22 loaded and 0 spare.
  int room = std::max(0, bank.capacity() - std::max(0, bank.ammoCount));
  int moved = c ? std::min(room, c->count) : 0;
  if (moved <= 0) return 0;
  c->count -= moved;
  bank.ammoCount = std::max(0, bank.ammoCount) + moved;
  return moved;
}

// Covers the start data and not the running counts in items_ and units_.
void PlayerInventory::Serialize(engine::Archive& ar) {
  ar.Field("startItems", startItems);
  ar.Field("startUnits", startUnits);
  ar.Field("autoWield", autoWield);
}

}  // namespace kits::fps
