#pragma once
// A fresh engine with the UI registered, a screen of a chosen size, and helpers to build small
// trees and to press on them through the real input path.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "support/EngineFixture.h"

namespace ui_test {

using namespace engine;
using namespace engine::ui;

class UITest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "ui" / "content"};
  }
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUIComponents();
    SetScreen(1334, 750);
  }
  void SetScreen(int w, int h) { testing_support::SetScreenSize(w, h); }
  /// A root canvas scaled against 1334 x 750.
  Canvas* MakeCanvas(const std::string& name = "Canvas", float match = 0.0f, int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1334, 750};
    scaler->matchWidthOrHeight = match;
    return canvas;
  }
  /// A child rectangle: anchors, pivot, size, position.
  RectTransform* MakeRect(Transform* parent, const std::string& name, Vector2 size, Vector2 pos = {0, 0},
                          Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                          Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->UseTransform<RectTransform>();
    go->transform()->SetParent(parent, false);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  Image* MakeImage(Transform* parent, const std::string& name, Vector2 size, Vector2 pos = {0, 0}) {
    return MakeRect(parent, name, size, pos)->gameObject()->AddComponent<Image>();
  }
  Button* MakeButton(Transform* parent, const std::string& name, Vector2 size, Vector2 pos, int* clicks) {
    Image* img = MakeImage(parent, name, size, pos);
    auto* b = img->gameObject()->AddComponent<Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  /// Screen pixel of a point given in reference units from the bottom-left (1334 x 750 screen).
  InputState& input() { return engine->Service<InputState>(); }
  void Tap(Vector2 p, int finger = 1) {
    input().FingerEvent(finger, p, TouchPhase::Began);
    Step();
    input().FingerEvent(finger, p, TouchPhase::Ended);
    Step();
  }
  void Press(Vector2 p, int finger = 1) {
    input().FingerEvent(finger, p, TouchPhase::Began);
    Step();
  }
  void Move(Vector2 p, int finger = 1) {
    input().FingerEvent(finger, p, TouchPhase::Moved);
    Step();
  }
  void Release(Vector2 p, int finger = 1) {
    input().FingerEvent(finger, p, TouchPhase::Ended);
    Step();
  }
  void Layout() { UISystem::Get().Refresh(); }
  /// The list the canvas drew last frame.
  const render::DrawList2D* ListOf(Canvas* c) {
    for (CanvasFrame* f : UISystem::Get().frames())
      if (f->canvas == c) return &f->list;
    return nullptr;
  }
};

/// Area covered by the triangles of a draw list [px^2].
inline float Area(const render::DrawList2D& list) {
  float area = 0;
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    Vector2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
            c = list.vertices[list.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

inline bool HasFont() { return std::filesystem::exists(Font::DefaultPath()); }

}  // namespace ui_test
