/*
 * Chooses how the canvas scales to the screen and reports the resulting size and scale. Start sets
 * the match once from the screen size, and the static getters read whichever instance is held in
 * defaultManager.
 */
#include "game/ui/UIAdaptation.h"

#include "engine/core/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameConfig.h"

namespace game {

UIAdaptation* UIAdaptation::defaultManager = nullptr;

float UIAdaptation::MatchFor(int screenWidth, int screenHeight) {
  // Guards the division; a screen without height falls back to matching the width.
  if (screenHeight <= 0) return 0.0f;
  // In float, as the reference ratio is: 1334 x 750 then equals it and is not
  // "wider".
  const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  // For example, 1600 x 750 gives about 2.13 and matches the height, while 1024 x 768 gives about
  // 1.33 and matches the width.
  return aspect > GameConfig::standard_aspect ? 1.0f : 0.0f;
}

void UIAdaptation::OnEnable() { defaultManager = this; }

void UIAdaptation::OnDisable() {
  // If another instance was enabled meanwhile, it stays the current one.
  if (defaultManager == this) defaultManager = nullptr;
}

void UIAdaptation::Start() {
  auto* scaler = GetComponent<engine::ui::CanvasScaler>();
  if (!scaler) {
    Debug::LogWarning("UIAdaptation on '" + transform()->GetPath() + "' has no CanvasScaler to adapt");
    return;
  }
  scaler->SetMatchWidthOrHeight(MatchFor(Screen::width(), Screen::height()));
}

float UIAdaptation::Width() {
  auto* rect = defaultManager ? engine::ui::RectTransform::Of(defaultManager->transform()) : nullptr;
  if (!rect) return 0.0f;
  // The layout is run first so that the size read below is up to date.
  engine::ui::UISystem::Get().Layout();
  return rect->rect().width;
}

float UIAdaptation::Height() {
  auto* rect = defaultManager ? engine::ui::RectTransform::Of(defaultManager->transform()) : nullptr;
  if (!rect) return 0.0f;
  engine::ui::UISystem::Get().Layout();
  return rect->rect().height;
}

float UIAdaptation::ScaleFactor() {
  auto* canvas = defaultManager ? defaultManager->GetComponent<engine::ui::Canvas>() : nullptr;
  if (!canvas) return 1.0f;
  engine::ui::UISystem::Get().Layout();
  return canvas->scaleFactor();
}

}  // namespace game
