/*
 * Sizes and places UI rectangles from what their contents ask for, one axis at a time. On each
 * axis `Calc` climbs from the leaves and stores minimum, preferred and flexible sizes on every
 * RectTransform it visits, then `Apply` descends from the root, letting fitters resize a rectangle
 * and groups arrange its children. Those stored sizes are the link between the two walks, so they
 * must be gathered before a group's `SetLayout` reads them. Width is finished before height
 * starts, because a flexible grid works out its row count from its final width. Enabling or
 * disabling a layout component marks the layout dirty.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/detail/EnumField.h"

namespace engine::ui {

namespace {
constexpr std::array<const char*, 9> kAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};

// Anchors run row by row in the order of `kAnchors`, so the remainder by 3 is the column and the
// quotient is the row. LowerCenter, index 7, gives 0.5 across and 1 down.
float AlignmentOnAxis(TextAnchor a, int axis) {
  int i = static_cast<int>(a);
  return static_cast<float>(axis == 0 ? i % 3 : i / 3) * 0.5f;
}

// A clamp that prefers the lower bound when the bounds cross (layout sizes may cross while shrinking).
float ClampLoose(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// ---- components ---------------------------------------------------------------------------

void LayoutElement::OnEnable() { UISystem::MarkLayoutDirty(); }
// A disabled component counts as absent in the pass (see `EnabledOr`), so the sizes it influenced
// have to be worked out again.
void LayoutElement::OnDisable() { UISystem::MarkLayoutDirty(); }
void LayoutElement::Serialize(Archive& ar) {
  ar.Field("ignoreLayout", ignoreLayout);
  ar.Field("minWidth", minWidth);
  ar.Field("minHeight", minHeight);
  ar.Field("preferredWidth", preferredWidth);
  ar.Field("preferredHeight", preferredHeight);
  ar.Field("flexibleWidth", flexibleWidth);
  ar.Field("flexibleHeight", flexibleHeight);
}

void LayoutGroup::OnEnable() { UISystem::MarkLayoutDirty(); }
void LayoutGroup::OnDisable() { UISystem::MarkLayoutDirty(); }
void LayoutGroup::Serialize(Archive& ar) {
  ar.Field("padding", padding);
  detail::EnumField(ar, "childAlignment", childAlignment, kAnchors);
}

// `requiredSpace` excludes the padding, which is added here. With a width of 200, padding of 10 on
// both sides, 100 required and centre alignment, the surplus is 80 and the result 10 + 40 = 50.
// When the content is too large the surplus is negative, so centred content starts before the
// padding and spills over both sides.
float LayoutGroup::GetStartOffset(const RectTransform& self, int axis, float requiredSpace) const {
  float required = requiredSpace + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float available = axis == 0 ? self.rect().width : self.rect().height;
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

// Moves the child but hands back its own `sizeDelta` as the size, for children whose size the
// group does not control.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, child.sizeDelta()[axis]);
}

void LayoutGroup::SetLayoutInput(RectTransform& self, int axis, float min, float preferred, float flexible) {
  self.layoutMin[axis] = min;
  // Keeps preferred at or above min, which the interpolation between the two in
  // `SetChildrenAlongAxis` relies on.
  self.layoutPreferred[axis] = std::max(preferred, min);
  self.layoutFlexible[axis] = flexible;
}

void HorizontalOrVerticalLayoutGroup::Serialize(Archive& ar) {
  LayoutGroup::Serialize(ar);
  ar.Field("spacing", spacing);
  ar.Field("childForceExpandWidth", childForceExpandWidth);
  ar.Field("childForceExpandHeight", childForceExpandHeight);
  ar.Field("childControlWidth", childControlWidth);
  ar.Field("childControlHeight", childControlHeight);
  ar.Field("reverseArrangement", reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool control,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // An uncontrolled child reports its present size as both min and preferred, so its cell cannot
  // shrink below it.
  if (!control) {
    min = child.sizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    min = child.layoutMin[axis];
    preferred = std::max(child.layoutPreferred[axis], min);
    flexible = child.layoutFlexible[axis];
  }
  // Applies to uncontrolled children too: their cell grows with the spare space while they keep
  // their size and are aligned inside it.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Works out what the group itself asks for on one axis. Along its direction the children add up;
// across it the largest child decides.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical, RectTransform& self,
                                                    const std::vector<RectTransform*>& children) {
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool force = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when `axis` is not the one the children are lined up on: width for a vertical group,
  // height for a horizontal one.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, control, force, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added one spacing per child, but n children have n - 1 gaps. Three children of 50
  // with spacing 10 and padding 20 in total give 20 + 180 - 10 = 190. An empty group added none,
  // so nothing is taken off.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  SetLayoutInput(self, axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

// Places the children on one axis, using the totals already stored on `self` for that axis. `Calc`
// must therefore have run for the same axis first.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical, RectTransform& self,
                                                           const std::vector<RectTransform*>& children) {
  float size = axis == 0 ? self.rect().width : self.rect().height;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool force = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = AlignmentOnAxis(childAlignment, axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const size_t n = children.size();
  // Reversing only changes the order in which children are visited; the positions still run from
  // the left or top.
  auto at = [&](size_t i) { return children[reverseArrangement ? n - 1 - i : i]; };
  if (alongOtherAxis) {
    float inner = size - combinedPadding;
    for (size_t i = 0; i < n; ++i) {
      RectTransform* child = at(i);
      float min, preferred, flexible;
      GetChildSizes(*child, axis, control, force, min, preferred, flexible);
      // A flexible child fills the inner space, while others stop at their preferred size. With
      // size 100 and padding 20, a child with min 30 and preferred 50 gets 50, or 80 if flexible.
      // A min above 80 wins and the child overflows.
      float required = ClampLoose(inner, min, flexible > 0 ? size : preferred);
      float start = GetStartOffset(self, axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float itemFlexibleMultiplier = 0;
  float surplus = size - self.layoutPreferred[axis];
  if (surplus > 0) {
    // With no flexible child the whole row or column is shifted by the alignment. Otherwise the
    // surplus is shared by weight: 300 available, 200 preferred and weights 1 and 3 give 25 per
    // unit, so the children gain 25 and 75. The padding is taken off because `GetStartOffset` adds
    // it again.
    if (self.layoutFlexible[axis] == 0)
      pos = GetStartOffset(self, axis, self.layoutPreferred[axis] - combinedPadding);
    else
      itemFlexibleMultiplier = surplus / self.layoutFlexible[axis];
  }
  float minMaxLerp = 0;
  // Says how far the children get from min towards preferred when space is short: min 100,
  // preferred 200 and size 150 give 0.5 for every child. Below the minimum it stays 0, so children
  // keep their min and overflow. The test avoids dividing by zero when both sizes are equal.
  if (self.layoutMin[axis] != self.layoutPreferred[axis])
    minMaxLerp = Mathf::Clamp01((size - self.layoutMin[axis]) / (self.layoutPreferred[axis] - self.layoutMin[axis]));
  for (size_t i = 0; i < n; ++i) {
    RectTransform* child = at(i);
    float min, preferred, flexible;
    GetChildSizes(*child, axis, control, force, min, preferred, flexible);
    float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    // Advances by the cell, not by the child's own size, so an uncontrolled child still takes up
    // its full share.
    pos += childSize + spacing;
  }
}

void GridLayoutGroup::CalculateLayoutInput(int axis, RectTransform& self, const std::vector<RectTransform*>& c) {
  const int n = static_cast<int>(c.size());
  const int count = std::max(constraintCount, 1);
  if (axis == 0) {
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
      // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
      minColumns = preferredColumns = (n + count - 1) / count;
    } else {
      minColumns = 1;
      // Aims for a roughly square grid: 10 children prefer 4 columns, since the root is about
      // 3.16. The minimum stays at one column.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(padding.horizontal());
    // Each column counts one cell and one gap, and the gap after the last is taken off: 3 cells of
    // 100 with spacing 10 make 320 plus padding.
    float min = pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x;
    float preferred = pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x;
    SetLayoutInput(self, 0, std::max(min, pad), std::max(preferred, pad), 0);
    return;
  }
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = (n + count - 1) / count;
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = count;
  } else {
    // This width was settled by the horizontal pass; running the vertical axis first would count
    // rows for an outdated width.
    float width = self.rect().width;
    float step = cellSize.x + spacing.x;
    // One spacing is added to the width because the last column needs no gap after it: width 320
    // without padding, cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps a rounding
    // error from losing a column that fits exactly.
    int columns =
        step <= 0 ? INT_MAX
                  : std::max(1, static_cast<int>(std::floor(
                                    (width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / step)));
    minRows = (n + columns - 1) / columns;
  }
  float pad = static_cast<float>(padding.vertical());
  float min = pad + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  // With no rows the sum drops to the padding minus one spacing, so the padding is kept as the
  // lower bound.
  SetLayoutInput(self, 1, std::max(min, pad), std::max(min, pad), 0);
}

void GridLayoutGroup::SetLayout(int axis, RectTransform& self, const std::vector<RectTransform*>& children) {
  // The horizontal pass only fixes the cell size. Positions on both axes wait for the vertical
  // pass, because the number of cells that fit can depend on the height as well.
  if (axis == 0) {
    for (RectTransform* child : children) {
      child->SetAnchors({0, 1}, {0, 1});
      child->SetSizeDelta(cellSize);
    }
    return;
  }
  const int n = static_cast<int>(children.size());
  // Needed by the clamps below, whose upper bound would be 0 and lie under their lower bound of 1.
  if (n == 0) return;
  float width = self.rect().width, height = self.rect().height;
  const int count = std::max(constraintCount, 1);
  int cellCountX = 1, cellCountY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = count;
    if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = count;
    if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
  } else {
    auto fit = [](float avail, float cell, float gap) {
      float step = cell + gap;
      if (step <= 0) return INT_MAX;
      return std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / step)));
    };
    cellCountX = fit(width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
    cellCountY = fit(height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
  }
  // Splits the corner into two flips, following the order of `kCorners`: odd values start at the
  // right, values from 2 up start at the bottom.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // Counts only the columns and rows in use, so that alignment works on the occupied block. Two
    // children in a row with room for five give `actualX` 2, and centring centres those two.
    actualX = std::clamp(cellCountX, 1, n);
    actualY = std::clamp(cellCountY, 1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis);
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, n);
    actualX = std::clamp(cellCountX, 1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis);
  }
  Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                   static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
  Vector2 start{GetStartOffset(self, 0, required.x), GetStartOffset(self, 1, required.y)};
  for (int i = 0; i < n; ++i) {
    int posX, posY;
    if (startAxis == Axis::Horizontal) {
      // With 3 cells per row, child 4 lands in column 1 of row 1, counting from 0.
      posX = i % cellsPerMainAxis;
      posY = i / cellsPerMainAxis;
    } else {
      posX = i / cellsPerMainAxis;
      posY = i % cellsPerMainAxis;
    }
    // Mirrors within the used cells: with 3 columns, column 0 becomes 2.
    if (cornerX == 1) posX = actualX - 1 - posX;
    if (cornerY == 1) posY = actualY - 1 - posY;
    SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(posX), cellSize.x);
    SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(posY), cellSize.y);
  }
}

void GridLayoutGroup::Serialize(Archive& ar) {
  LayoutGroup::Serialize(ar);
  static constexpr std::array<const char*, 4> kCorners = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
  static constexpr std::array<const char*, 2> kAxes = {"Horizontal", "Vertical"};
  static constexpr std::array<const char*, 3> kConstraints = {"Flexible", "FixedColumnCount", "FixedRowCount"};
  ar.Field("cellSize", cellSize);
  ar.Field("spacing", spacing);
  detail::EnumField(ar, "startCorner", startCorner, kCorners);
  detail::EnumField(ar, "startAxis", startAxis, kAxes);
  detail::EnumField(ar, "constraint", constraint, kConstraints);
  ar.Field("constraintCount", constraintCount);
  // Loading rejects a count below 1, while the layout methods raise such a value to 1, so a count
  // set some other way cannot cause a division by zero.
  if (ar.IsReading() && constraintCount < 1)
    throw SerializeError(ar.where() + ".constraintCount: expected 1 or more, got " + std::to_string(constraintCount));
}

void ContentSizeFitter::OnEnable() { UISystem::MarkLayoutDirty(); }
void ContentSizeFitter::OnDisable() { UISystem::MarkLayoutDirty(); }
void ContentSizeFitter::Serialize(Archive& ar) {
  static constexpr std::array<const char*, 3> kModes = {"Unconstrained", "MinSize", "PreferredSize"};
  detail::EnumField(ar, "horizontalFit", horizontalFit, kModes);
  detail::EnumField(ar, "verticalFit", verticalFit, kModes);
}

// ---- the pass -----------------------------------------------------------------------------

namespace layout {

namespace {

// Child lists per depth, kept between passes so a steady layout does not allocate. A deque, so
// growing it for a deeper level leaves the lists of the levels above where they are. The UI runs
// on the main thread only.
std::deque<std::vector<RectTransform*>> g_children;

// Each depth has its own list because a caller is still looping over its children while deeper
// calls fill theirs.
std::vector<RectTransform*>& ScratchAt(size_t depth) {
  if (g_children.size() <= depth) g_children.resize(depth + 1);
  return g_children[depth];
}

template <class T>
T* EnabledOr(T* c) {
  return c && c->enabled() ? c : nullptr;
}

// Active RectTransform children that take part in layout (a plain Transform is looked through).
void LayoutChildren(Transform& t, std::vector<RectTransform*>& out, bool forGroup) {
  // Appends in hierarchy order without clearing `out`, which is the caller's job, since the
  // recursion adds to the same list. An inactive object drops out with its whole subtree.
  for (Transform* child : t.children()) {
    GameObject* go = child->gameObject();
    if (!go->activeSelf()) continue;
    RectTransform* rt = RectTransform::Of(child);
    if (!rt) {
      LayoutChildren(*child, out, forGroup);
      continue;
    }
    // Only groups skip children with `ignoreLayout`. The walks themselves include them, because
    // their own contents still need sizes and layout.
    if (forGroup) {
      LayoutElement* le = EnabledOr(rt->parts().layoutElement);
      if (le && le->ignoreLayout) continue;
    }
    out.push_back(rt);
  }
}

// Parents are computed before their children, which build on the parent's rectangle and matrix. A
// plain Transform has no rectangle, so its children get those of the nearest RectTransform above.
void ComputeBelow(Transform& t, const Rect2D& rect, const Affine2D& toScreen) {
  for (Transform* child : t.children()) {
    if (!child->gameObject()->activeSelf()) continue;
    if (RectTransform* rt = RectTransform::Of(child)) {
      rt->ComputeLayout(rect, toScreen);
      ComputeBelow(*rt, rt->rect(), rt->localToScreen());
    } else {
      ComputeBelow(*child, rect, toScreen);
    }
  }
}

void Calc(RectTransform& rt, int axis, size_t depth) {
  auto& kids = ScratchAt(depth);
  kids.clear();
  LayoutChildren(rt, kids, false);
  // Children come first, because a group's `CalculateLayoutInput` reads the sizes stored on them.
  for (RectTransform* child : kids) Calc(*child, axis, depth + 1);
  GatherSizes(rt, axis);
}

void Apply(RectTransform& rt, int axis, const Rect2D* parentRect, const Affine2D* parentToScreen, size_t depth) {
  const UIParts& parts = rt.parts();
  // The root is passed without a parent rectangle, so a fitter on the root has no effect here.
  if (parentRect) {
    if (ContentSizeFitter* fitter = EnabledOr(parts.fitter)) {
      auto mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
      if (mode != ContentSizeFitter::FitMode::Unconstrained) {
        float size = mode == ContentSizeFitter::FitMode::MinSize ? rt.layoutMin[axis] : rt.layoutPreferred[axis];
        rt.SetSizeWithCurrentAnchors(axis, size);
        // Recomputed at once, because the group below divides up `rt.rect()` and must see the
        // fitted size.
        rt.ComputeLayout(*parentRect, *parentToScreen);
      }
    }
  }
  auto& kids = ScratchAt(depth);
  if (LayoutGroup* group = EnabledOr(parts.layoutGroup)) {
    kids.clear();
    LayoutChildren(rt, kids, true);
    group->SetLayout(axis, rt, kids);
    // Children need current rectangles before the recursion, where each one becomes the parent
    // that its own children are laid out in.
    for (RectTransform* child : kids) child->ComputeLayout(rt.rect(), rt.localToScreen());
  }
  // Collected again because the group's list left out children with `ignoreLayout`, and those must
  // be descended into as well.
  kids.clear();
  LayoutChildren(rt, kids, false);
  for (RectTransform* child : kids) Apply(*child, axis, &rt.rect(), &rt.localToScreen(), depth + 1);
}

}  // namespace

// Settles what one rectangle asks for from three sources in rising priority: the group's result,
// then the graphic, which can only raise it, then LayoutElement, which replaces it.
void GatherSizes(RectTransform& rt, int axis) {
  const UIParts& parts = rt.parts();
  float min = 0, preferred = 0, flexible = 0;
  if (LayoutGroup* group = EnabledOr(parts.layoutGroup)) {
    // One list serves all calls, so a group must not call `GatherSizes` from
    // `CalculateLayoutInput`; that would overwrite the children it is reading.
    static std::vector<RectTransform*> kids;
    kids.clear();
    LayoutChildren(rt, kids, true);
    group->CalculateLayoutInput(axis, rt, kids);
    // The group returns its result through the fields on `rt`, which are read here and written
    // again at the end once the other sources are merged.
    min = rt.layoutMin[axis];
    preferred = rt.layoutPreferred[axis];
    flexible = rt.layoutFlexible[axis];
  }
  if (Graphic* g = EnabledOr(parts.graphic)) {
    float a, b, f;
    if (g->GetLayoutSizes(axis, a, b, f)) {
      min = std::max(min, a);
      preferred = std::max(preferred, b);
      flexible = std::max(flexible, f);
    }
  }
  if (LayoutElement* le = EnabledOr(parts.layoutElement)) {
    float lm = axis == 0 ? le->minWidth : le->minHeight;
    float lp = axis == 0 ? le->preferredWidth : le->preferredHeight;
    float lf = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    // A negative value means not set. Zero counts, so a LayoutElement can bring a size down: a
    // group's min of 100 with `minWidth` 40 becomes 40.
    if (lm >= 0) min = lm;
    if (lp >= 0) preferred = lp;
    if (lf >= 0) flexible = lf;
  }
  rt.layoutMin[axis] = min;
  // A LayoutElement may set min above preferred, so the order is restored here: min 120 and
  // preferred 80 store 120 for both.
  rt.layoutPreferred[axis] = std::max(preferred, min);
  rt.layoutFlexible[axis] = flexible;
}

// The root's own rectangle and matrix are taken as they are and must be up to date before the
// call.
void ComputeRects(RectTransform& root) { ComputeBelow(root, root.rect(), root.localToScreen()); }

void RunControllers(RectTransform& root) {
  // Both walks finish on axis 0 before axis 1 begins. Gathering both axes first would measure
  // heights against widths that `Apply` has yet to change.
  for (int axis = 0; axis < 2; ++axis) {
    Calc(root, axis, 0);
    Apply(root, axis, nullptr, nullptr, 0);
  }
}

}  // namespace layout

}  // namespace engine::ui
