// Colliders, rigid bodies, triggers and queries through the components, in small engine scenes.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

/// Records trigger calls as "enter:<other object>" / "exit:<other object>"; may act on them.
class TriggerLog : public Component {
 public:
  std::vector<std::string> calls;
  std::function<void(Collider*)> onEnter;
  void OnTriggerEnter(Collider* other) override {
    // Enter entries also carry the tag, as in "enter:Player:Player"; exit entries have the name
    // alone.
    calls.push_back("enter:" + other->gameObject()->name + ":" + other->gameObject()->tag);
    // Called after the entry is recorded, since the handler may destroy objects.
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider* other) override { calls.push_back("exit:" + other->gameObject()->name); }
};

// Fails on purpose, to show that an exception in one handler is logged and does not stop the
// delivery to others.
class Thrower : public Component {
 public:
  void OnTriggerEnter(Collider*) override { throw std::runtime_error("pickup handler broke"); }
};

// Has no behaviour; it only gives a parent search something to find.
class Marker : public Component {};

class PhysicsComponents : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterPhysicsComponents();
  }
  // Paths such as "Game/Physics/Crate" are looked up under this fixture directory.
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "world"};
  }

  template <class T = BoxCollider>
  T* Make(const std::string& name, Vector3 position, int layer = 0, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    // Layer, parent and position are set before the collider is added, so it is created in its
    // final place.
    go->layer = layer;
    if (parent) go->transform()->SetParent(parent, false);
    // Comes after SetParent and sets a world position, so callers give world coordinates for
    // children too.
    go->transform()->SetPosition(position);
    return go->AddComponent<T>();
  }

  BoxCollider* Floor() {
    auto* floor = Make("Floor", {0, -0.5f, 0}, 12);
    floor->size = {40, 1, 40};
    // Shape fields changed after AddComponent reach the physics body through Refresh. Sizes here
    // are full extents, so a height of 1 centred at y = -0.5 puts the top at 0.
    floor->Refresh();
    return floor;
  }

  // Returns whether the ray hit anything at all within 10 m straight down. Hitting some other
  // collider fails the test but still returns true, so expecting false means that nothing at all
  // may be in the way.
  static bool Hits(Vector3 origin, uint32_t mask, Collider* expected,
                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
    RaycastHit hit;
    if (!Physics::Raycast(origin, Vec3::down, hit, 10.0f, mask, q)) return false;
    EXPECT_EQ(hit.collider, expected);
    return true;
  }
};

TEST_F(PhysicsComponents, RaycastMasksSelectLayersAsTheirBitsSay) {
  // One box per relevant layer, side by side; a ray straight down onto each.
  const int layers[] = {0, 2, 4, 8, 9, 10, 11, 12, 13, 15, 18};
  std::vector<BoxCollider*> boxes;
  // Unit boxes 3 m apart, so each ray can meet only its own box.
  for (int i = 0; i < 11; ++i) boxes.push_back(Make("L" + std::to_string(layers[i]), {float(i) * 3, 0, 0}, layers[i]));

  struct Case {
    const char* name;
    uint32_t mask;
    const char* expected;  // per layer above: 1 = hit
  };
  // Each digit is the mask's bit for that layer. In 0xD0FFF3EB the lowest byte, EB, has bits 2 and
  // 4 clear, and the next, F3, has bits 10 and 11 clear, which gives the zeros in "10011001111".
  // The second mask has FF in that place, so layers 10 and 11 are hit as well.
  const Case cases[] = {
      // layers:                                0 2 4 8 9 10 11 12 13 15 18
      {"bullet 0xD0FFF3EB", 0xD0FFF3EBu, "10011001111"},
      {"bullet 0x953FFFEB", 0x953FFFEBu, "10011111111"},
      {"DefaultRaycastLayers", Physics::DefaultRaycastLayers, "10111111111"},
      {"AllLayers", Physics::AllLayers, "11111111111"},
      {"GetMask(BodyCollider, Wall)", LayerMask::GetMask("BodyCollider", "Wall"), "00000100100"},
      {"nothing", 0u, "00000000000"},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 11; ++i) {
      const bool expected = c.expected[i] == '1';
      EXPECT_EQ(Hits({float(i) * 3, 5, 0}, c.mask, boxes[size_t(i)]), expected) << c.name << " on layer " << layers[i];
    }
  }
}

TEST_F(PhysicsComponents, LayerTableNamesTheGameLayers) {
  const std::pair<const char*, int> table[] = {{"Default", 0},    {"Ignore Raycast", 2}, {"Player", 8},
                                               {"Enemy", 9},      {"BodyCollider", 10},  {"BodyColliderInactive", 11},
                                               {"Ground", 12},    {"Wall", 13},          {"Pickup", 15},
                                               {"UIParticle", 18}};
  for (auto [name, layer] : table) {
    EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
    EXPECT_EQ(LayerMask::LayerToName(layer), name);
  }
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  // An unknown name is left out of the mask with a warning, not shifted by its -1, so only Enemy's
  // bit 9 remains.
  EXPECT_EQ(LayerMask::GetMask("Enemy", "NoSuchLayer"), 1u << 9);
  EXPECT_TRUE(Log::Contains("NoSuchLayer", LogLevel::Warning));
}

TEST_F(PhysicsComponents, HitReportsPointNormalDistanceColliderAndOwner) {
  // A zombie: root with a component, hit boxes as children on the body-part layer.
  GameObject* zombie = GameObject::Create("Zombie");
  zombie->AddComponent<Marker>();
  zombie->transform()->SetPosition({0, 0, 10});
  auto* head = Make<SphereCollider>("Head", {0, 1.7f, 10}, 10, zombie->transform());
  head->gameObject()->tag = "Enemy";
  head->radius = 0.2f;
  head->Refresh();

  RaycastHit hit;
  // The direction has length 2, yet the distance below is in metres: the direction counts only as
  // a heading. The head's centre is at z = 10 with radius 0.2, so its near side is at 9.8.
  ASSERT_TRUE(Physics::Raycast({0, 1.7f, 0}, {0, 0, 2}, hit, 100.0f, LayerMask::GetMask("BodyCollider")));
  EXPECT_EQ(hit.collider, head);
  EXPECT_EQ(hit.transform, head->transform()) << "no rigidbody: the collider's own transform";
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 9.8f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.8f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_TRUE(hit.collider->CompareTag("Enemy"));
  // A hit box leads back to its owner through the parent chain, since the component sits on the
  // root.
  EXPECT_NE(hit.collider->gameObject()->GetComponentInParent<Marker>(), nullptr);

  // The surface is 9.8 m away, so a limit of 9 stops short of it.
  EXPECT_FALSE(Physics::Raycast({0, 1.7f, 0}, {0, 0, 1}, hit, 9.0f)) << "beyond maxDistance";
  EXPECT_FALSE(Physics::Raycast({0, 1.7f, 0}, {0, 0, 0}, hit)) << "zero direction";
  EXPECT_TRUE(Physics::Linecast({0, 1.7f, 0}, {0, 1.7f, 20}));
  EXPECT_FALSE(Physics::Linecast({0, 1.7f, 0}, {0, 1.7f, 5})) << "line of sight up to 5 m";

  Make("Wall", {0, 1.7f, 20}, 13)->size = {4, 4, 1};
  // Starts at z = -5 and passes through the head to the wall behind it, so both must be reported
  // and not just the first.
  auto all = Physics::RaycastAll({0, 1.7f, -5}, {0, 0, 1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, head) << "nearest first";
  EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(PhysicsComponents, TriggersFollowTheGlobalSettingUnlessTold) {
  auto* zone = Make("Zone", {0, 0, 0}, 15);
  zone->isTrigger = true;
  zone->Refresh();
  struct Case {
    bool global;
    QueryTriggerInteraction q;
    bool hit;
  };
  // The first two cases show UseGlobal following the setting, and the last two show an explicit
  // choice overriding it either way.
  const Case cases[] = {{true, QueryTriggerInteraction::UseGlobal, true},
                        {false, QueryTriggerInteraction::UseGlobal, false},
                        {true, QueryTriggerInteraction::Ignore, false},
                        {false, QueryTriggerInteraction::Collide, true}};
  for (const Case& c : cases) {
    Physics::SetQueriesHitTriggers(c.global);
    EXPECT_EQ(Hits({0, 5, 0}, Physics::AllLayers, zone, c.q), c.hit) << c.global << " " << int(c.q);
    // Overlap queries have to obey the same trigger rule as rays.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.5f, Physics::AllLayers, c.q).size(), c.hit ? 1u : 0u);
  }
}

TEST_F(PhysicsComponents, CollidersFollowAMovingParentInTheSameFrame) {
  GameObject* zombie = GameObject::Create("Zombie");
  auto* body = Make("Body", {0, 1, 0}, 10, zombie->transform());
  Step();
  // Moved by game code after physics ran this frame; a bullet cast right after must see the new place.
  zombie->transform()->SetPosition({5, 0, 0});
  // There is no Step between the move and this ray, so the query itself has to pick up the changed
  // transform.
  EXPECT_TRUE(Hits({5, 5, 0}, Physics::AllLayers, body));
  // The old place must be empty as well, or the box would exist twice.
  EXPECT_FALSE(Hits({0, 5, 0}, Physics::AllLayers, body));
  zombie->transform()->SetLocalScale({3, 3, 3});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vec3::down, hit));
  EXPECT_NEAR(hit.point.y, 3.0f + 1.5f, 1e-3f) << "scaled box: centre at 3 m, half height 1.5 m";
  const Bounds b = body->bounds();
  EXPECT_NEAR(b.extents.x, 1.5f, 0.05f);
  EXPECT_NEAR(b.center.y, 3.0f, 1e-3f);
}

TEST_F(PhysicsComponents, BodyWrittenBackByTheStepStillFollowsItsParent) {
  // The step writes the falling ball's pose into its transform; game code then moves the parent in the
  // same frame. The ball must be teleported with it, not pulled back to where the step left it.
  GameObject* holder = GameObject::Create("Holder");
  auto* ball = Make<SphereCollider>("Ball", {0, 5, 0}, 0, holder->transform());
  ball->gameObject()->AddComponent<Rigidbody>();
  // Long enough for one fixed step, so the ball has dropped a little and its transform has been
  // written by physics.
  engine->Tick(0.02f);
  holder->transform()->SetPosition({10, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 8, 0}, Vec3::down, hit, 10.0f));
  EXPECT_EQ(hit.collider, ball);
  // The ball has a radius of 0.5 and started at y = 5, so its top was at 5.5; anything lower shows
  // that the fall was kept when the parent moved.
  EXPECT_LT(hit.point.y, 5.5f) << "where it had fallen to";
  // Nothing may be left at the place the ball was carried away from.
  EXPECT_FALSE(Physics::Raycast({0, 8, 0}, Vec3::down, 10.0f));
}

TEST_F(PhysicsComponents, LayerChangeAtRuntimeTakesEffect) {
  auto* part = Make("Leg", {0, 0, 0}, 10);
  const uint32_t live = LayerMask::GetMask("BodyCollider"), dead = LayerMask::GetMask("BodyColliderInactive");
  ASSERT_TRUE(Hits({0, 5, 0}, live, part));
  // A plain field write with no Refresh; the next query has to notice it by itself.
  part->gameObject()->layer = 11;  // the zombie died this frame
  EXPECT_FALSE(Hits({0, 5, 0}, live, part)) << "a second pellet in the same frame must not hit it again";
  Step();
  EXPECT_TRUE(Hits({0, 5, 0}, dead, part));
  EXPECT_FALSE(Hits({0, 5, 0}, live, part));
}

TEST_F(PhysicsComponents, QueryOnlyLayersAreForQueriesAlone) {
  // Set before any collider is made on these layers.
  Physics::SetLayerQueryOnly(10);
  Physics::SetLayerQueryOnly(11);
  EXPECT_TRUE(Physics::IsLayerQueryOnly(10));
  EXPECT_FALSE(Physics::IsLayerQueryOnly(12));
  // A zombie's hit box that its animation moves, and a query-only slab a ball falls through.
  GameObject* zombie = GameObject::Create("Zombie");
  auto* hitbox = Make("Chest", {0, 1, 0}, 10, zombie->transform());
  auto* slab = Make("Slab", {5, 0, 0}, 10);
  slab->size = {4, 1, 4};
  slab->Refresh();
  auto* ball = Make<SphereCollider>("Ball", {5, 2, 0});
  ball->gameObject()->AddComponent<Rigidbody>();
  Step();
  const uint32_t live = LayerMask::GetMask("BodyCollider"), dead = LayerMask::GetMask("BodyColliderInactive");
  zombie->transform()->SetPosition({0, 0, 3});
  EXPECT_TRUE(Hits({0, 5, 3}, live, hitbox)) << "moved this frame, seen at once";
  // Bounds, like rays, have to reflect the move without a step in between.
  EXPECT_NEAR(hitbox->bounds().center.z, 3.0f, 1e-3f);
  hitbox->gameObject()->layer = 11;  // died this frame: from one query-only layer to the other
  EXPECT_FALSE(Hits({0, 5, 3}, live, hitbox));
  EXPECT_TRUE(Hits({0, 5, 3}, dead, hitbox));
  driver->RunFor(1.0f);
  // One second of falling covers about 4.9 m, so from y = 2 the ball ends near -2.9. Had the slab
  // held it, it would rest at about 1.
  EXPECT_LT(ball->transform()->position().y, -2.0f) << "fell through the query-only slab";
  EXPECT_TRUE(Hits({5, 5, 0}, Physics::AllLayers, slab)) << "which rays still hit";

  Physics::SetLayerQueryOnly(40);
  EXPECT_TRUE(Log::Contains("0..31", LogLevel::Error));
  // The rejected index must not have been stored, and asking about it has to be harmless.
  EXPECT_FALSE(Physics::IsLayerQueryOnly(40));
}

TEST_F(PhysicsComponents, ShapesScaleAndOrient) {
  struct Case {
    int direction;
    Vector3 probe;  // a ray straight down here hits only if the capsule lies along that axis
  };
  // A capsule 4 m high reaches 2 m from its centre along its axis and 0.3 m across it, so a probe
  // 1.5 m out tells the horizontal axes apart.
  const Case cases[] = {{0, {1.5f, 5, 0}}, {1, {0, 5, 0}}, {2, {0, 5, 1.5f}}};
  for (const Case& c : cases) {
    auto* cap = Make<CapsuleCollider>("Capsule", {0, 0, 0});
    cap->radius = 0.3f;
    cap->height = 4.0f;
    cap->direction = c.direction;
    cap->Refresh();
    // Every probe is tried on every capsule. The one for direction 1 goes through the centre and
    // so hits whichever way the capsule lies, which is why the expectation makes an exception for
    // it.
    for (const Case& other : cases)
      EXPECT_EQ(Hits(other.probe, Physics::AllLayers, cap), other.direction == c.direction || other.direction == 1)
          << "capsule along " << c.direction << ", probe of " << other.direction;
    // Removed at once, so that the next capsule is alone at the origin.
    Component::DestroyImmediate(cap->gameObject());
  }
}

TEST_F(PhysicsComponents, OverlapSphereFindsEachColliderOnceWithinRadius) {
  auto* a = Make("A", {1, 0, 0}, 9);
  // The centre is 2.2 m away, outside the 2 m radius, but the surface is at 1.7: the overlap goes
  // by shape, not by centre.
  auto* b = Make<SphereCollider>("B", {0, 0, 2.2f}, 14);
  auto* c = Make<CapsuleCollider>("C", {-2, 0, 0}, 13);
  Make("Far", {10, 0, 0}, 9);
  auto found = Physics::OverlapSphere({0, 0, 0}, 2.0f);
  EXPECT_EQ(std::set<Collider*>(found.begin(), found.end()), (std::set<Collider*>{a, b, c}));
  // The set above would hide a collider reported twice; the count would not.
  EXPECT_EQ(found.size(), 3u);
  found = Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::GetMask("Enemy"));
  EXPECT_EQ(found, std::vector<Collider*>{a});
  // Room for two of the three matches. The return value is the number written, not the number
  // found.
  std::array<Collider*, 2> room{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, room), 2) << "capped at the buffer";
  c->SetEnabled(false);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f).size(), 2u) << "a disabled collider is out of the world";
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f).size(), 1u);
  // Only B comes back here, because C is still disabled; hence two and not three.
  b->gameObject()->SetActive(true);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f).size(), 2u);
}

TEST_F(PhysicsComponents, ImpulsesAndForcesChangeVelocityByTheirMode) {
  struct Case {
    ForceMode mode;
    float mass;
    float expectedSpeed;  // after one fixed step of 0.02 s, pushing with 10 along +Z
  };
  // Force is divided by mass and multiplied by time, 10 / 2 * 0.02 = 0.1 m/s. Acceleration skips
  // the mass and gives 0.2, Impulse skips the time and gives 5, and VelocityChange skips both and
  // gives 10.
  const Case cases[] = {{ForceMode::Force, 2, 10.0f / 2 * 0.02f},
                        {ForceMode::Acceleration, 2, 10.0f * 0.02f},
                        {ForceMode::Impulse, 2, 10.0f / 2},
                        {ForceMode::VelocityChange, 2, 10.0f}};
  for (const Case& c : cases) {
    auto* ball = Make<SphereCollider>("Ball", {0, 5, 0});
    auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
    rb->mass = c.mass;
    rb->useGravity = false;
    Step();  // let any partial fixed step pass
    rb->AddForce({0, 0, 10}, c.mode);
    const float z0 = ball->transform()->position().z;
    // Advances exactly one fixed step, which the expected speeds assume.
    engine->Tick(0.02f);
    EXPECT_NEAR(rb->velocity().z, c.expectedSpeed, 1e-3f) << int(c.mode);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f) << "useGravity false";
    EXPECT_GT(ball->transform()->position().z, z0) << "the transform follows the body";
    Component::DestroyImmediate(ball->gameObject());
  }
}

TEST_F(PhysicsComponents, DynamicBodiesFallAndRestStaticAndKinematicStay) {
  Floor();
  auto* ball = Make<SphereCollider>("Ball", {0, 3, 0});
  ball->gameObject()->AddComponent<Rigidbody>();
  auto* post = Make("Post", {3, 3, 0});
  auto* lift = Make("Lift", {6, 3, 0});
  auto* liftBody = lift->gameObject()->AddComponent<Rigidbody>();
  liftBody->isKinematic = true;
  driver->RunFor(2.0f);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << "a 0.5 m ball resting on the floor";
  EXPECT_FLOAT_EQ(post->transform()->position().y, 3.0f);
  EXPECT_FLOAT_EQ(lift->transform()->position().y, 3.0f);
  // Takes effect without a Refresh: the body that had been hanging at y = 3 now falls and comes to
  // rest with its centre half a box above the floor.
  liftBody->isKinematic = false;  // a ragdoll let go
  driver->RunFor(2.0f);
  EXPECT_NEAR(lift->transform()->position().y, 0.5f, 0.05f);
  EXPECT_EQ(ball->attachedRigidbody(), ball->GetComponent<Rigidbody>());
  // A collider with no Rigidbody above it is static and reports none.
  EXPECT_EQ(post->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsComponents, TriggerEnterAndExitReachBothObjectsOnce) {
  Floor();
  auto* pickup = Make("Pickup", {0, 1, 5}, 15);
  pickup->isTrigger = true;
  pickup->Refresh();
  pickup->gameObject()->tag = "Ammo";
  auto* pickupLog = pickup->gameObject()->AddComponent<TriggerLog>();
  // Placed between the two logs, so that laterLog shows whether delivery goes on after the
  // exception.
  pickup->gameObject()->AddComponent<Thrower>();  // a broken handler must not stop the others
  auto* laterLog = pickup->gameObject()->AddComponent<TriggerLog>();

  auto* player = Make<CharacterController>("Player", {0, 1.1f, 0}, 8);
  player->gameObject()->tag = "Player";
  auto* playerLog = player->gameObject()->AddComponent<TriggerLog>();

  for (int i = 0; i < 60; ++i) {
    // 60 moves of 0.2 m take the player 12 m along z, right through the pickup at z = 5, so one
    // enter and one exit are due. The small downward part keeps it on the floor.
    player->Move({0, -0.05f, 0.2f});
    Step();
  }
  EXPECT_EQ(pickupLog->calls, (std::vector<std::string>{"enter:Player:Player", "exit:Player"}));
  EXPECT_EQ(laterLog->calls, pickupLog->calls);
  // Both sides are told, each with the other's object.
  EXPECT_EQ(playerLog->calls, (std::vector<std::string>{"enter:Pickup:Ammo", "exit:Pickup"}));
  // The log has to name the failing component and its method as well as the exception's own text.
  EXPECT_TRUE(Log::Contains("Thrower.OnTriggerEnter", LogLevel::Error));
  EXPECT_TRUE(Log::Contains("pickup handler broke", LogLevel::Error));
}

TEST_F(PhysicsComponents, DestroyDuringContactIsSafe) {
  Floor();
  // Two pickups on the same spot; the first one collected destroys the other at once.
  std::vector<TriggerLog*> logs;
  std::vector<Collider*> pickups;
  for (int i = 0; i < 2; ++i) {
    auto* p = Make<SphereCollider>("Pickup" + std::to_string(i), {0, 1, 2}, 15);
    p->isTrigger = true;
    p->Refresh();
    pickups.push_back(p);
    logs.push_back(p->gameObject()->AddComponent<TriggerLog>());
  }
  int collected = 0;
  // These references turn false once their object is destroyed, so the handlers and the checks
  // below can test them. The raw pointers in pickups could not tell.
  std::vector<Ref<GameObject>> objects{pickups[0]->gameObject(), pickups[1]->gameObject()};
  for (auto* log : logs)
    log->onEnter = [&, log](Collider*) {
      ++collected;
      for (auto& o : objects)
        if (o && o.get() != log->gameObject()) Component::DestroyImmediate(o.get());
    };
  auto* player = Make<CharacterController>("Player", {0, 1.1f, 0}, 8);
  auto* playerLog = player->gameObject()->AddComponent<TriggerLog>();
  // Destroys the pickup the player entered with Destroy, while the pickup's own handler uses
  // DestroyImmediate, so both ways of removal happen around the same contact.
  playerLog->onEnter = [&](Collider* other) { Component::Destroy(other->gameObject()); };
  for (int i = 0; i < 30; ++i) {
    player->Move({0, -0.05f, 0.2f});
    Step();
  }
  EXPECT_EQ(collected, 1) << "the destroyed pickup's pending event must be dropped";
  EXPECT_FALSE(objects[0] || objects[1]) << "one destroyed by the other, the other by the player";
  // Destroy the player while it stands in a fresh trigger, then keep stepping.
  auto* zone = Make("Zone", player->transform()->position(), 15);
  zone->isTrigger = true;
  zone->Refresh();
  auto* zoneLog = zone->gameObject()->AddComponent<TriggerLog>();
  Step(2);
  EXPECT_EQ(zoneLog->calls.size(), 1u);
  Component::Destroy(player->gameObject());
  Step(5);
  EXPECT_EQ(zoneLog->calls.size(), 1u) << "no exit from a destroyed body, and no call into it";
  // The streamed text is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(PhysicsComponents, CharacterControllerSlidesAlongWallsAndClimbsSteps) {
  Floor();
  auto* wall = Make("Wall", {2, 1, 0}, 13);
  // One metre thick and centred at x = 2, so the face toward the player is at x = 1.5.
  wall->size = {1, 2, 20};
  wall->Refresh();
  auto* step = Make("Step", {-3, 0.125f, 7}, 12);
  // The top is at 0.25 and the near edge at z = 4. The ledge below has the same footprint with its
  // top at 1, so only the height differs.
  step->size = {2, 0.25f, 6};
  step->Refresh();
  auto* ledge = Make("Ledge", {-8, 0.5f, 7}, 12);
  ledge->size = {2, 1, 6};
  ledge->Refresh();

  auto* cc = Make<CharacterController>("Player", {0, 1.05f, 0}, 8);
  cc->radius = 0.4f;
  cc->height = 1.8f;
  cc->stepOffset = 0.35f;
  // Applies the four settings above to the capsule; they are written after the component was
  // created.
  cc->Refresh();
  for (int i = 0; i < 30; ++i) {
    // SimpleMove takes a velocity and adds the fall itself, unlike Move, which takes a
    // displacement. With zero velocity the capsule just settles onto the floor.
    cc->SimpleMove({0, 0, 0});
    Step();
  }
  EXPECT_TRUE(cc->isGrounded());
  // Diagonally into the wall: stopped in X at the wall's face, still moving in Z.
  for (int i = 0; i < 120; ++i) {
    cc->SimpleMove({3, 0, 3});
    Step();
  }
  Vector3 p = cc->transform()->position();
  // The face at 1.5 less the radius of 0.4 puts the centre at 1.1.
  EXPECT_NEAR(p.x, 1.5f - 0.4f, 0.15f) << "against the wall";
  EXPECT_GT(p.z, 4.0f) << "slid along it";
  EXPECT_GT(glm::length(cc->velocity()), 0.5f);

  // A 0.25 m step is climbed, a 1 m ledge is not.
  cc->transform()->SetPosition({-3, 1.05f, 1});
  for (int i = 0; i < 150; ++i) {
    cc->SimpleMove({0, 0, 2});
    Step();
  }
  // The centre is near 0.9 on the floor and near 1.15 on the step, so 1.1 separates the two.
  EXPECT_GT(cc->transform()->position().y, 1.1f) << "on top of the step";
  EXPECT_GT(cc->transform()->position().z, 5.0f);
  cc->transform()->SetPosition({-8, 1.05f, 1});
  for (int i = 0; i < 150; ++i) {
    cc->SimpleMove({0, 0, 2});
    Step();
  }
  // With a radius of 0.4 the centre stops near 3.6, in front of the face at z = 4.
  EXPECT_LT(cc->transform()->position().z, 4.0f - 0.3f) << "blocked by the ledge";
  EXPECT_TRUE(cc->collisionFlags() & physics::kCollidedSides);

  // Rays see the player on its layer.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(cc->transform()->position() + Vector3(0, 5, 0), Vec3::down, hit, 10,
                               LayerMask::GetMask("Player")));
  // The controller is itself the collider that queries report.
  EXPECT_EQ(hit.collider, cc);

  cc->SetEnabled(false);
  // A disabled controller reports no contacts and logs a warning, not an error.
  EXPECT_EQ(cc->Move({1, 0, 0}), 0);
  EXPECT_TRUE(Log::Contains("not active", LogLevel::Warning));
}

TEST_F(PhysicsComponents, TemplatesDescribeCollidersAndBadDataIsNamed) {
  auto crate = Resources::Load<Template>("Game/Physics/Crate");
  ASSERT_NE(crate, nullptr);
  GameObject* go = Instantiate(*crate, Vector3(0, 0, 0), Quat::identity);
  ASSERT_NE(go, nullptr);
  auto* box = go->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->attachedRigidbody()->mass, 2.0f);
  auto* ramp = go->transform()->Find("Ramp")->gameObject()->GetComponent<MeshCollider>();
  ASSERT_TRUE(ramp->hasBody());
  EXPECT_EQ(ramp->attachedRigidbody(), go->GetComponent<Rigidbody>()) << "a child collider belongs to the body";
  // The ramp (2 x 1 x 4, rising toward +Z) under the crate's origin at z = 3: half way up at z = 3.
  RaycastHit hit;
  // Ignoring triggers leaves the trigger collider on Post out of the result.
  ASSERT_TRUE(Physics::Raycast({0, 5, 3}, Vec3::down, hit, 10, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, ramp);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
  EXPECT_EQ(hit.rigidbody, go->GetComponent<Rigidbody>());
  // With a rigidbody on the root the hit names the root's transform, although the ramp is a child
  // with one of its own.
  EXPECT_EQ(hit.transform, go->transform()) << "the rigidbody's transform";
  auto* post = go->transform()->Find("Post")->gameObject()->GetComponent<CapsuleCollider>();
  EXPECT_TRUE(post->isTrigger);
  EXPECT_EQ(post->direction, 2);

  const std::pair<const char*, const char*> bad[] = {
      {"Game/Physics/BadPrimitive", "primitive"},
      {"Game/Physics/BadDirection", "direction"},
      {"Game/Physics/BadIndices", "indices"},
      {"Game/Physics/BadMass", "mass"},
  };
  for (auto [path, field] : bad) {
    // Cleared for each template, so that an error from the previous one can't satisfy the check.
    Log::Clear();
    auto t = Resources::Load<Template>(path);
    ASSERT_NE(t, nullptr) << path;
    // Loading succeeds and only instantiating fails: the bad value is found when the object is
    // built, and the result is null, not a half-made object.
    EXPECT_EQ(Instantiate(*t), nullptr) << path;
    EXPECT_TRUE(Log::Contains(field, LogLevel::Error)) << path;
  }
}

TEST_F(PhysicsComponents, IgnoredLayerPairsPassThroughEachOther) {
  Floor();
  Physics::IgnoreLayerCollision(14, 12);
  // Set as (14, 12) and read as (12, 14): the order of the pair does not matter.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(12, 14));
  auto* ghost = Make<SphereCollider>("Ghost", {0, 2, 0}, 14);
  ghost->gameObject()->AddComponent<Rigidbody>();
  driver->RunFor(1.0f);
  // Starting at y = 2, a free fall of one second ends near -2.9; on the floor the ball would rest
  // at 0.5.
  EXPECT_LT(ghost->transform()->position().y, -1.0f) << "fell through the ground layer";
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vec3::down, 10.0f, LayerMask::GetMask("Ground"))) << "queries unaffected";
}

TEST_F(PhysicsComponents, BadShapesAreReportedAndCollideWithNothing) {
  auto* flat = Make("Flat", {0, 0, 0});
  flat->size = {1, 0, 1};
  flat->Refresh();
  // A box with zero height gets no body at all, so the ray below passes through its place. The
  // error names the object so it can be found in a scene.
  EXPECT_FALSE(flat->hasBody());
  EXPECT_TRUE(Log::Contains("Flat", LogLevel::Error));
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vec3::down));
  // A mask has 32 bits, so layer 40 can't be selected by one. The collider is reported and still
  // gets a body.
  Make("Odd", {3, 0, 0}, 40);
  EXPECT_TRUE(Log::Contains("outside 0..31", LogLevel::Error));
  EXPECT_TRUE(Physics::Raycast({3, 5, 0}, Vec3::down, 10.0f, 1u)) << "falls back to layer 0";
}

}  // namespace
