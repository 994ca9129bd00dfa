#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using TransformTest = testing_support::EngineTest;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldAndLocalThroughAHierarchy) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetRotation(Quat::Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 2, 2});
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition({0, 0, 1});
  // Yaw 90 turns local forward (+Z) into world right (+X); the parent's scale doubles the offset.
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->forward(), {1, 0, 0});
  ExpectNear(parent->transform()->InverseTransformPoint(child->transform()->position()), {0, 0, 1});

  // Re-parenting with worldPositionStays keeps the world pose.
  Vector3 before = child->transform()->position();
  child->transform()->SetParent(nullptr, true);
  ExpectNear(child->transform()->position(), before);
  ExpectNear(child->transform()->lossyScale(), {2, 2, 2});

  // Moving the parent moves a child's cached world position.
  child->transform()->SetParent(parent->transform(), true);
  parent->transform()->SetPosition({0, 5, 0});
  ExpectNear(child->transform()->position(), {2, 5, 0});
}

TEST_F(TransformTest, EulerRoundTripAndAxes) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 270, 0}, {10, 20, 30}, {350, 45, 5}, {0, 0, 90}};
  for (const auto& e : cases) {
    Quaternion q = Quat::Euler(e);
    Quaternion back = Quat::Euler(Quat::ToEuler(q));
    EXPECT_LT(Quat::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // Positive pitch looks down, positive yaw turns right.
  ExpectNear(Quat::Euler(90, 0, 0) * Vec3::forward, {0, -1, 0});
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::forward, {1, 0, 0});
  ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::forward, {1, 0, 0});
}

TEST_F(TransformTest, ChildrenSiblingsAndCycles) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  b->transform()->SetParent(a->transform());
  c->transform()->SetParent(a->transform());
  EXPECT_EQ(a->transform()->GetChild(1), c->transform());
  EXPECT_EQ(a->transform()->GetChild(2), nullptr);
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(a->transform()->GetChild(0), c->transform());
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(c->transform()->GetPath(), "A/C");

  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr) << "a cycle is refused";
  EXPECT_TRUE(Log::Contains("own descendant", LogLevel::Error));
}

// The one search at any depth: direct children first, then each child's subtree in sibling
// order; never the transform itself; inactive branches only when asked for.
TEST_F(TransformTest, FindDeepSearchesInItsDocumentedOrder) {
  GameObject* root = GameObject::Create("Root");
  auto add = [](GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  };
  GameObject* a = add(root, "A");
  GameObject* deep = add(a, "Deep");
  add(deep, "Target");
  add(deep, "Twin");
  GameObject* hidden = add(a, "Hidden");
  add(hidden, "Lamp");
  hidden->SetActive(false);
  add(add(root, "B"), "Target");
  add(root, "Twin");

  auto pathOf = [root](const Transform* t) {
    std::string path;
    for (; t && t != root->transform(); t = t->parent())
      path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return t ? path : std::string("(none)");
  };
  struct Case {
    const char* name;
    bool includeInactive;
    const char* found;
  };
  const Case cases[] = {
      {"Target", true, "A/Deep/Target"},  // an earlier child's subtree before a later, shallower one
      {"Twin", true, "Twin"},             // a direct child before anything deeper
      {"Deep/Target", true, "A/Deep/Target"},
      {"Lamp", true, "A/Hidden/Lamp"},
      {"Lamp", false, "(none)"},
      {"Hidden/Lamp", false, "(none)"},
      {"Target", false, "A/Deep/Target"},
      {"Root", true, "(none)"},  // never the transform searched from
      {"Nope", true, "(none)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pathOf(root->transform()->FindDeep(c.name, c.includeInactive)), c.found)
        << c.name << (c.includeInactive ? "" : " (active only)");
}

}  // namespace
