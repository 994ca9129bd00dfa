// The packaged weapon content: records, kit item types, icons, models, pick-ups, the C4 charge and
// the bullet templates, checked against the attribute table they must agree with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/MeshRenderer.h"
#include "game/weapons/WeaponZoom.h"
#include "game/weapons/WeaponZoomSelected.h"
#include "kits/fps/Layers.h"
#include "tests/game/weapons/WeaponTestSupport.h"

namespace game::testing {
namespace {

// Holds the packaged weapon data against the other places that describe the same weapons, and
// builds the objects the game makes from it. The first three tests walk the catalogue from
// MakeCatalogue; the last loads broken records through a resource store of its own. The error log
// serves both sides: good content must leave it empty, while a bad record must leave a message
// that names its file and field.
class WeaponContentTest : public WeaponTest {};

TEST_F(WeaponContentTest, RecordsAgreeWithTheKitTypesAndTheAttributeTable) {
  WeaponManager* m = MakeCatalogue(false);
  // Stops here on a short catalogue, because the next lines index into it.
  ASSERT_GE(m->Weapons.size(), 10u);
  EXPECT_TRUE(engine::Log::Errors().empty()) << ::testing::PrintToString(engine::Log::Errors());
  EXPECT_EQ(m->Weapons[0]->WeaponName(), "Desert");
  EXPECT_EQ(m->Weapons[1]->WeaponName(), "MP5K");
  std::set<WeaponType> types;
  const auto& table = UIWeaponData::Instance().weaponAttributeDic;
  for (const auto& w : m->Weapons) {
    const std::string& name = w->WeaponName();
    SCOPED_TRACE(name);
    ASSERT_TRUE(w->type);
    EXPECT_EQ(w->type->kind, kits::fps::ItemKind::UnitBank);
    ASSERT_TRUE(w->_bulletType);
    EXPECT_EQ(w->type->unitType, w->_bulletType);  // reloads take the record's ammunition
    EXPECT_EQ(w->name, name);                      // file name = weapon name
    // Must stop the test when the row is missing, since at() below would throw.
    ASSERT_TRUE(table.count(name));
    const auto& row = table.at(name);
    EXPECT_EQ(row.weaponIndex, w->weaponIndex);
    // The record holds the level-0 values, so a weapon not yet upgraded reads the same either way.
    EXPECT_EQ(w->Damage, row.weaponAttackList[0]);
    EXPECT_EQ(w->type->capacity, row.weaponClipList[0]);
    EXPECT_GE(w->weaponClipCount, w->type->capacity);
    ASSERT_TRUE(w->whiteGunSprite);
    EXPECT_EQ(w->whiteGunSprite->texture->width(), 256);
    EXPECT_EQ(w->whiteGunSprite->texture->height(), 96);
    EXPECT_EQ(w->type->icon, w->whiteGunSprite);
    // Gathers the types across the whole catalogue. The comparison after the loop is exact, so
    // each of the five must occur and no other may.
    types.insert(w->weaponType);
  }
  EXPECT_EQ(types, (std::set<WeaponType>{WeaponType::Pistola, WeaponType::Rifle, WeaponType::MachineGun,
                                         WeaponType::Sniper, WeaponType::Grenade}));
}

TEST_F(WeaponContentTest, FlagsAndPricesMakeAProgression) {
  WeaponManager* m = MakeCatalogue();
  int grenades = 0, trials = 0, signIns = 0, lastCash = -1, lastGold = -1;
  for (const auto& w : m->Weapons) {
    SCOPED_TRACE(w->WeaponName());
    if (w->isGrenade) {
      ++grenades;
      // The grenade's record and the manager's idea of the grenade's name have to agree.
      EXPECT_EQ(w->WeaponName(), m->GrenadeName());
      EXPECT_FALSE(w->isGun);
      EXPECT_EQ(w->weaponType, WeaponType::Grenade);
      EXPECT_GT(w->grenadeBeSoldNum_Money, 0);
      // The grenade is sold by its own price, so it leaves the loop before the price comparison
      // and does not disturb it.
      continue;
    }
    EXPECT_TRUE(w->isGun);
    // The two starters are free and are offered neither as a trial nor as a sign-in reward.
    if (w->weaponIndex < 2) {
      EXPECT_EQ(w->cashPrice, 0);  // everybody owns the starters
      EXPECT_FALSE(w->isCanTryWeapon || w->isCanSignInReward);
    } else {
      EXPECT_GT(w->cashPrice, lastCash);
      EXPECT_GT(w->goldPrice, lastGold);
    }
    // Starters are remembered as well, so the first paid weapon must cost more than 0 cash. After
    // that each weapon must cost more than the one before it, in cash and in gold, so the order of
    // the catalogue matters.
    lastCash = w->cashPrice;
    lastGold = w->goldPrice;
    // Adds 1 for a weapon that can be tried and 0 for the others.
    trials += w->isCanTryWeapon;
    signIns += w->isCanSignInReward;
  }
  EXPECT_EQ(grenades, 1);
  EXPECT_GE(trials, 2);
  EXPECT_GE(signIns, 2);
  // The grenade never counts as owned and upgrades stop at the first weapon not owned: it is last.
  EXPECT_TRUE(m->Weapons.back()->isGrenade);
  WeaponItem* awm = m->GetWeaponItemByName("AWM");
  ASSERT_NE(awm, nullptr);
  EXPECT_EQ(awm->weaponType, WeaponType::Sniper);
}

TEST_F(WeaponContentTest, ModelsPickUpsChargeAndBulletsBuild) {
  WeaponManager* m = MakeCatalogue();
  for (const auto& w : m->Weapons) {
    const std::string& name = w->WeaponName();
    SCOPED_TRACE(name);
    auto model = ResourceManager::Instance().GetUIWeaponItem(name);
    ASSERT_TRUE(model);
    GameObject* go = engine::Instantiate(*model);
    ASSERT_NE(go, nullptr);
    EXPECT_GE(go->GetComponentsInChildren<engine::MeshRenderer>().size(), 4u);
    // Compares two truths, so it works both ways: a sniper model must have the component and the
    // other models must not.
    EXPECT_EQ(go->GetComponent<WeaponZoomSelected>() != nullptr, w->weaponType == WeaponType::Sniper);
    // The grenade has a model to show but is not checked for a pick-up.
    if (w->isGrenade) continue;
    auto pickUp = ResourceManager::Instance().GetPickUpWeaponItem(name);
    ASSERT_TRUE(pickUp);
    GameObject* p = engine::Instantiate(*pickUp);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->layer, kits::fps::layers::kPickup);
    auto* trigger = p->GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    // A trigger reports the overlap without blocking whoever walks into it.
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_FALSE(p->GetComponentsInChildren<engine::MeshRenderer>().empty());
  }
  auto c4 = ResourceManager::Instance().GetC4Explosion();
  ASSERT_TRUE(c4);
  GameObject* charge = engine::Instantiate(*c4);
  ASSERT_NE(charge, nullptr);
  // The lamp is found by its node name, so renaming it in the content breaks this.
  EXPECT_NE(charge->transform()->Find("Lamp"), nullptr);
  for (const char* path : {"Game/Bullet/Bullet", "Game/Bullet/BulletAWM", "Game/Bullet/BulletTrack"})
    EXPECT_NE(Spawn(path), nullptr) << path;
  // Checked last to cover the loads above: a resource can load and still have logged an error, as
  // the bad records below show.
  EXPECT_TRUE(engine::Log::Errors().empty()) << ::testing::PrintToString(engine::Log::Errors());
}

// Bad records are refused or reduced with an error naming the file, the line and the field, never
// loaded as something else.
TEST_F(WeaponContentTest, BadRecordsAreReportedWithTheField) {
  // "loads" separates a refused record, which gives null, from a reduced one, which loads without
  // its item type. "error" is only a part of the expected message.
  struct Case {
    const char* file;
    bool loads;
    const char* error;
  };
  const Case cases[] = {
      {"OwnedField", false, "line 3: owned: unknown field"},
      {"BrokenJson", false, "invalid JSON at line 3, column 20"},
      {"NoIndex", false, "weaponIndex: required"},
      {"UnknownWeaponType", false, "weaponType: expected one of"},
      {"NegativePrice", false, "cashPrice: expected a whole number >= 0"},
      {"DamageNotANumber", false, "line 3: Damage: expected a whole number"},
      {"MissingItemType", true, "type: no item type at \"Data/ItemTypes/Nope\""},
      {"SwappedItemTypes", true, "is not a UnitBank item type"},
  };
  // One store over two roots, the broken records and the shipped content.
  engine::ResourceStore store(
      {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "weapons" / "records", OUTBREAK_TEST_CONTENT_DIR});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Emptied for each case, so that a message from an earlier record cannot satisfy this one.
    engine::Log::Clear();
    auto w = store.Load<WeaponItem>(std::string("BadWeapons/") + c.file);
    EXPECT_EQ(w != nullptr, c.loads);
    EXPECT_TRUE(engine::Log::Contains(c.error, engine::LogLevel::Error))
        << ::testing::PrintToString(engine::Log::Errors());
    EXPECT_TRUE(engine::Log::Contains(c.file, engine::LogLevel::Error));
    if (w) {
      // Reached by the two records with a bad item type. The type stays null, so a wrong kind is
      // never passed on as the weapon's own.
      EXPECT_EQ(w->type, nullptr);
    }
  }
}

}  // namespace
}  // namespace game::testing
