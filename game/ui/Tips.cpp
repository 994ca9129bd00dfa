/*
 * Shows a toast's text, records it in a history shared by all toasts, and schedules the fade and
 * the destruction. Awake must have found the text component before ShowTips can display anything.
 */
#include "game/ui/Tips.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "game/core/GameUtility.h"
#include "game/ui/GameUIRoot.h"
#include "game/ui/UIFade.h"
#include "game/ui/UIMainController.h"

namespace game {

void Tips::Awake() {
  stringContent = GameUtility::FindDeepChild<engine::ui::Text>(transform(), kContentName);
  if (!stringContent) Debug::LogWarning("Tips: no \"Text_Content\" text below '" + transform()->GetPath() + "'");
}

void Tips::OnEnable() {
  UIMainController* menu = UIMainController::Instance;
  GameUIRoot* help = menu ? menu->uiRootHelp.get() : nullptr;
  if (!help) return;
  Transform* t = transform();
  // The local transform is reset after the move, so an offset or scale from the template does not
  // carry over.
  t->SetParent(help->transform(), false);
  t->SetLocalScale(Vector3(1.0f));
  t->SetLocalPosition(Vector3(0.0f));
  t->SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

namespace {
std::vector<Tips::Shown>& ShownList() {
  static std::vector<Tips::Shown> shown;
  return shown;
}
}  // namespace

const std::vector<Tips::Shown>& Tips::RecentlyShown() { return ShownList(); }

void Tips::ShowTips(const std::string& content, float waittingTime) {
  if (stringContent) stringContent->SetText(content);
  auto& shown = ShownList();
  // The oldest entry goes first, so the list never holds more than 16.
  if (shown.size() >= kShownKept) shown.erase(shown.begin());
  shown.push_back({content, Engine::Current().time().unscaledTime});
  // NaN and infinity count as 0, which destroys the toast at once, though it is still recorded.
  const float life = std::isfinite(waittingTime) ? std::max(waittingTime, 0.0f) : 0.0f;
  if (life <= 0.0f) {
    Component::Destroy(gameObject());
    return;
  }
  // A 2 s toast starts fading at 1.7 s; one of 0.2 s fades from the start.
  const float fade = std::min(kFadeOutSeconds, life);
  Invoke([this, fade] { DOFadeUI(gameObject(), 0.0f, fade).SetEase(Ease::Linear); }, life - fade);
  Component::Destroy(gameObject(), life);
}

}  // namespace game
