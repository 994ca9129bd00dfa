/*
 * Implements the shared helpers: the delayed call runs as a coroutine on the component, the
 * floating message is built from a template, and the time functions pass through to the wall clock
 * and DateTime.
 */
#include "game/core/GameUtility.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Serialize.h"
#include "engine/core/WallClock.h"
#include "game/core/ResourceManager.h"
#include "game/core/TipsDisplay.h"

namespace game {

GameUtility* GameUtility::ist = nullptr;

Transform* GameUtility::FindDeepChild(Transform* target_parent, std::string_view childName) {
  return target_parent ? target_parent->FindDeep(childName) : nullptr;
}

// Parameters are taken by value so that the coroutine keeps its own copies while it is suspended;
// references could dangle by then.
Routine GameUtility::DelayRoutine(float time, std::function<void()> callBack, bool isInGame) {
  co_await WaitForSeconds(time);
  if (!callBack) co_return;
  // Looked up after the wait, so what counts is whether the mission object exists when the call is
  // due.
  if (isInGame && !GameObject::Find(kMissionObjectName)) co_return;
  callBack();
}

RoutineHandle GameUtility::DelayTime(float time, std::function<void()> callBack, bool isInGame) {
  return StartCoroutine(DelayRoutine(time, std::move(callBack), isInGame));
}

void GameUtility::CreateDoMoveTips(const std::string& content) {
  auto prefab = ResourceManager::Instance().GetTips();
  if (!prefab) {
    Debug::LogError(std::string("CreateDoMoveTips: no floating-message template at ") + ResourceManager::kTips);
    return;
  }
  GameObject* toast = Instantiate(*prefab);
  if (!toast) return;  // Instantiate logged the fault
  auto* tips = toast->GetComponentInChildren<TipsDisplay>(true);
  if (!tips) {
    Debug::LogError(std::string("CreateDoMoveTips: the template ") + ResourceManager::kTips +
                    " has no floating-message component");
    // Removes the copy just made, which would otherwise stay in the scene with nothing to run it.
    Component::Destroy(toast);
    return;
  }
  tips->ShowTips(content, 2);
}

int64_t GameUtility::NowTimeStamp() { return engine::WallClock::Now(); }

DateTime GameUtility::TimeStampToDateTime(int64_t timeStamp) { return DateTime::FromUnixSeconds(timeStamp); }

int32_t GameUtility::ConvertDateTimeInt(const DateTime& time) { return static_cast<int32_t>(time.ToUnixSeconds()); }

std::shared_ptr<Sprite> GameUtility::TextureToSprite(const Texture2D* texture) {
  if (!texture) return nullptr;
  std::vector<uint8_t> rgba = texture->pixels();
  // With four bytes per pixel, alpha sits at indexes 3, 7, 11 and so on; the source texture keeps
  // its own values.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  auto copy = std::make_shared<Texture2D>();
  copy->SetPixels(texture->width(), texture->height(), std::move(rgba));
  copy->Apply();
  return Sprite::Whole(std::move(copy));
}

void RegisterCoreComponents() { ComponentRegistry::Instance().Register<GameUtility>("GameUtility"); }

}  // namespace game
