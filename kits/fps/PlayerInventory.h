#pragma once
// The player's inventory: counts of items by type (owning a weapon = holding its UnitBank item)
// and unit banks, one count per Unit type (spare rounds of a kind of ammunition, grenades).
// Loaded rounds live in each Weapon's magazine; taking a shot goes through TryRemoveUnits(weapon),
// reloading moves units from the bank into the magazine (RefillMagazine).
//
// Binds the event handler's AddItem and GiveUnits attempts.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "kits/fps/ItemType.h"

namespace kits::fps {

class Weapon;
class PlayerEventHandler;

class PlayerInventory : public engine::MonoBehaviour {
 public:
  /// What the inventory holds when it wakes (data: "startItems", "startUnits").
  struct Entry {
    engine::Asset<ItemType> type;  ///< serialised as "type": a resource path
    int count = 1;                 ///< [Limit: >= 0]
    void Serialize(engine::Archive& ar);
  };
  std::vector<Entry> startItems;
  std::vector<Entry> startUnits;
  /// Wield a weapon as soon as its item is added while nothing is held.
  bool autoWield = true;

  /// Kit point: after every removal of rounds from a weapon's magazine (each shot), with the
  /// weapon and the rounds taken. Fires from TryRemoveUnits(Weapon&, ...) after a successful removal.
  std::function<void(Weapon& bank, int amount)> onUnitsRemoved;

  /// Adds `amount` items (a Unit type goes to its bank). False for a null type or amount <= 0.
  bool TryAddItem(std::shared_ptr<ItemType> type, int amount = 1);
  /// Removes up to the count held; false when none is held.
  bool TryRemoveItem(const ItemType* type, int amount = 1);
  int GetItemCount(const ItemType* type) const;
  bool HaveItem(const ItemType* type) const { return GetItemCount(type) > 0; }

  /// Adds units to the bank of a Unit type. False for a null or non-Unit type, or amount <= 0.
  bool TryGiveUnits(std::shared_ptr<ItemType> unitType, int amount);
  /// Takes units from a bank; false (nothing taken) when it holds fewer.
  bool TryRemoveUnits(const ItemType* unitType, int amount);
  int GetUnitCount(const ItemType* unitType) const;
  /// Sets a bank's count (negative reads as 0). False for a null or non-Unit type.
  bool SetUnitCount(std::shared_ptr<ItemType> unitType, int count);

  /// Takes `amount` rounds out of a weapon's magazine (a shot). False, nothing taken, when it holds
  /// fewer. Calls DoRemoveUnits, then onUnitsRemoved.
  bool TryRemoveUnits(Weapon& bank, int amount);
  /// Moves spare units into the weapon's magazine up to its capacity; returns the rounds moved.
  int RefillMagazine(Weapon& bank);

  void Awake() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 protected:
  /// The removal itself; a game may derive to act around it (and register its type instead).
  virtual bool DoRemoveUnits(Weapon& bank, int amount);

 private:
  struct Count {
    std::shared_ptr<ItemType> type;
    int count = 0;
  };
  Count* Find(std::vector<Count>& list, const ItemType* type);
  const Count* Find(const std::vector<Count>& list, const ItemType* type) const;

  std::vector<Count> items_;
  std::vector<Count> units_;
  engine::Ref<PlayerEventHandler> handler_;
};

}  // namespace kits::fps
