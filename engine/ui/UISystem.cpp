/*
 * Runs the UI once per frame: it lays out canvases, routes input, and builds the draw lists.
 * BeginFrame does layout, then pointer events, then keys; LateStep lays out again if something was
 * marked dirty, walks the trees into flat item lists (Collect) and turns those into draw commands
 * (Fill). Layout work is gated by dirty_, which is set by registration, a screen size change or
 * MarkLayoutDirty. Collect must follow Layout because it copies screen rectangles, and Fill reads
 * what Collect left in order_.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {
UISystem* g_ui = nullptr;

// Overlay canvases draw above camera-space ones; then by sorting order, then activation order.
constexpr int kOverlayBase = 1 << 20;
// Fill also uses this as the list's sort order. An overlay canvas with order 0 gets 1048576 and so
// beats a camera canvas with order 5, as long as sorting orders stay well below that base.
int DrawKey(const Canvas* c) {
  return c->sortingOrder() + (c->renderMode() == RenderMode::ScreenSpaceOverlay ? kOverlayBase : 0);
}
bool DrawsBefore(const Canvas* a, const Canvas* b) {
  int ka = DrawKey(a), kb = DrawKey(b);
  return ka != kb ? ka < kb : a->enableOrder < b->enableOrder;
}
}  // namespace

UISystem::UISystem() : events_(*this) {
  Engine& e = Engine::Current();
  // Input must be read before the UI routes it, and systems run in the order they were made.
  input_ = &e.Service<InputState>();
  frame2D_ = &e.Service<render::Frame2D>();
  g_ui = this;
}

UISystem::~UISystem() {
  // Leaves the pointer alone if another instance has since taken it over.
  if (g_ui == this) g_ui = nullptr;
}

UISystem& UISystem::Get() { return Engine::Current().Service<UISystem>(); }
UISystem* UISystem::TryGet() { return Engine::TryCurrent() ? g_ui : nullptr; }

void UISystem::MarkLayoutDirty() {
  // Marks made during a pass are ignored, so changes made by the layout itself do not ask for
  // another pass.
  if (g_ui && !g_ui->layingOut_) g_ui->dirty_ = true;
}

bool UISystem::InLayoutPass() { return g_ui && g_ui->layingOut_; }

void UISystem::Register(Canvas* canvas) {
  // Registering a canvas twice keeps its first enableOrder, while unregistering and registering
  // again gives it a new, later one.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
    canvas->enableOrder = ++enableCounter_;
    canvases_.push_back(canvas);
  }
  dirty_ = true;
  fresh_ = false;
}

void UISystem::Unregister(Canvas* canvas) {
  std::erase(canvases_, canvas);
  // Nothing may point into a canvas that is going away.
  std::erase_if(order_, [canvas](CanvasFrame* f) { return f->canvas == canvas; });
  dirty_ = true;
  fresh_ = false;
}

std::vector<Canvas*> UISystem::RootCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), DrawsBefore);
  return out;
}

Font* UISystem::defaultFont() {
  if (!fontTried_) {
    // Set before loading, so a failure is logged once and not retried for every text in every
    // frame. Callers then get nullptr.
    fontTried_ = true;
    try {
      defaultFont_ = Font::Load(Font::DefaultPath());
    } catch (const ResourceError& e) {
      Log::Write(LogLevel::Error, std::string("UI: no default font, texts will not show: ") + e.what());
    }
  }
  return defaultFont_.get();
}

void UISystem::SetFocusedInput(InputField* field) { focused_ = field; }

// SetFocusedInput takes only an InputField, which is what makes this downcast valid.
InputField* UISystem::focusedInput() const { return static_cast<InputField*>(focused_.get()); }

void UISystem::CheckScreen() {
  Vector2 s(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (s != screen_) {
    screen_ = s;
    dirty_ = true;
  }
}

void UISystem::LayoutCanvas(Canvas* canvas) {
  RectTransform* rt = canvas->rectTransform();
  if (!rt) return;
  // World-space canvases do not depend on the screen: scale 1 and an identity transform.
  if (canvas->renderMode() == RenderMode::WorldSpace) {
    canvas->SetComputedScale(1.0f);
    rt->ComputeLayout({0, 0, 0, 0}, Affine2D{});
  } else {
    float scale = 1.0f;
    if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
      scale = scaler->ComputeScale(screen_);
    canvas->SetComputedScale(scale);
    rt->ComputeRoot(screen_, scale);
  }
  layout::ComputeRects(*rt);
  // The controllers need current rectangles to measure against, and the second ComputeRects
  // carries what they changed down to the children.
  layout::RunControllers(*rt);
  layout::ComputeRects(*rt);
}

void UISystem::Layout() {
  CheckScreen();
  if (!dirty_) return;
  layingOut_ = true;
  // Only roots are started here; a nested canvas is covered by its root's tree.
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) LayoutCanvas(c);
  layingOut_ = false;
  dirty_ = false;
  fresh_ = false;
  ++passes_;
}

namespace {

// Walks a canvas depth first and records parents before children, so children draw on top. Alpha,
// clip index and flags are passed by value, so a group or mask affects its own subtree but not its
// siblings. A clip of -1 means unclipped.
struct Walker {
  CanvasFrame& frame;

  void Walk(Transform* t, float alpha, int clip, bool raycastable, bool interactable) {
    GameObject* go = t->gameObject();
    // An inactive object hides its whole subtree.
    if (!go->activeSelf()) return;
    RectTransform* rt = RectTransform::Of(t);
    if (rt) {
      const UIParts& parts = rt->parts();
      if (CanvasGroup* g = parts.canvasGroup; g && g->enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
        // starts afresh, at 0.5 here.
        if (g->ignoreParentGroups) {
          alpha = g->alpha();
          raycastable = g->blocksRaycasts;
          interactable = g->interactable;
        } else {
          alpha *= g->alpha();
          raycastable = raycastable && g->blocksRaycasts;
          interactable = interactable && g->interactable;
        }
      }
      bool hideGraphic = false;
      if (RectMask2D* m = parts.mask; m && m->enabled()) {
        Rect2D r = rt->screenRect();
        // Each stored clip is already intersected with its parent's: spans 0 to 100 and 60 to 200
        // leave 60 to 100. Separate rectangles give size 0 rather than a negative one.
        if (clip >= 0) {
          const Rect2D& o = frame.clips[clip];
          float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
          float x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
          r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        frame.clips.push_back(r);
        clip = static_cast<int>(frame.clips.size()) - 1;
        // The mask's graphic is still recorded, but as not visible, so Fill skips it while the
        // children draw as usual.
        if (auto* mask = dynamic_cast<Mask*>(m); mask && !mask->showMaskGraphic) hideGraphic = true;
      }
      if (Selectable* s = parts.selectable; s && s->enabled()) s->ApplyTransition(interactable);
      if (Graphic* g = parts.graphic; g && g->enabled())
        frame.items.push_back({g, rt, rt->screenRect(), alpha, clip, raycastable, !hideGraphic, parts.effect});
    }
    for (Transform* child : t->children()) Walk(child, alpha, clip, raycastable, interactable);
  }
};

}  // namespace

void UISystem::Collect() {
  order_.clear();
  sortScratch_.clear();
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->renderMode() != RenderMode::WorldSpace && c->isRootCanvas())
      sortScratch_.push_back(c);
  // A handful of canvases: an insertion sort, which (unlike stable_sort) needs no buffer.
  for (size_t i = 1; i < sortScratch_.size(); ++i)
    for (size_t j = i; j > 0 && DrawsBefore(sortScratch_[j], sortScratch_[j - 1]); --j)
      std::swap(sortScratch_[j], sortScratch_[j - 1]);
  for (size_t i = 0; i < sortScratch_.size(); ++i) {
    // Frames are reused between calls. They are held by unique_ptr, so the pointers in order_ stay
    // valid when the pool grows.
    if (framePool_.size() <= i) framePool_.push_back(std::make_unique<CanvasFrame>());
    CanvasFrame& frame = *framePool_[i];
    frame.canvas = sortScratch_[i];
    frame.items.clear();
    frame.clips.clear();
    Walker{frame}.Walk(frame.canvas->transform(), 1.0f, -1, true, true);
    order_.push_back(&frame);
  }
  fresh_ = true;
}

void UISystem::Fill() {
  World& world = Engine::Current().world();
  const Rect2D screenRect{0, 0, screen_.x, screen_.y};
  for (CanvasFrame* frame : order_) {
    render::DrawList2D& list = frame->list;
    list.Clear();
    list.sortOrder = DrawKey(frame->canvas);
    int current = -1;
    for (const DrawItem& item : frame->items) {
      if (!item.visible) continue;
      Graphic* g = item.graphic;
      RectTransform* rt = item.rect;
      if (item.clip != current) {
        // Clips are already intersected, so one is active at a time: the old one is popped before
        // the next is pushed, and the last is popped after the loop.
        if (current >= 0) list.PopClip();
        if (item.clip >= 0) list.PushClip(frame->clips[item.clip]);
        current = item.clip;
      }
      // Wholly clipped or off screen (most of a long scroll list): nothing to draw.
      const Rect2D& b = item.bounds;
      const Rect2D& area = item.clip >= 0 ? frame->clips[item.clip] : screenRect;
      if (b.x >= area.x + area.width || b.y >= area.y + area.height || b.x + b.width <= area.x ||
          b.y + b.height <= area.y)
        continue;
      DrawContext ctx;
      ctx.list = &list;
      ctx.toScreen = rt->localToScreen();
      ctx.rect = rt->rect();
      ctx.alpha = item.alpha;
      ctx.pixelScale = ctx.toScreen.Scale();
      if (item.effect) DrawEffects(*g, *item.effect, ctx);
      world.Invoke(g, "Populate", [&] { g->Populate(ctx); });
    }
    if (current >= 0) list.PopClip();
    frame2D_->Submit(&list);
  }
}

// Populates the graphic once per copy with a shifted transform, then restores the context, because
// Fill draws the graphic itself with it next.
void UISystem::DrawEffects(Graphic& g, Shadow& first, DrawContext& ctx) {
  World& world = Engine::Current().world();
  const Affine2D toScreen = ctx.toScreen;
  // The copies go first, so the graphic is drawn over them; effects in component order.
  for (auto& c : first.gameObject()->components()) {
    auto* effect = dynamic_cast<Shadow*>(c.get());
    if (!effect || !effect->enabled()) continue;
    Vector2 offsets[Shadow::kMaxCopies];
    int n = effect->Offsets(offsets);
    ctx.effectPass = true;
    ctx.effectColor = effect->effectColor;
    for (int i = 0; i < n; ++i) {
      ctx.toScreen = toScreen * Affine2D::TRS(offsets[i], 0, {1, 1});
      world.Invoke(&g, "Populate", [&] { g.Populate(ctx); });
    }
  }
  ctx.toScreen = toScreen;
  ctx.effectPass = false;
}

void UISystem::ProcessKeyboard() {
  InputField* field = focusedInput();
  if (!field) return;
  // A field that was disabled or lost its focus is forgotten here, so it receives no more keys.
  if (!field->isActiveAndEnabled() || !field->isFocused()) {
    focused_.reset();
    return;
  }
  Engine::Current().world().Invoke(field, "ProcessKeys", [&] { field->ProcessKeys(*input_); });
}

void UISystem::BeginFrame() {
  // Lists nobody drew last frame (no renderer: a headless run) are dropped, so the queue stays bounded.
  if (!frame2D_->lists().empty()) frame2D_->Clear();
  fresh_ = false;
  if (canvases_.empty()) return;
  // Layout comes first so that events are tested against current rectangles. Keys come last
  // because a click may just have moved the focus.
  Layout();
  events_.Process();
  ProcessKeyboard();
}

void UISystem::Refresh() {
  Layout();
  Collect();
}

void UISystem::LateStep() {
  if (canvases_.empty()) return;
  // Returns at once unless something changed since BeginFrame. Collect runs regardless, which
  // picks up changes of alpha or active state that need no layout.
  Layout();
  Collect();
  Fill();
}

void UISystem::OnSceneUnloading() {
  events_.Reset();
  focused_.reset();
}

}  // namespace engine::ui
