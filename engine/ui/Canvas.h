#pragma once
// Canvases (the roots the UI is drawn and hit-tested from), the scaler that sizes them against a
// reference resolution, canvas groups (opacity, interactivity, raycast blocking for a subtree) and
// rectangular masks.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class RenderMode : int {
  ScreenSpaceOverlay = 0,  ///< drawn above everything, after the camera-space canvases
  ScreenSpaceCamera = 1,   ///< drawn in screen space through a camera (the renderer composes it)
  WorldSpace = 2,          ///< laid out from its own size; not drawn or hit-tested by the 2D pass
};

/// A root of the UI. A canvas below another canvas is drawn as part of its parent's tree.
class Canvas : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  float planeDistance = 100.0f;  ///< camera mode: distance from the camera [world units]

  /// Screen pixels per canvas unit, from the scaler (1 without one), as of the last layout.
  float scaleFactor() const { return scaleFactor_; }
  /// No canvas among the ancestors.
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;

  /// Runs layout now (after building a list, before reading positions or scroll extents).
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

  // Set by the layout pass.
  void SetComputedScale(float s) { scaleFactor_ = s; }
  uint64_t enableOrder = 0;  ///< ties in sorting order go by activation order

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  float scaleFactor_ = 1.0f;
  detail::PartsToken partsToken_;
};

enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

/// Sizes a root canvas: with ScaleWithScreenSize, the canvas is the reference resolution grown or
/// shrunk to the screen, matching its width (0), height (1) or a log-space blend between.
class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;                      ///< ConstantPixelSize: pixels per unit [Limit: > 0]
  Vector2 referenceResolution{1334.0f, 750.0f};  ///< [units] [Limit: > 0]
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  ///< 0 = width, 1 = height [Limit: 0..1]
  float referencePixelsPerUnit = 100.0f;

  /// Pixels per canvas unit for a screen of this size.
  float ComputeScale(Vector2 screen) const;
  void SetMatchWidthOrHeight(float match);

  void OnEnable() override;
  void Serialize(Archive& ar) override;
};

/// Opacity and interactivity for a subtree. Nested groups multiply unless ignoreParentGroups.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a);  ///< clamped to 0..1
  float GetAlpha() const { return alpha_; }
  bool interactable = true;    ///< false: selectables below do not react
  bool blocksRaycasts = true;  ///< false: graphics below are not hit
  bool ignoreParentGroups = false;

  void Serialize(Archive& ar) override;

 private:
  float alpha_ = 1.0f;
  detail::PartsToken partsToken_;
};

/// Clips what is below it to its rectangle, for drawing and for hits.
class RectMask2D : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  detail::PartsToken partsToken_;
};

/// A stencil mask, treated here as a rectangular mask; the graphic on the same object is drawn
/// only when showMaskGraphic.
class Mask : public RectMask2D {
 public:
  bool showMaskGraphic = true;
  void Serialize(Archive& ar) override;
};

/// Whether the canvas groups above `object` (and on it) let selectables react.
bool GroupsAllowInteraction(const GameObject* object);
/// Product of the canvas group alphas above `object` (and on it).
float GroupAlpha(const GameObject* object);

}  // namespace engine::ui
