/*
 * Implements the canvas components: canvases register with the UI system while enabled, and
 * changes that affect size or clipping request a new layout. The scaler turns a screen size into
 * pixels per canvas unit. Opacity and interactivity are not cached; they are worked out on each
 * call by walking from an object up through its parents. Serialization runs the same code for
 * reading and writing, with checks and clamping on reading only.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/detail/EnumField.h"

namespace engine::ui {

// ---- Canvas -------------------------------------------------------------------------------

void Canvas::SetRenderMode(RenderMode mode) {
  if (mode == renderMode_) return;
  renderMode_ = mode;
  UISystem::MarkLayoutDirty();
}

void Canvas::SetSortingOrder(int order) { sortingOrder_ = order; }

bool Canvas::isRootCanvas() const {
  // The walk starts at the parent, so the canvas does not count itself; a disabled canvas above
  // does not count either.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

// Null when the object has a plain Transform; Awake requests the rectangular kind.
RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::ForceUpdateCanvases() {
  if (UISystem* ui = UISystem::TryGet()) ui->Refresh();
}

void Canvas::Awake() { gameObject()->UseTransform<RectTransform>(); }

void Canvas::OnEnable() { UISystem::Get().Register(this); }

void Canvas::OnDisable() {
  // Accepts a missing UI system, so a canvas can still be disabled once that is gone.
  if (UISystem* ui = UISystem::TryGet()) ui->Unregister(this);
}

void Canvas::Serialize(Archive& ar) {
  // Names follow the order of the RenderMode values; keep the two in step.
  static constexpr std::array<const char*, 3> kModes = {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};
  detail::EnumField(ar, "renderMode", renderMode_, kModes);
  ar.Field("sortingOrder", sortingOrder_);
  ar.Field("planeDistance", planeDistance);
}

// ---- CanvasScaler -------------------------------------------------------------------------

float CanvasScaler::ComputeScale(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Written as !(x > 0) so that NaN is refused along with zero and negative sizes, which would
  // break the divisions and logarithms below.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1.0f;
  float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    // For a 2668 x 750 screen and a 1334 x 750 reference the ratios are 2 and 1: Expand gives 1,
    // Shrink gives 2, and a match of 0.5 gives 2^0.5, about 1.41.
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blend in log space, so a match of 0.5 treats doubling one side like halving the other.
      float match = Mathf::Clamp01(matchWidthOrHeight);
      float logScale = Mathf::LerpUnclamped(std::log2(sx), std::log2(sy), match);
      return std::exp2(logScale);
    }
  }
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  // NaN is replaced first, since it would differ from the stored value on every call.
  float m = std::isnan(match) ? 0.0f : Mathf::Clamp01(match);
  if (m == matchWidthOrHeight) return;
  matchWidthOrHeight = m;
  UISystem::MarkLayoutDirty();
}

void CanvasScaler::OnEnable() { UISystem::MarkLayoutDirty(); }

void CanvasScaler::Serialize(Archive& ar) {
  static constexpr std::array<const char*, 2> kScale = {"ConstantPixelSize", "ScaleWithScreenSize"};
  static constexpr std::array<const char*, 3> kMatch = {"MatchWidthOrHeight", "Expand", "Shrink"};
  detail::EnumField(ar, "uiScaleMode", uiScaleMode, kScale);
  ar.Field("scaleFactor", scaleFactor);
  ar.Field("referenceResolution", referenceResolution);
  detail::EnumField(ar, "screenMatchMode", screenMatchMode, kMatch);
  ar.Field("matchWidthOrHeight", matchWidthOrHeight);
  ar.Field("referencePixelsPerUnit", referencePixelsPerUnit);
  // The fields already hold the values read when these checks throw.
  if (ar.IsReading()) {
    if (!(scaleFactor > 0)) throw SerializeError(ar.where() + ".scaleFactor: expected a number above 0");
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0))
      throw SerializeError(ar.where() + ".referenceResolution: expected two sizes above 0");
    matchWidthOrHeight = Mathf::Clamp01(matchWidthOrHeight);
  }
}

// ---- CanvasGroup, masks -------------------------------------------------------------------

void CanvasGroup::SetAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : Mathf::Clamp01(a); }

void CanvasGroup::Serialize(Archive& ar) {
  ar.Field("alpha", alpha_);
  ar.Field("interactable", interactable);
  ar.Field("blocksRaycasts", blocksRaycasts);
  ar.Field("ignoreParentGroups", ignoreParentGroups);
  // Reading fills alpha_ directly, so it is passed through the setter to be clamped.
  if (ar.IsReading()) SetAlpha(alpha_);
}

void RectMask2D::OnEnable() { UISystem::MarkLayoutDirty(); }
void RectMask2D::OnDisable() { UISystem::MarkLayoutDirty(); }

void Mask::Serialize(Archive& ar) { ar.Field("showMaskGraphic", showMaskGraphic); }

// The nearest group is asked first. One that is not interactable blocks even if it ignores its
// parents; otherwise ignoreParentGroups ends the walk with true. Inactive groups are skipped, and
// a null object gives true.
bool GroupsAllowInteraction(const GameObject* object) {
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

// An alpha of 0.5 below a group of 0.8 gives 0.4, or 0.5 if the lower group ignores its parents,
// whose own alpha is multiplied in before the walk stops. A null object gives 1.
float GroupAlpha(const GameObject* object) {
  float alpha = 1.0f;
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      alpha *= g->alpha();
      if (g->ignoreParentGroups) return alpha;
    }
  }
  return alpha;
}

}  // namespace engine::ui
