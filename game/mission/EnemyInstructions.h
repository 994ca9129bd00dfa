#pragma once
// Off-screen enemy indicators. EnemyInstructions (on "UIRoot/EnemyInstructions") keeps one screen-edge marker per enemy
// that is off screen, pointing toward it, coloured by distance. Markers are the object's children (plus clones made
// when more are needed); a free one is named "-1", a used one the enemy's instance id. Each marker has an image "Image"
// and an arrow image "Image/img" below it.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace engine {
class AudioSource;
class Camera;
class Collider;
namespace ui {
class Image;
}
}  // namespace engine
namespace kits::fps {
class PlayerEventHandler;
}

namespace game::mission {

/// The colour of a marker for an enemy `distance` away, against the reference distance.
engine::Color IndicatorColor(float distance, float reference);
/// Marker angle in degrees for a direction (x, y) on screen: 0 is up, positive turns
/// counter-clockwise (an enemy straight to the left reads 90).
float IndicatorAngle(float x, float y);
/// On screen: in front (z >= 0) and inside the viewport.
bool OnScreen(const engine::Vector3& viewport);

struct IndicatorMonster {
  Ref<engine::Transform> indicatorParent;  ///< the marker
  Ref<engine::ui::Image> indicator;        ///< "Image"
  Ref<engine::ui::Image> indicatorSon;     ///< "Image/img", the arrow
  Ref<engine::Transform> monst;            ///< the enemy
  engine::Vector3 monstBirthPoint{0.0f};
  Ref<engine::Transform> player;
  Ref<engine::Camera> uiCam;
  Ref<engine::Transform> parent;
  int32_t disFromPlayer = 100;
  engine::Vector3 rot{0.0f};
  /// The angle and colour last set (tests read them).
  float angle = 0.0f;
  engine::Color color{1, 0, 0, 1};

  void Update();
};

class EnemyInstructions : public engine::MonoBehaviour {
 public:
  static constexpr float kCheckInterval = 0.1f;  ///< [s]
  static constexpr const char* kFreeName = "-1";

  Ref<engine::Transform> player;
  Ref<kits::fps::PlayerEventHandler> vp_FPPlayer_event;
  Ref<engine::Camera> mainCamera;
  std::vector<Ref<engine::Transform>> enemyInstructionList;
  std::vector<Ref<engine::Transform>> indicatorList;
  std::unordered_map<int, IndicatorMonster> outScreenMonsters;

  void RemoveInstruction(engine::Transform* t);
  /// One pass over the enemies (the timer calls it every kCheckInterval).
  void Check();

  void Awake() override;
  void Start() override;
  void Update() override;
  void Serialize(engine::Archive& ar) override;

 private:
  bool NeedsMarker(engine::Transform* enemy) const;
  void GiveBack(int id);
  IndicatorMonster* Assign(engine::Transform* enemy);
  float timer_ = 0.0f;
  bool started_ = false;
  std::vector<int> scratch_;  ///< ids to give back, reused
};

}  // namespace game::mission
