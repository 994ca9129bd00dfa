#pragma once
// Automatic layout: each pass first gathers minimum/preferred/flexible sizes
// bottom-up, then sets rectangles top-down, the horizontal axis before the vertical one (so a
// wrapped text knows its width before it reports its height). Layout groups place their active
// children; a content-size fitter sizes its own rectangle; a layout element overrides sizes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Serialize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  void Serialize(Archive& ar) {
    ar.Field("left", left);
    ar.Field("right", right);
    ar.Field("top", top);
    ar.Field("bottom", bottom);
  }
};

/// Overrides the sizes a child reports to its layout group (values < 0 leave them alone).
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;  ///< the group leaves this child where it is
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 private:
  detail::PartsToken partsToken_;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Fills the group's own layout sizes on `axis` from its children's.
  virtual void CalculateLayoutInput(int axis, RectTransform& self, const std::vector<RectTransform*>& children) = 0;
  /// Places the children on `axis`.
  virtual void SetLayout(int axis, RectTransform& self, const std::vector<RectTransform*>& children) = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 protected:
  /// Start of a block `requiredSpace` long (without padding) inside the group on `axis`.
  float GetStartOffset(const RectTransform& self, int axis, float requiredSpace) const;
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  static void SetLayoutInput(RectTransform& self, int axis, float min, float preferred, float flexible);

 private:
  detail::PartsToken partsToken_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;  ///< the group sets children's widths (else only positions)
  bool childControlHeight = true;
  bool reverseArrangement = false;

  void Serialize(Archive& ar) override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical, RectTransform& self, const std::vector<RectTransform*>& children);
  void SetChildrenAlongAxis(int axis, bool isVertical, RectTransform& self,
                            const std::vector<RectTransform*>& children);
  void GetChildSizes(const RectTransform& child, int axis, bool control, bool forceExpand, float& min, float& preferred,
                     float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis, RectTransform& self, const std::vector<RectTransform*>& c) override {
    CalcAlongAxis(axis, false, self, c);
  }
  void SetLayout(int axis, RectTransform& self, const std::vector<RectTransform*>& c) override {
    SetChildrenAlongAxis(axis, false, self, c);
  }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis, RectTransform& self, const std::vector<RectTransform*>& c) override {
    CalcAlongAxis(axis, true, self, c);
  }
  void SetLayout(int axis, RectTransform& self, const std::vector<RectTransform*>& c) override {
    SetChildrenAlongAxis(axis, true, self, c);
  }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis : int { Horizontal = 0, Vertical = 1 };
  enum class Constraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;  ///< [Limit: >= 1]

  void CalculateLayoutInput(int axis, RectTransform& self, const std::vector<RectTransform*>& c) override;
  void SetLayout(int axis, RectTransform& self, const std::vector<RectTransform*>& c) override;
  void Serialize(Archive& ar) override;
};

/// Sizes its own rectangle to what its content asks for (a layout group or a text on the object).
class ContentSizeFitter : public Component {
 public:
  enum class FitMode : int { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 private:
  detail::PartsToken partsToken_;
};

namespace layout {
/// Places `root`'s subtree (rectangles only, no layout controllers).
void ComputeRects(RectTransform& root);
/// Runs both axes of automatic layout below `root` (whose own rectangle is already placed).
void RunControllers(RectTransform& root);
/// Min/preferred/flexible of one object on `axis`, as a layout group sees it.
void GatherSizes(RectTransform& rt, int axis);
}  // namespace layout

}  // namespace engine::ui
