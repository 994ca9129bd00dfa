// The UI's per-frame cost for a window of 300 controls: layout, pointer routing and draw-list fill.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;
using namespace engine::ui;

RectTransform* Rect(Transform* parent, const char* name) {
  GameObject* go = GameObject::Create(name);
  auto* rt = go->UseTransform<RectTransform>();
  go->transform()->SetParent(parent, false);
  return rt;
}

// A shop-like window: a scroll view whose grid holds 100 cells, each a button with a label and a
// price text, a toggle with its mark and text... 300 controls in all (buttons, toggles, texts).
// `outlined`: every text carries an outline, as the game's labels do.
struct Window {
  Engine engine;
  Canvas* canvas = nullptr;
  explicit Window(bool outlined = false) : engine(EngineConfig{}) {
    RegisterUIComponents();
    GameObject* root = GameObject::Create("UIRootFront");
    canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->matchWidthOrHeight = 1;
    RectTransform* view = Rect(root->transform(), "Scroll View");
    view->StretchToParent();
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = Rect(view, "Content");
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {240, 120};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 5;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    auto* group = content->gameObject()->AddComponent<ToggleGroup>();
    group->allowSwitchOff = true;
    for (int i = 0; i < 100; ++i) {
      RectTransform* cell = Rect(content, "Cell");
      cell->gameObject()->AddComponent<Image>();
      cell->gameObject()->AddComponent<Button>();
      RectTransform* label = Rect(cell, "tx_Name");
      label->SetAnchors({0, 0.5f}, {1, 1});
      label->SetSizeDelta({0, 0});
      auto* name = label->gameObject()->AddComponent<Text>();
      name->SetFontSize(24);
      name->SetText("Weapon " + std::to_string(i));
      if (outlined) label->gameObject()->AddComponent<Outline>();
      RectTransform* tg = Rect(cell, "tg_Select");
      tg->SetAnchors({0, 0}, {0.5f, 0.5f});
      tg->SetSizeDelta({0, 0});
      tg->gameObject()->AddComponent<Image>();
      auto* toggle = tg->gameObject()->AddComponent<Toggle>();
      RectTransform* mark = Rect(tg, "Checkmark");
      toggle->graphic = mark->gameObject()->AddComponent<Image>();
      toggle->SetGroup(group);
      RectTransform* price = Rect(cell, "tx_Price");
      price->SetAnchors({0.5f, 0}, {1, 0.5f});
      price->SetSizeDelta({0, 0});
      auto* t = price->gameObject()->AddComponent<Text>();
      t->SetFontSize(20);
      t->SetText(std::to_string(100 * i) + " 金币");
      t->SetAlignment(TextAnchor::MiddleRight);
      if (outlined) price->gameObject()->AddComponent<Outline>();
    }
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60);
  }
};

// A steady frame with the mouse moving over the list (hit tests, enter/exit), nothing relaid out.
// Argument 1: every text outlined (eight copies of its glyphs drawn beneath it).
void BM_UIFrameSteady(benchmark::State& state) {
  Log::SetEcho(false);
  Window w(state.range(0) != 0);
  auto& input = w.engine.Service<InputState>();
  int frame = 0;
  for (int i = 0; i < 60; ++i) {
    input.MouseMove({100.0f + static_cast<float>(i * 7 % 1100), 300.0f + static_cast<float>(i * 13 % 300)});
    w.engine.Tick(1.0f / 60);
  }
  long long before = testing_support::AllocationCount();
  for (auto _ : state) {
    ++frame;
    input.MouseMove({100.0f + static_cast<float>(frame * 7 % 1100), 300.0f + static_cast<float>(frame * 13 % 300)});
    w.engine.Tick(1.0f / 60);
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(testing_support::AllocationCount() - before) /
                                                      static_cast<double>(state.iterations()));
  state.counters["quads"] = static_cast<double>(UISystem::Get().frames().front()->list.vertices.size() / 4);
}
BENCHMARK(BM_UIFrameSteady)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same with a finger dragging the list each frame: the content moves, so layout runs every frame.
void BM_UIFrameDraggingList(benchmark::State& state) {
  Log::SetEcho(false);
  Window w;
  auto& input = w.engine.Service<InputState>();
  float y = 200;
  float dir = 4;
  input.FingerEvent(1, {667, y}, TouchPhase::Began);
  w.engine.Tick(1.0f / 60);
  long long before = testing_support::AllocationCount();
  uint64_t passes = UISystem::Get().layoutPasses();
  for (auto _ : state) {
    y += dir;
    if (y > 600 || y < 150) dir = -dir;
    input.FingerEvent(1, {667, y}, TouchPhase::Moved);
    w.engine.Tick(1.0f / 60);
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(testing_support::AllocationCount() - before) /
                                                      static_cast<double>(state.iterations()));
  state.counters["layouts/frame"] =
      static_cast<double>(UISystem::Get().layoutPasses() - passes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UIFrameDraggingList)->Unit(benchmark::kMicrosecond);

// One full layout pass of the window (what any change costs).
void BM_UILayoutPass(benchmark::State& state) {
  Log::SetEcho(false);
  Window w;
  for (auto _ : state) {
    UISystem::MarkLayoutDirty();
    UISystem::Get().Layout();
  }
}
BENCHMARK(BM_UILayoutPass)->Unit(benchmark::kMicrosecond);

// One hit test against the window, after the tree was gathered.
void BM_UIRaycast(benchmark::State& state) {
  Log::SetEcho(false);
  Window w;
  UISystem::Get().Refresh();
  RaycastResult hit;
  int i = 0;
  for (auto _ : state) {
    ++i;
    benchmark::DoNotOptimize(
        UISystem::Get().events().Raycast({static_cast<float>(i * 37 % 1334), static_cast<float>(i * 17 % 750)}, hit));
  }
}
BENCHMARK(BM_UIRaycast);

}  // namespace
