// While zoomed the held weapon is not drawn: its renderers are switched off, never its objects, and
// every way a zoom ends brings back exactly what it hid.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "tests/kits/fps/FpsRig.h"

namespace fps_test {
namespace {

// Counts how often its object went away (or it was switched off): a zoom must not look like that.
struct OffCounter : engine::Component {
  int offs = 0;
  void OnDisable() override { ++offs; }
};

class ZoomHidesWeaponTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rig = BuildPlayer();
    // The sniper: a body with a scope on it, a laser sight switched off and a muzzle flash that
    // shows only while it fires; the rifle has a body of its own.
    engine::Transform* sniper = rig.Weapon("Sniper")->transform();
    body = Part(sniper, "Body")->AddComponent<engine::MeshRenderer>();
    counter = body->gameObject()->AddComponent<OffCounter>();
    scope = Part(body->transform(), "Scope")->AddComponent<engine::MeshRenderer>();
    laser = Part(sniper, "Laser")->AddComponent<engine::LineRenderer>();
    laser->SetEnabled(false);
    flash = Part(sniper, "Flash")->AddComponent<engine::ParticleSystem>();
    flash->gameObject()->SetActive(false);
    rifleBody = Part(rig.Weapon("Rifle")->transform(), "Body")->AddComponent<engine::MeshRenderer>();

    ASSERT_TRUE(rig.events->AddItem.Try(rig.rifle, 1));
    ASSERT_TRUE(rig.events->AddItem.Try(rig.sniper, 1));
    rig.inventory->SetUnitCount(rig.sniperAmmo, 6);
    ASSERT_TRUE(rig.events->SetWeaponByName.Try("Sniper"));
    Step();
  }
  static engine::GameObject* Part(engine::Transform* parent, const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go;
  }
  /// "on"/"off" for body, scope, laser, flash, in that order.
  std::string Drawn() const {
    std::string s;
    const engine::Component* parts[] = {body, scope, laser, flash};
    for (const engine::Component* c : parts) s += std::string(s.empty() ? "" : " ") + (c->enabled() ? "on" : "off");
    return s;
  }

  Rig rig;
  engine::MeshRenderer* body = nullptr;
  engine::MeshRenderer* scope = nullptr;
  engine::LineRenderer* laser = nullptr;
  engine::ParticleSystem* flash = nullptr;
  engine::MeshRenderer* rifleBody = nullptr;
  OffCounter* counter = nullptr;
};

TEST_F(ZoomHidesWeaponTest, ZoomSwitchesOffTheHeldWeaponsRenderersButNotItsObjects) {
  ASSERT_EQ(Drawn(), "on on off on");
  ASSERT_TRUE(rig.events->Zoom.TryStart());
  EXPECT_EQ(Drawn(), "off off off off");
  EXPECT_TRUE(rig.Weapon("Sniper")->gameObject()->activeSelf());
  EXPECT_TRUE(body->gameObject()->activeInHierarchy());
  EXPECT_EQ(counter->offs, 0) << "nothing that watches the weapon's activation sees a change";
  EXPECT_TRUE(rifleBody->enabled()) << "only the held weapon";

  // The muzzle flash comes out on a shot, and still draws nothing.
  flash->gameObject()->SetActive(true);
  EXPECT_FALSE(flash->enabled());
  flash->gameObject()->SetActive(false);

  rig.events->Zoom.Stop();
  EXPECT_EQ(Drawn(), "on on off on") << "the laser was off before the zoom and stays off";
  EXPECT_EQ(counter->offs, 0);
}

TEST_F(ZoomHidesWeaponTest, EveryWayTheZoomEndsShowsTheWeaponAgain) {
  struct Case {
    const char* how;
    std::function<void()> end;
  } cases[] = {
      {"stopped", [&] { rig.events->Zoom.Stop(); }},
      {"a reload", [&] { ASSERT_TRUE(rig.events->Reload.TryStart()); }},
      {"a weapon switch", [&] { ASSERT_TRUE(rig.events->SetWeaponByName.Try("Rifle")); }},
      {"death", [&] { rig.damage->Damage(1000.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(rig.events->SetWeaponByName.Try("Sniper"));
    driver->RunFor(2.5f);                       // any reload has finished
    rig.events->CurrentWeaponAmmoCount.Set(1);  // room for a reload
    ASSERT_TRUE(rig.events->Zoom.TryStart());
    ASSERT_EQ(Drawn(), "off off off off");
    c.end();
    EXPECT_FALSE(rig.events->Zoom.Active());
    EXPECT_EQ(Drawn(), "on on off on");
  }
  EXPECT_TRUE(rig.events->Dead.Active());
}

TEST_F(ZoomHidesWeaponTest, WithTheOptionOffTheWeaponStaysInSightAndTurningItOffMidZoomStillRestores) {
  rig.weapons->hideWeaponWhileZoomed = false;
  ASSERT_TRUE(rig.events->Zoom.TryStart());
  EXPECT_EQ(Drawn(), "on on off on");
  rig.events->Zoom.Stop();

  rig.weapons->hideWeaponWhileZoomed = true;
  ASSERT_TRUE(rig.events->Zoom.TryStart());
  rig.weapons->hideWeaponWhileZoomed = false;
  rig.events->Zoom.Stop();
  EXPECT_EQ(Drawn(), "on on off on");
}

}  // namespace
}  // namespace fps_test
