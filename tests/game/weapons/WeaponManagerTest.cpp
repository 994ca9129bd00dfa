// The catalogue: order, ownership read from and written to the save, upgrade levels at start-up,
// lookups by name, and the defaults it lends the archive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/persistence/ArchiveData.h"
#include "game/persistence/GamePlayData.h"
#include "tests/game/weapons/WeaponTestSupport.h"

namespace game::testing {
namespace {

using ::testing::ElementsAreArray;

// Checks how WeaponManager ties its sorted weapon list to the save, where character i of the
// ownership string belongs to the weapon with index i. Tests put strings and upgrade levels in
// place first and then call MakeCatalogue, whose single frame runs the start-up that reads them;
// later changes to the string need InitWeapon. Flags changed in memory reach the save through
// Save2File or when the boot object is deactivated. The remaining tests cover lookups by name, the
// defaults lent to the archive, and a list with a gap, which must not be written.
std::vector<bool> OwnedFlags(const WeaponManager& m) {
  std::vector<bool> out;
  for (const auto& w : m.Weapons) out.push_back(w->owned);
  return out;
}

// Stricter than the catalogue: here only '1' means owned, there everything but '0' does. Expected
// strings therefore use just these two characters, one for each of the 11 weapons, since the
// vectors are compared by length too.
std::vector<bool> Flags(std::string_view ones) {
  std::vector<bool> out;
  for (char c : ones) out.push_back(c == '1');
  return out;
}

class WeaponManagerTest : public WeaponTest {};

TEST_F(WeaponManagerTest, CatalogueIsSortedByIndexWithTheStartersFirst) {
  WeaponManager* m = MakeCatalogue();
  ASSERT_EQ(WeaponManager::Instance, m);
  std::vector<std::string> names;
  for (const auto& w : m->Weapons) names.push_back(w->WeaponName());
  EXPECT_THAT(names, ElementsAreArray({"Desert", "MP5K", "Python", "P90", "AK47", "M4A1", "SCAR", "AWM", "M249",
                                       "Minigun", "Grenade"}));
  // Index and position must agree, because the ownership string stores no names, only positions.
  for (size_t i = 0; i < m->Weapons.size(); ++i) EXPECT_EQ(m->Weapons[i]->weaponIndex, static_cast<int>(i));
  EXPECT_TRUE(m->IndicesIntact());
}

// Stored string -> owned flags after start-up, and what the next save writes.
struct OwnershipCase {
  // Also becomes the test's name through the generator below, so it must be unique and hold only
  // letters, digits or underscores.
  const char* label;
  std::optional<std::string> stored;  ///< nullopt: nothing stored
  const char* owned;
  // Differs from the next field because start-up writes only when nothing or an empty string is
  // stored. An existing "1101" stays as it is until Save2File pads it to "11010000000".
  const char* writtenAtStart;  ///< the entry right after start-up
  const char* savedAfter;      ///< the entry after Save2File
};

// GoogleTest finds this by argument-dependent lookup and prints the label in failures instead of
// the struct's raw bytes.
void PrintTo(const OwnershipCase& c, std::ostream* os) { *os << c.label; }

class OwnershipStringTest : public WeaponTest, public ::testing::WithParamInterface<OwnershipCase> {};

TEST_P(OwnershipStringTest, ReadsAndWritesTheStoredString) {
  const OwnershipCase& c = GetParam();
  if (c.stored) PlayerPrefs::SetString(WeaponManager::kOwnedWeaponKey, *c.stored);
  WeaponManager* m = MakeCatalogue();
  EXPECT_EQ(OwnedFlags(*m), Flags(c.owned));
  // Has to be read before Save2File, which replaces the entry with one of full length.
  EXPECT_EQ(StoredOwnership(), c.writtenAtStart);
  m->Save2File(false);
  EXPECT_EQ(StoredOwnership(), c.savedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnershipStringTest,
    ::testing::Values(
        OwnershipCase{"FreshInstall", std::nullopt, "11000000000", "11000000000", "11000000000"},
        OwnershipCase{"EmptyEntryIsAFreshInstall", std::string(""), "11000000000", "11000000000", "11000000000"},
        // Weapon 1 reads as not owned until the next save writes the first two positions again.
        OwnershipCase{"FirstTwoAlwaysWritten", std::string("10100"), "10100000000", "10100", "11100000000"},
        // A newer build added weapons: they start not owned.
        OwnershipCase{"ShorterThanTheCatalogue", std::string("1101"), "11010000000", "1101", "11010000000"},
        OwnershipCase{"LongerTailIgnored", std::string("1111111111111111"), "11111111111", "1111111111111111",
                      "11111111111"},
        // Only '0' means not owned.
        OwnershipCase{"AnyOtherCharacterIsOwned", std::string("11x0?"), "11101000000", "11x0?", "11101000000"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(WeaponManagerTest, PurchasesPersistThroughSave2FileAndInitWeaponRereads) {
  WeaponManager* m = MakeCatalogue();
  // Changes memory only. AWM has index 7, so the save below turns the eighth character into a 1.
  m->GetWeaponItemByName("AWM")->owned = true;
  m->Save2File(false);
  EXPECT_EQ(StoredOwnership(), "11000001000");
  PlayerPrefs::SetString(WeaponManager::kOwnedWeaponKey, "11001");  // e.g. a merged cloud record
  // The string wins over memory: AWM, bought above but absent from "11001", is lost, and AK47 at
  // index 4 becomes owned.
  m->InitWeapon();
  EXPECT_EQ(OwnedFlags(*m), Flags("11001000000"));
}

TEST_F(WeaponManagerTest, ClearWeaponTestSwitchKeepsTheFirstThree) {
  PlayerPrefs::SetString(WeaponManager::kOwnedWeaponKey, "11111111111");
  GameObject* boot = GameObject::Create("LoadingOnces");
  auto* m = boot->AddComponent<WeaponManager>();
  // Set between AddComponent and the first frame, because start-up reads the switch; MakeCatalogue
  // with its default argument would already have run that frame.
  m->isClearWeaponTest = true;
  Step();
  EXPECT_EQ(StoredOwnership(), "11100000000");
  EXPECT_EQ(OwnedFlags(*m), Flags("11100000000"));
}

TEST_F(WeaponManagerTest, DeactivatingTheBootObjectSavesOwnership) {
  WeaponManager* m = MakeCatalogue();
  m->GetWeaponItemByName("P90")->owned = true;
  // No Save2File call here: deactivation alone must write P90, index 3, into the string.
  m->gameObject()->SetActive(false);
  EXPECT_EQ(StoredOwnership(), "11010000000");
}

TEST_F(WeaponManagerTest, SignInRewardListFollowsTheFlagsInCatalogueOrder) {
  WeaponManager* m = MakeCatalogue();
  std::vector<std::string> names;
  for (const auto& w : m->signInRewardWeaponList) names.push_back(w->WeaponName());
  EXPECT_THAT(names, ElementsAreArray({"Python", "AK47", "SCAR", "M249"}));
  m->InitWeapon();  // refilled, not appended to
  // Appending on the second call would give 8.
  EXPECT_EQ(m->signInRewardWeaponList.size(), 4u);
}

TEST_F(WeaponManagerTest, UpgradesApplyUpToTheFirstWeaponNotOwned) {
  auto& archive = ArchiveData::Instance();
  PlayerPrefs::SetString(WeaponManager::kOwnedWeaponKey, "1101");
  archive.SetWeaponUpgradeLevel("Desert", 5);
  archive.SetWeaponUpgradeLevel("MP5K", 2);
  // A level is stored for this weapon too, so that its unchanged values below prove the pass
  // stopped early and not that there was nothing to apply.
  archive.SetWeaponUpgradeLevel("P90", 3);
  WeaponManager* m = MakeCatalogue();
  // Expected values come from the loaded table and not from literals, so rebalancing the upgrade
  // lists does not break the test.
  const auto& table = UIWeaponData::Instance().weaponAttributeDic;
  WeaponItem* desert = m->GetWeaponItemByName("Desert");
  WeaponItem* mp5k = m->GetWeaponItemByName("MP5K");
  WeaponItem* p90 = m->GetWeaponItemByName("P90");
  // Level 5 is the sixth value of each list.
  EXPECT_EQ(desert->Damage, table.at("Desert").weaponAttackList[5]);
  EXPECT_EQ(desert->type->capacity, table.at("Desert").weaponClipList[5]);
  EXPECT_EQ(mp5k->Damage, table.at("MP5K").weaponAttackList[2]);
  EXPECT_EQ(mp5k->type->capacity, table.at("MP5K").weaponClipList[2]);
  // Owned 1,1,0,1: weapon 3 sits after the first weapon not owned and keeps its record's values.
  EXPECT_EQ(p90->Damage, 10);
  EXPECT_EQ(p90->type->capacity, 50);
  // Stopping the upgrades does not touch ownership, which is read for the whole list.
  EXPECT_TRUE(p90->owned);
}

TEST_F(WeaponManagerTest, AWeaponWithoutAnAttributeRowIsReportedAndTheRestStillUpgrade) {
  // Must precede start-up, where the rows are looked up. The fixture clears the table after each
  // test and loads it again before the next, so the loss stays here.
  UIWeaponData::Instance().weaponAttributeDic.erase("Desert");
  ArchiveData::Instance().SetWeaponUpgradeLevel("Desert", 2);
  ArchiveData::Instance().SetWeaponUpgradeLevel("MP5K", 4);
  WeaponManager* m = MakeCatalogue();
  EXPECT_TRUE(engine::Log::Contains("不存在此keyDesert", engine::LogLevel::Error));
  EXPECT_EQ(m->Weapons[0]->Damage, 12);  // unchanged
  // A missing row skips just its own weapon, unlike a weapon not owned, which ends the pass.
  EXPECT_EQ(m->Weapons[1]->Damage, UIWeaponData::Instance().weaponAttributeDic.at("MP5K").weaponAttackList[4]);
}

TEST_F(WeaponManagerTest, AStoredLevelOutsideTheTableLeavesTheWeaponAlone) {
  // Each list has six values, levels 0 to 5, so these are the nearest levels outside at either
  // end.
  for (int bad : {6, -1}) {
    ArchiveData::Instance().SetWeaponUpgradeLevel("Desert", bad);
    WeaponManager* m = MakeCatalogue();
    EXPECT_EQ(m->Weapons[0]->Damage, 12) << bad;
    EXPECT_EQ(m->Weapons[0]->type->capacity, 7) << bad;
    EXPECT_TRUE(engine::Log::Contains("has no upgrade level " + std::to_string(bad), engine::LogLevel::Error));
    Component::DestroyImmediate(m->gameObject());
  }
}

TEST_F(WeaponManagerTest, GetWeaponItemByNameIsExactAndLogsEachComparison) {
  WeaponManager* m = MakeCatalogue();
  // Drops what start-up logged, so the checks below see only this lookup.
  engine::Log::Clear();
  WeaponItem* python = m->GetWeaponItemByName("Python");
  ASSERT_NE(python, nullptr);
  EXPECT_EQ(python->weaponIndex, 2);
  EXPECT_TRUE(engine::Log::Contains("Desert Python"));
  EXPECT_TRUE(engine::Log::Contains("Python Python"));
  // P90 has index 3, right behind Python, so it would be the next one compared.
  EXPECT_FALSE(engine::Log::Contains("P90 Python"));  // the search stops at the first match
  // The comparison is case-sensitive, and a name without a match gives null, which callers must
  // check before use.
  EXPECT_EQ(m->GetWeaponItemByName("python"), nullptr);
  EXPECT_EQ(m->GetWeaponItemByName(""), nullptr);
  EXPECT_EQ(m->GetWeaponItemByName("Nope"), nullptr);
}

TEST_F(WeaponManagerTest, LendsTheArchiveItsDefaultsWhileItExists) {
  auto& archive = ArchiveData::Instance();
  WeaponManager* m = MakeCatalogue();
  // No count is stored for AWM, so the archive asks the catalogue; a name the catalogue does not
  // know gives 0.
  EXPECT_EQ(archive.GetWeaponBulletCount("AWM"), m->GetWeaponItemByName("AWM")->weaponClipCount);
  EXPECT_EQ(archive.GetWeaponBulletCount("NotAWeapon"), 0);
  m->localFirstWeapon = "Desert";
  EXPECT_EQ(archive.GetPlayerLastUsedWeaponName(), "Desert");
  std::string record = GamePlayData::BuildRecord(1);
  EXPECT_NE(record.find("\"WeaponAttributeLevel\""), std::string::npos);

  Component::DestroyImmediate(m->gameObject());
  EXPECT_EQ(WeaponManager::Instance, nullptr);
  // With the catalogue gone the archive falls back on its own defaults, 0 rounds and MP5K, instead
  // of using a dead instance.
  EXPECT_EQ(archive.GetWeaponBulletCount("AWM"), 0);
  EXPECT_EQ(archive.GetPlayerLastUsedWeaponName(), "MP5K");
}

// A record that failed to load leaves a gap in the indices: positions no longer match the save,
// so the stored string must not be rewritten.
class BrokenCatalogueTest : public WeaponTest {
 protected:
  // Differs from WeaponTest only in the first root, which supplies the records with the gap.
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "weapons" / "gap", OUTBREAK_TEST_CONTENT_DIR,
            OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
};

TEST_F(BrokenCatalogueTest, AGapInTheIndicesKeepsTheStoredOwnership) {
  PlayerPrefs::SetString(WeaponManager::kOwnedWeaponKey, "11011");
  WeaponManager* m = MakeCatalogue();
  EXPECT_FALSE(m->IndicesIntact());
  EXPECT_TRUE(engine::Log::Contains("indices must run 0, 1, 2", engine::LogLevel::Error));
  // The save must do nothing here. If, say, weapon 2 were missing, weapon 3 would sit at position
  // 2 and its flag would be stored as weapon 2's.
  m->Save2File(false);
  EXPECT_EQ(StoredOwnership(), "11011");
  // A fresh install is not written either, so nothing positional is stored from a broken list.
  PlayerPrefs::DeleteKey(WeaponManager::kOwnedWeaponKey);
  m->InitWeapon();
  EXPECT_EQ(StoredOwnership(), "<none>");
  // Only the writing is held back: the starter is still owned in memory, so the game stays
  // playable.
  EXPECT_TRUE(m->Weapons[0]->owned);
}

}  // namespace
}  // namespace game::testing
