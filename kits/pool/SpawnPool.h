#pragma once
// Object pool ("Spawn Pool"): hands out instances of templates and takes them back, reusing inactive
// ones instead of building new trees. Put one on a scene object named "Spawn Pool".
//
//   GameObject* bullet = pool->Spawn("Game/Bullet", muzzle, rotation);
//   pool->Despawn(bullet, 2.0f);
//
// Reuse: Spawn re-activates an idle instance, so OnEnable runs on every spawn and OnDisable on every
// despawn; pooled behaviours reset themselves in OnEnable. Poses are world space. Instances sit under
// the pool object unless Spawn is given a parent; despawned ones go back under the pool.
// Ownership: the pool owns nothing beyond the scene tree; instances destroyed by anyone else are
// dropped from its books the next time it looks at them. Templates passed by reference must outlive the
// pool's use of them (resources are cached for the engine's life; path and Asset spawns keep theirs).
// Despawning an object the pool did not spawn logs an error and destroys it: the caller wanted it
// gone, and the error points at the mix-up.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"

namespace kits {

class SpawnPool : public engine::Component {
 public:
  /// Instances made when the pool wakes, idle until spawned (they get Awake on their first spawn).
  struct PreloadEntry {
    engine::Asset<engine::Template> prefab;  ///< serialised as "template"
    int count = 0;                           ///< [Limit: >= 0] idle instances to have ready
    void Serialize(engine::Archive& ar);
  };
  std::vector<PreloadEntry> preload;  ///< serialised as "preload"

  /// The pool on the active object named `objectName`, or nullptr.
  static SpawnPool* Find(std::string_view objectName = "Spawn Pool");

  /// An active instance at the world pose, under `parent` (nullptr: the pool). nullptr if the template
  /// fails to build (logged). No allocation when an idle instance is ready.
  engine::GameObject* Spawn(const engine::Template& original, const engine::Vector3& position,
                            const engine::Quaternion& rotation, engine::Transform* parent = nullptr);
  /// By resource path ("Game/Bullet"); nullptr (logged) when there is no such template.
  engine::GameObject* Spawn(std::string_view templatePath, const engine::Vector3& position,
                            const engine::Quaternion& rotation, engine::Transform* parent = nullptr);
  engine::GameObject* Spawn(const engine::Asset<engine::Template>& original, const engine::Vector3& position,
                            const engine::Quaternion& rotation, engine::Transform* parent = nullptr);
  /// As Spawn, but the instance stands at the top of the scene (no parent), as a freshly instantiated
  /// one would: for characters, whose scripts take their root for themselves.
  engine::GameObject* SpawnAtTop(const engine::Template& original, const engine::Vector3& position,
                                 const engine::Quaternion& rotation);

  /// Deactivates a spawned instance and keeps it for reuse. Despawning twice is harmless; see above
  /// for objects from elsewhere.
  void Despawn(engine::GameObject* instance);
  /// Despawns after `delaySeconds` of scaled time (while the pool is active). A despawn or a new spawn
  /// of the same instance in between cancels it.
  void Despawn(engine::GameObject* instance, float delaySeconds);
  void DespawnAll();

  /// Spawned by this pool and not despawned since.
  bool IsSpawned(const engine::GameObject* instance) const;
  int ActiveCount(const engine::Template& original);
  int InactiveCount(const engine::Template& original);
  /// Makes idle instances until `count` exist (spawned or idle); returns how many were made.
  int Preload(const engine::Template& original, int count);

  void Awake() override;
  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  struct Member {
    engine::Ref<engine::GameObject> object;
    int id = 0;  ///< instance id, still known after the object is gone
  };
  struct Group {
    const engine::Template* original = nullptr;
    std::shared_ptr<engine::Template> keep;  ///< held when spawned by path or Asset
    std::vector<Member> idle;
    std::vector<Member> live;
  };
  struct Record {
    int group = 0;
    bool spawned = false;
    uint32_t generation = 0;  ///< bumped on every spawn, so stale delayed despawns miss
  };
  struct Delayed {
    engine::Ref<engine::GameObject> object;
    int id = 0;
    uint32_t generation = 0;
    double due = 0.0;  ///< scaled time [s]
  };

  engine::GameObject* SpawnUnder(const engine::Template& original, const engine::Vector3& position,
                                 const engine::Quaternion& rotation, engine::Transform* under);
  int GroupOf(const engine::Template& original);
  void Prune(Group& group);
  engine::Transform* PreloadHolder();

  std::vector<Group> groups_;
  std::map<std::string, int, std::less<>> byPath_;
  std::unordered_map<int, Record> records_;
  std::vector<Delayed> delayed_;
  engine::Ref<engine::GameObject> holder_;
};

/// Registers the pool components ("SpawnPool") for data; safe to call more than once.
void RegisterPoolComponents();

}  // namespace kits
