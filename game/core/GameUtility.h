#pragma once
// Helpers many screens use: finding a named child at any depth, delayed calls, the floating
// message, local time stamps and turning a downloaded picture into a sprite.
#include <cstdint>
#include <functional>

#include "engine/image/Texture.h"
#include "game/core/DateTime.h"
#include "game/core/GameCommon.h"

namespace game {

class GameUtility : public MonoBehaviour {
 public:
  /// The live instance: set when the component is created (and by Init), cleared when it goes.
  static GameUtility* ist;
  static GameUtility* GetInstance() { return ist; }
  void Init() { ist = this; }

  void Awake() override { ist = this; }
  void OnDestroy() override {
    if (ist == this) ist = nullptr;
  }

  /// `childName` (or an "a/b" path) directly below `target_parent`, else the first match depth
  /// first, earlier children first; nullptr when no descendant has that name (Transform::FindDeep).
  static Transform* FindDeepChild(Transform* target_parent, std::string_view childName);
  /// As above, then its component T; nullptr when the child or the component is missing.
  template <class T>
  static T* FindDeepChild(Transform* target_parent, std::string_view childName) {
    Transform* child = FindDeepChild(target_parent, childName);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
  }

  /// Calls `callBack` once after `time` seconds of game time. With `isInGame` the call is
  /// dropped when the mission has been left by then (no object named "GameManager" exists).
  RoutineHandle DelayTime(float time, std::function<void()> callBack, bool isInGame);
  /// Shows `content` for 2 s with the floating-message template.
  void CreateDoMoveTips(const std::string& content);

  /// The local date and time now, from the game's wall clock (the one every date rule reads).
  static DateTime Now() { return DateTime::Now(); }
  /// Unix seconds now, from the same clock.
  static int64_t NowTimeStamp();
  /// Local date and time of a Unix time stamp [s].
  static DateTime TimeStampToDateTime(int64_t timeStamp);
  /// Unix seconds of a local date and time; the inverse of TimeStampToDateTime.
  static int32_t ConvertDateTimeInt(const DateTime& time);
  /// An opaque copy of `texture` (alpha dropped, as a 24-bit picture) with a sprite over all of
  /// it; nullptr for no texture.
  static std::shared_ptr<Sprite> TextureToSprite(const Texture2D* texture);

  static constexpr const char* kMissionObjectName = "GameManager";

 private:
  static Routine DelayRoutine(float time, std::function<void()> callBack, bool isInGame);
};

void RegisterCoreComponents();

}  // namespace game
