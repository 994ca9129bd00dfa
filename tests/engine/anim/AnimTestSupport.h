/*
 * Builds a small bone hierarchy with an Animator on its root, and turns inline JSON into
 * controllers for the animation tests. MakeCharacter sets no controller, so a test assigns one,
 * advances the animator and reads the pose back through Bone.
 */
#pragma once
// A character of primitives with the standard bones, plus two bones no clip knows.
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace anim_test {

struct Character {
  engine::GameObject* root = nullptr;
  engine::Animator* animator = nullptr;
  engine::Transform* Bone(const char* name) const;
};

// `at` is an offset from the parent, since passing false to SetParent keeps the child's local
// values instead of its world ones.
inline engine::Transform* AddChild(engine::Transform* parent, const char* name, engine::Vector3 at) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  go->transform()->SetLocalPosition(at);
  return go->transform();
}

inline engine::Transform* Character::Bone(const char* name) const { return root->transform()->FindDeep(name); }

/// `withBones` false builds only LegL (and the unknown bones), to show missing bones are skipped.
inline Character MakeCharacter(bool withBones = true) {
  Character c;
  c.root = engine::GameObject::Create("Zombie");
  auto* hips = AddChild(c.root->transform(), withBones ? "Hips" : "Pelvis", {0, 0.9f, 0});
  auto* legL = AddChild(hips, "LegL", {-0.1f, 0, 0});
  AddChild(legL, "Tail", {0, -0.2f, 0});
  if (withBones) {
    auto* spine = AddChild(hips, "Spine", {0, 0.1f, 0});
    auto* head = AddChild(spine, "Head", {0, 0.5f, 0});
    AddChild(head, "Hat", {0, 0.2f, 0});
    auto* armL = AddChild(spine, "ArmL", {-0.25f, 0.45f, 0});
    AddChild(armL, "ForearmL", {0, -0.3f, 0});
    auto* armR = AddChild(spine, "ArmR", {0.25f, 0.45f, 0});
    AddChild(armR, "ForearmR", {0, -0.3f, 0});
    AddChild(legL, "ShinL", {0, -0.45f, 0});
    auto* legR = AddChild(hips, "LegR", {0.1f, 0, 0});
    AddChild(legR, "ShinR", {0, -0.45f, 0});
  }
  c.animator = c.root->AddComponent<engine::Animator>();
  return c;
}

// Malformed JSON throws in nlohmann's parser before the controller parser runs. The fixed source
// name is what the error tests look for in messages.
inline std::shared_ptr<engine::AnimatorController> Controller(const char* json) {
  return engine::AnimatorController::Parse(nlohmann::json::parse(json), "test.controller");
}

}  // namespace anim_test
