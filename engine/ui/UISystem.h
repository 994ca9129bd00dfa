#pragma once
// The UI's engine service: lays canvases out when something changed, routes pointer input at the
// start of a frame (after the InputState took the platform's events), and fills one draw list per
// root canvas for the 2D pass in LateStep. Everything works headless: the lists are filled the
// same way and nobody draws them.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class InputState;
}

namespace engine::ui {

class Canvas;
class Graphic;
class Font;
class InputField;
class Shadow;
struct DrawContext;

/// One graphic as drawn this frame.
struct DrawItem {
  Graphic* graphic = nullptr;
  RectTransform* rect = nullptr;
  Rect2D bounds;             ///< screen bounds, for quick rejection in hit tests
  float alpha = 1;           ///< canvas groups above it
  int clip = -1;             ///< index into the canvas's clip rectangles, -1: none
  bool raycastable = true;   ///< no canvas group above blocks raycasts
  bool visible = true;       ///< false: a mask graphic that is not shown (still hit)
  Shadow* effect = nullptr;  ///< the first draw effect on the object, if any
};

/// A root canvas as drawn this frame, bottom first.
struct CanvasFrame {
  Canvas* canvas = nullptr;
  std::vector<DrawItem> items;
  std::vector<Rect2D> clips;  ///< screen rectangles, already intersected with the enclosing ones
  render::DrawList2D list;
};

class UISystem : public EngineSystem {
 public:
  UISystem();
  ~UISystem() override;

  /// The engine's UI service, made on first use.
  static UISystem& Get();
  /// The engine's UI service if it exists.
  static UISystem* TryGet();
  /// Something that affects layout changed; the next pass recomputes the rectangles.
  static void MarkLayoutDirty();
  /// True while the layout pass writes rectangles (their changes do not re-dirty it).
  static bool InLayoutPass();

  void BeginFrame() override;
  void LateStep() override;
  void OnSceneUnloading() override;

  /// Lays out if needed and gathers what is drawn, so hit tests see the current tree.
  void Refresh();
  /// Lays out now if anything changed.
  void Layout();
  bool layoutDirty() const { return dirty_; }
  /// Number of layout passes run (for tests and tools).
  uint64_t layoutPasses() const { return passes_; }

  EventSystem& events() { return events_; }
  /// Canvases drawn this frame, in draw order (bottom first).
  const std::vector<CanvasFrame*>& frames() const { return order_; }
  /// Root canvases that are active, in draw order.
  std::vector<Canvas*> RootCanvases() const;
  /// The default font (Font::DefaultPath), loaded once; nullptr (and one logged error) when missing.
  Font* defaultFont();
  Vector2 screenSize() const { return screen_; }

  /// Keyboard focus for text input.
  void SetFocusedInput(InputField* field);
  InputField* focusedInput() const;

  // Canvas registry (Canvas::OnEnable/OnDisable).
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);

 private:
  void CheckScreen();
  void LayoutCanvas(Canvas* canvas);
  void Collect();
  void Fill();
  void ProcessKeyboard();
  /// Draws the copies the effects on `g`'s object ask for, beneath it; `first` is the first of them.
  void DrawEffects(Graphic& g, Shadow& first, DrawContext& ctx);

  InputState* input_ = nullptr;
  EventSystem events_;
  std::vector<Canvas*> canvases_;
  std::vector<std::unique_ptr<CanvasFrame>> framePool_;
  std::vector<CanvasFrame*> order_;
  std::shared_ptr<Font> defaultFont_;
  bool fontTried_ = false;
  Ref<Component> focused_;
  Vector2 screen_{0, 0};
  bool dirty_ = true;
  bool fresh_ = false;  ///< order_ matches the tree (reset at frame start and after any handler ran)
  render::Frame2D* frame2D_ = nullptr;
  std::vector<Canvas*> sortScratch_;
  bool layingOut_ = false;
  uint64_t passes_ = 0;
  uint64_t enableCounter_ = 0;
  friend class EventSystem;
};

}  // namespace engine::ui
