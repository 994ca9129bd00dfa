// The mission's own controls on the shipped mission scenes, pressed through the real input: the item
// buttons and their keys, the thrown grenade's count with the scene's pool, the look pad's magazine
// purchase, and the sound switch reaching the zombies and the map's ambience.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/automation/ScriptRunner.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/mission/AIPlayer.h"
#include "game/mission/BombHealth.h"
#include "game/mission/GameManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/ui/UIAutomation.h"
#include "game/weapons/GrenadeNumDeal.h"
#include "game/weapons/TouchClick.h"
#include "game/weapons/WeaponHandleControl.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponHandler.h"
#include "kits/pool/SpawnPool.h"
#include "tests/game/mission/MissionFixture.h"

namespace {

using namespace game;
using namespace game::mission;
using engine::ui::automation::ScriptRunner;

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

class MissionControls : public mission_test::ShippedMissionTest {
 protected:
  /// The map's scene at level 0, nobody playing, its first frames run.
  void Start(int map = 0) {
    MissionOptions o;
    o.map = map;
    o.bot = false;
    ASSERT_EQ(BeginMission(o), "");
    gm = GameManager::Instance;
    driver->Step(3);
  }
  /// Runs UI script lines against the scene; the failure text when one fails.
  std::string Script(const std::string& text) {
    std::ostringstream out;
    ScriptRunner runner(*engine, *driver, out);
    AttachWindowAutomation(runner);
    return runner.Run(text) == ScriptRunner::kPassed ? "" : out.str();
  }
  kits::fps::PlayerEventHandler& player() { return *gm->vp_FPPlayer_event; }
  kits::fps::Weapon* Held() { return gm->WeaponHandler->FindWeapon(player().CurrentWeaponName.Get()); }

  GameManager* gm = nullptr;
  ArchiveData& archive = ArchiveData::Instance();
};

TEST_F(MissionControls, EveryMissionSceneCarriesTheItemButtonsAndTheRoundsReadout) {
  for (int map = 0; map < 4; ++map) {
    SCOPED_TRACE("map " + std::to_string(map));
    Start(map);
    EXPECT_EQ(Script("expect-interactable btn_Grenade true\n"
                     "expect-interactable btn_Cure true\n"
                     "expect-text tx_GrenadeNum 10\n"
                     "expect-text tx_CureCount 10\n"
                     "expect-visible img_GrenadeBuy false\n"
                     "expect-visible tx_Ammo true\n"
                     "expect-visible tx_Clip true\n"),
              "");
    kits::fps::Weapon* held = Held();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(Script("expect-text tx_Ammo " + std::to_string(held->ammoCount)), "");
  }
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
}

// Each throw takes one grenade off the save, the first too, with the grenades the scene's pool holds.
TEST_F(MissionControls, TheGrenadeButtonAndItsKeyThrowAndEveryThrowIsCounted) {
  Start();
  auto* pool = engine::FindObjectOfType<kits::SpawnPool>();
  ASSERT_NE(pool, nullptr);
  auto* touch = engine::FindObjectOfType<TouchClick>();
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(Script("click btn_Grenade\nwait 1.5\nexpect-pref BrakkaGrenadeNum 9\nexpect-text tx_GrenadeNum 9"), "");
  EXPECT_TRUE(touch->isFirstGrenade) << "the first throw lights the grenade star";
  EXPECT_EQ(Script("wait 1\nkey G\nwait 1.5\nexpect-pref BrakkaGrenadeNum 8\nexpect-text tx_GrenadeNum 8"), "");
  int counted = 0;
  for (auto* thrown : engine::FindObjectsOfType<GrenadeNumDeal>(true)) counted += thrown->i;
  EXPECT_EQ(counted, 2) << "both throws were the pool's grenades, each counted once";

  // The last grenade goes, then one is bought for 5 gold and thrown at once.
  archive.SetGrenadeNum(0);
  Bus().TriggerEvent(EventStringEnum::OnGrenadeNumChanged);
  EXPECT_EQ(Script("expect-visible img_GrenadeBuy true\nwait 2.1\nclick btn_Grenade\nwait 1.5\n"
                   "expect-pref PlayerGold 5\nexpect-pref BrakkaGrenadeNum 0"),
            "");
}

TEST_F(MissionControls, TheMedicalKitHealsAndTheWeaponKeySwitches) {
  Start();
  gm->DamagePlayerHealth(60.0f);
  ASSERT_LT(gm->GetPlayerHealth(), 100);
  EXPECT_EQ(Script("click btn_Cure\nexpect-pref CureNum 9\nkey H\nexpect-pref CureNum 8\nexpect-text tx_CureCount 8"),
            "");
  EXPECT_EQ(gm->GetPlayerHealth(), gm->MaxPlayerHealth);

  const std::string before = player().CurrentWeaponName.Get();
  EXPECT_EQ(Script("key Q\nwait 1"), "");
  EXPECT_NE(player().CurrentWeaponName.Get(), before);
  EXPECT_EQ(archive.GetPlayerLastUsedWeaponName(), player().CurrentWeaponName.Get());
}

// Every aiming touch lands on the look pad: only a reload the spare rounds cannot pay for buys one.
TEST_F(MissionControls, PressingTheLookPadBuysAMagazineOnlyWhenOneIsNeeded) {
  Start();
  kits::fps::Weapon* held = Held();
  ASSERT_NE(held, nullptr);
  const int cap = held->capacity();
  auto* inventory = gm->playerInventory.get();
  const int cash = archive.GetPlayerCash();
  EXPECT_EQ(Script("click LookPad"), "");
  EXPECT_EQ(archive.GetPlayerCash(), cash) << "a full magazine costs nothing";

  held->ammoCount = cap / 2;
  inventory->SetUnitCount(held->unitType(), 0);
  EXPECT_EQ(Script("click LookPad"), "");
  EXPECT_EQ(archive.GetPlayerCash(), cash - 2 * cap);
  EXPECT_EQ(inventory->GetUnitCount(held->unitType().get()), cap);
  EXPECT_EQ(archive.GetWeaponBulletCount(held->weaponName()), cap / 2 + cap);

  EXPECT_EQ(Script("click LookPad"), "");
  EXPECT_EQ(archive.GetPlayerCash(), cash - 2 * cap) << "spare rounds now pay the reload";
}

TEST_F(MissionControls, TheSoundSwitchReachesTheZombies) {
  archive.SetSoundIsOn(false);
  Start();
  driver->RunFor(3.0f);  // the first zombies come out
  auto zombies = engine::FindObjectsOfType<AIPlayer>();
  ASSERT_FALSE(zombies.empty());
  auto* source = zombies[0]->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->volume, 0.0f) << "spawned while the sound is off";

  // The settings window's switch: store it, then tell every source.
  archive.SetSoundIsOn(true);
  Bus().TriggerEvent(EventStringEnum::OnVolumeChanged);
  EXPECT_FLOAT_EQ(source->volume, 0.9f);
  archive.SetSoundIsOn(false);
  Bus().TriggerEvent(EventStringEnum::OnVolumeChanged);
  EXPECT_EQ(source->volume, 0.0f);
}

TEST_F(MissionControls, EveryMapHasItsAmbienceAndItFollowsTheSoundSwitch) {
  for (int map = 0; map < 4; ++map) {
    SCOPED_TRACE("map " + std::to_string(map));
    Start(map);
    engine::GameObject* ambience = engine::GameObject::Find("Ambience");
    ASSERT_NE(ambience, nullptr);
    auto* source = ambience->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    bool sounded = false;
    for (int frame = 0; frame < 60 * 21 && !sounded; ++frame) {  // the longest wait is 20 s
      driver->Step(1);
      sounded = source->isPlaying();
    }
    EXPECT_TRUE(sounded) << "an ambient sound within its longest wait";
    archive.SetSoundIsOn(false);
    Bus().TriggerEvent(EventStringEnum::OnVolumeChanged);
    EXPECT_EQ(source->volume, 0.0f);
    archive.SetSoundIsOn(true);
    Bus().TriggerEvent(EventStringEnum::OnVolumeChanged);
  }
}

// Blasts are seen: a shot barrel blows up after its fuse, and it and a thrown grenade leave fire and
// smoke that go once their particles have flown.
TEST_F(MissionControls, AShotBarrelBlowsUpAndEveryBlastShowsItsEffect) {
  Start();
  engine::GameObject* barrel = engine::GameObject::Find("Barrel1");
  ASSERT_NE(barrel, nullptr);
  auto* fuse = barrel->GetComponent<BombHealth>();
  ASSERT_NE(fuse, nullptr) << "every explosive barrel of the maps carries its fuse";
  fuse->Damage(engine::Vec3::forward * 4.0f, 12);
  driver->RunFor(1.0f);  // the long fuse: 0.8 s
  EXPECT_EQ(engine::GameObject::Find("Barrel1"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Effect_Explosion"), nullptr);
  driver->RunFor(3.0f);
  EXPECT_EQ(engine::GameObject::Find("Effect_Explosion"), nullptr) << "the effect goes after its time";

  EXPECT_EQ(Script("click btn_Grenade\nwait 2.2"), "");
  EXPECT_NE(engine::GameObject::Find("Effect_Explosion"), nullptr) << "the grenade's blast";
}

}  // namespace
