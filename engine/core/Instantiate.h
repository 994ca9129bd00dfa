#pragma once
// Building object trees from data (templates, scenes) and copying live objects.
//
// Node format:
//   { "name": "Zombie", "tag": "Enemy", "layer": 9, "active": true,
//     "position": [0,0,0], "euler": [0,90,0] | "rotation": [x,y,z,w], "scale": [1,1,1],
//     "components": [ { "type": "AIPlayer", "health": 100, "head": "Body/Head" } ],
//     "children": [ ...nodes... ] }
//   { "template": "Game/Zombies/Walker", ...overrides of the keys above, extra components/children }
// References inside a template are paths from its root ("." is the root itself); in a scene, paths
// start at a root object's name.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"

namespace engine {

class World;

/// Instantiates a template: a new tree named exactly like the template's root (scripts and screens
/// find instances by that name), Awake/OnEnable run before this returns. Returns nullptr (and logs the file and field)
/// for bad data.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// Copies a live object and its subtree, named like the original + "(Clone)"; references inside
/// the copy point into the copy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr) {
  if (!original) return nullptr;
  GameObject* copy = Instantiate(original->gameObject(), parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

/// Writes a live object tree as a node (the template format).
Json SerializeTree(const GameObject* root);

class ObjectBuilder {
 public:
  /// `source` names the file in error messages.
  ObjectBuilder(World& world, std::string source);
  ~ObjectBuilder();

  /// Builds the nodes as suspended roots (no lifecycle calls yet). Throws SerializeError.
  std::vector<GameObject*> BuildRoots(const Json& nodes, bool sceneScope);
  GameObject* BuildOne(const Json& node, Transform* parent);
  /// Resolves references, then activates each root (Awake/OnEnable). Call once after building.
  void Finish();
  /// Destroys what was built after a failure.
  void Abandon();

 private:
  GameObject* BuildNode(const Json& node, Transform* parent, const std::string& where, int depth);
  void ReadComponents(GameObject* go, const Json& list, const std::string& where);

  class Context;
  Context* NewScope(bool scene);

  World& world_;
  std::string source_;
  std::vector<GameObject*> roots_;
  std::vector<Ref<GameObject>> built_;  ///< every tree top made, for Abandon
  std::vector<std::unique_ptr<Context>> scopes_;
  Context* current_ = nullptr;
};

}  // namespace engine
