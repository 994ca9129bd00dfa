/*
 * Gives a UI object a single alpha that tweens can drive. DOFadeUI finds or adds the adapter, then
 * starts the tween on it.
 */
#include "game/ui/UIFade.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace game {

float UIFade::GetAlpha() const {
  // The lookup is repeated on each call, so a canvas group added later takes over from the
  // graphic.
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) return group->GetAlpha();
  if (auto* graphic = GetComponent<engine::ui::Graphic>()) return graphic->GetAlpha();
  return 1.0f;
}

void UIFade::SetAlpha(float alpha) {
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) {
    group->SetAlpha(alpha);
  } else if (auto* graphic = GetComponent<engine::ui::Graphic>()) {
    graphic->SetAlpha(alpha);
  }
}

UIFade* UIFade::For(GameObject* go) {
  if (!go) return nullptr;
  if (auto* fade = go->GetComponent<UIFade>()) return fade;
  return go->AddComponent<UIFade>();
}

TweenHandle DOFadeUI(GameObject* go, float endAlpha, float duration) {
  UIFade* fade = UIFade::For(go);
  if (!fade) {
    Debug::LogError("DOFadeUI: no object to fade");
    // The caller still gets a handle, just an empty one.
    return {};
  }
  return DOFade(fade, endAlpha, duration);
}

}  // namespace game
