/*
 * Turns images into textured quads on the draw list. Populate works out the final colour and the
 * rectangle, then draws one quad, nine cells for a sliced sprite, or a part of the image for a
 * filled one. Shapes are built in the local rectangle with y up, and `ctx.toScreen` maps them to
 * the screen, while texture coordinates count from the top-left; UvFrame and AddLocalQuad bridge
 * the two. Changes that affect size mark the layout dirty through the UISystem. Serialize passes
 * loaded values through the same limits that drawing relies on.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/detail/EnumField.h"

namespace engine::ui {

// ---- Graphic ------------------------------------------------------------------------------

Color Graphic::FinalColor(float groupAlpha) const {
  // Cross-fade and group alpha touch only the alpha: 0.8 with a tint alpha of 1, a cross-fade of
  // 0.5 and a group of 0.5 gives 0.2.
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * crossFadeAlpha * groupAlpha};
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

// Does not stop at the first match, so with nested canvases the outermost enabled one is returned;
// nullptr when there is none.
Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

void Graphic::Awake() { gameObject()->UseTransform<RectTransform>(); }
void Graphic::OnEnable() { UISystem::MarkLayoutDirty(); }
void Graphic::OnDisable() { UISystem::MarkLayoutDirty(); }

void Graphic::Serialize(Archive& ar) {
  ar.Field("color", color);
  ar.Field("raycastTarget", raycastTarget);
}

// Takes `uv0` as the top-left and `uv1` as the bottom-right of the picture. Corners go
// bottom-left, top-left, top-right, bottom-right, and `uvs` must follow the same order or the
// image is flipped.
void Graphic::AddLocalQuad(DrawContext& ctx, const Rect2D& r, Vector2 uv0, Vector2 uv1, const Color& c,
                           const Texture2D* tex) {
  const Affine2D& m = ctx.toScreen;
  const Vector2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
                              m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
  const Vector2 uvs[4] = {{uv0.x, uv1.y}, uv0, {uv1.x, uv0.y}, uv1};
  ctx.list->AddQuad(corners, uvs, c, tex);
}

// ---- Image --------------------------------------------------------------------------------

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_.ptr) return;
  // The path is copied before the move below empties `sprite`.
  sprite_.path = sprite ? sprite->path : std::string();
  sprite_.ptr = std::move(sprite);
  UISystem::MarkLayoutDirty();
}

// NaN needs its own case because std::clamp would let it through.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

Vector2 Image::spriteSize() const {
  const Sprite* s = sprite_.get();
  if (!s) return {0, 0};
  // 100 pixels per unit is the neutral density: a sprite 64 pixels wide at 50 per unit measures 64
  // * 2 = 128. A density of zero or less counts as neutral.
  float k = s->pixelsPerUnit > 0 ? 100.0f / s->pixelsPerUnit : 1.0f;
  return {s->width * k, s->height * k};
}

void Image::SetNativeSize() {
  if (!sprite_.get()) return;
  if (auto* rt = rectTransform()) {
    // Brings the anchors together first, so that the size delta alone sets the size instead of
    // adding to a stretch between them.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(spriteSize());
  }
}

// Reports zero sizes without a sprite. A sliced image cannot usefully be smaller than its two
// borders on the axis, so they form its minimum; the other types may shrink to nothing.
bool Image::GetLayoutSizes(int axis, float& min, float& preferred, float& flexible) {
  const Sprite* s = sprite_.get();
  if (!s) {
    min = preferred = flexible = 0;
    return true;
  }
  min = 0;
  flexible = 0;
  if (type == ImageType::Sliced) {
    float k = s->pixelsPerUnit > 0 ? 100.0f / s->pixelsPerUnit : 1.0f;
    float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
    // The border holds left, bottom, right, top in x, y, z, w. Borders of 12 and 12 at neutral
    // density with a multiplier of 2 give a minimum of 12.
    min = (axis == 0 ? s->border.x + s->border.z : s->border.y + s->border.w) * k / ppu;
    preferred = spriteSize()[axis] / ppu;
  } else {
    preferred = spriteSize()[axis];
  }
  return true;
}

namespace {

struct UvFrame {
  Vector2 topLeft{0, 0}, bottomRight{1, 1};  ///< sprite rectangle in texture uv
  Vector2 At(float fx, float fy) const {     ///< (fx, fy) fractions from the bottom-left
    // fy counts upwards but v counts downwards, so fy = 0 gives the bottom edge.
    return {topLeft.x + (bottomRight.x - topLeft.x) * fx, bottomRight.y + (topLeft.y - bottomRight.y) * fy};
  }
};

UvFrame SpriteUv(const Sprite* s) {
  UvFrame f;
  // Without a usable texture the full 0..1 frame is returned, which also avoids dividing by a zero
  // size.
  if (!s || !s->texture || s->texture->width() == 0 || s->texture->height() == 0) return f;
  float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
  // A 64x64 sprite at (128, 0) in a 256x256 texture runs from (0.5, 0) to (0.75, 0.25).
  f.topLeft = {s->x / tw, s->y / th};
  f.bottomRight = {(s->x + s->width) / tw, (s->y + s->height) / th};
  return f;
}

// Shrinks one side to the sprite's ratio and shares out the freed space by the pivot. A 2:1 sprite
// in a 100x100 rectangle becomes 100x50, raised by 25 with a pivot of 0.5. Empty sizes return `r`
// unchanged.
Rect2D PreserveAspect(const Rect2D& r, Vector2 spriteSize, Vector2 pivot) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float ratio = spriteSize.x / spriteSize.y;
  Rect2D out = r;
  if (r.width / r.height > ratio) {
    out.width = r.height * ratio;
    out.x += (r.width - out.width) * pivot.x;
  } else {
    out.height = r.width / ratio;
    out.y += (r.height - out.height) * pivot.y;
  }
  return out;
}

// First point where a ray from `c` (inside the unit square) leaves the square.
Vector2 ExitPoint(Vector2 c, float angle) {
  Vector2 d{std::cos(angle), std::sin(angle)};
  float t = 1e9f;
  // The nearest edge wins. Components close to zero are ignored: the cosine of pi / 2 comes out
  // slightly negative in float, and from a centre at x = 0 that would give t = 0 and leave the
  // point stuck at the centre.
  if (d.x > 1e-7f) t = std::min(t, (1.0f - c.x) / d.x);
  if (d.x < -1e-7f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-7f) t = std::min(t, (1.0f - c.y) / d.y);
  if (d.y < -1e-7f) t = std::min(t, -c.y / d.y);
  Vector2 p = c + d * t;
  return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

// Centre, start angle and full sweep of a radial fill in the unit square.
void RadialSetup(FillMethod method, int origin, bool clockwise, Vector2& centre, float& start, float& total) {
  const float pi = Mathf::PI;
  // The origin indexes the four-entry tables below.
  origin = std::clamp(origin, 0, 3);
  float cwStart = 0;
  if (method == FillMethod::Radial360) {
    static const float dirs[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
    centre = {0.5f, 0.5f};
    total = 2 * pi;
    // A full circle starts at the same direction either way round; only the caller's sign differs.
    start = dirs[origin];
    return;
  }
  if (method == FillMethod::Radial180) {
    static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
    static const float cw[4] = {pi, pi / 2, 0, -pi / 2};
    centre = centres[origin];
    total = pi;
    cwStart = cw[origin];
  } else {
    static const Vector2 centres[4] = {
        {0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
    static const float cw[4] = {pi / 2, 0, -pi / 2, pi};
    centre = centres[origin];
    total = pi / 2;
    cwStart = cw[origin];
  }
  // Angles grow counter-clockwise, so a clockwise fill runs down from cwStart and the other way
  // starts at the far end. For a half circle on the bottom edge that is pi down to 0, or 0 up to
  // pi, over the same area.
  start = clockwise ? cwStart : cwStart - total;
}

}  // namespace

void Image::Populate(DrawContext& ctx) {
  Color c = ctx.Shade(FinalColor(ctx.alpha));
  if (c.a <= 0.0f || ctx.rect.width <= 0 || ctx.rect.height <= 0) return;
  const Sprite* s = sprite_.get();
  const Texture2D* tex = s ? s->texture.get() : nullptr;
  Rect2D r = ctx.rect;
  // Sliced images are left out, since their middle cells stretch to fill whatever rectangle they
  // get.
  if (preserveAspect && s && (type == ImageType::Simple || type == ImageType::Filled || type == ImageType::Tiled)) {
    RectTransform* rt = rectTransform();
    r = PreserveAspect(r, spriteSize(), rt ? rt->pivot() : Vector2(0.5f));
  }
  // A sliced sprite without borders has nothing to keep unstretched and falls through to the
  // single quad.
  if (type == ImageType::Sliced && s && s->border != Vector4(0)) {
    PopulateSliced(ctx, c);
    return;
  }
  if (type == ImageType::Filled) {
    PopulateFilled(ctx, r, c);
    return;
  }
  UvFrame uv = SpriteUv(s);
  AddLocalQuad(ctx, r, uv.topLeft, uv.bottomRight, c, tex);
}

// Cuts the rectangle and the sprite into a 3x3 grid: corners keep the border size, edges stretch
// along one axis and the middle along both. The caller has made sure that a sprite is set.
void Image::PopulateSliced(DrawContext& ctx, const Color& c) {
  const Sprite* s = sprite_.get();
  const Texture2D* tex = s->texture.get();
  const Rect2D& r = ctx.rect;
  float k = (s->pixelsPerUnit > 0 ? 100.0f / s->pixelsPerUnit : 1.0f) /
            (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
  float l = s->border.x * k, b = s->border.y * k, rr = s->border.z * k, t = s->border.w * k;
  // Borders wider than the rectangle shrink together, so corners never overlap.
  if (l + rr > r.width && l + rr > 0) {
    // Borders of 15 and 15 in a width of 20 are scaled by 2/3 to 10 each, which leaves no middle.
    float f = r.width / (l + rr);
    l *= f;
    rr *= f;
  }
  if (b + t > r.height && b + t > 0) {
    float f = r.height / (b + t);
    b *= f;
    t *= f;
  }
  const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
  const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
  UvFrame uv = SpriteUv(s);
  float sw = s->width > 0 ? s->width : 1, sh = s->height > 0 ? s->height : 1;
  // Texture cuts use the unscaled border in sprite pixels, so shrunken corners still show their
  // whole picture.
  const float fx[4] = {0, s->border.x / sw, 1 - s->border.z / sw, 1};
  const float fy[4] = {0, s->border.y / sh, 1 - s->border.w / sh, 1};
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1 && !fillCenter) continue;
      Rect2D cell{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
      // Missing borders, or borders that fill the rectangle, leave cells with no area.
      if (cell.width <= 0 || cell.height <= 0) continue;
      Vector2 tl = uv.At(fx[ix], fy[iy + 1]);
      Vector2 br = uv.At(fx[ix + 1], fy[iy]);
      AddLocalQuad(ctx, cell, tl, br, c, tex);
    }
}

// Draws the part of the image given by the fill amount. The texture is cut by the same fractions
// as the rectangle, so the picture is uncovered and not squeezed.
void Image::PopulateFilled(DrawContext& ctx, const Rect2D& r, const Color& c) {
  const Sprite* s = sprite_.get();
  const Texture2D* tex = s ? s->texture.get() : nullptr;
  UvFrame uv = SpriteUv(s);
  float amount = fillAmount_;
  if (amount <= 0.0f) return;
  auto quadFrom = [&](float x0, float y0, float x1, float y1) {  // unit-square fractions
    Rect2D q{r.x + r.width * x0, r.y + r.height * y0, r.width * (x1 - x0), r.height * (y1 - y0)};
    AddLocalQuad(ctx, q, uv.At(x0, y1), uv.At(x1, y0), c, tex);
  };
  if (fillMethod == FillMethod::Horizontal) {
    // Origin 1 fills from the right, any other value from the left: an amount of 0.25 from the
    // right covers 0.75 to 1.
    if (fillOrigin == 1)
      quadFrom(1 - amount, 0, 1, 1);
    else
      quadFrom(0, 0, amount, 1);
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    if (fillOrigin == 1)
      quadFrom(0, 1 - amount, 1, 1);
    else
      quadFrom(0, 0, 1, amount);
    return;
  }
  // A full turn would start and end at the same boundary point, so a complete fill is drawn as a
  // plain quad.
  if (amount >= 1.0f) {
    quadFrom(0, 0, 1, 1);
    return;
  }
  // Radial: a fan from the centre over the square's boundary, angles taken in the unit square so a
  // quarter of a full turn always reaches a corner whatever the aspect.
  Vector2 centre;
  float start = 0, total = 0;
  RadialSetup(fillMethod, fillOrigin, fillClockwise, centre, start, total);
  float sweep = total * amount;
  float dir = fillClockwise ? -1.0f : 1.0f;
  float a0 = start, a1 = start + dir * sweep;
  // At most six are used: the start, up to four corners and the end.
  Vector2 pts[8];
  int n = 0;
  pts[n++] = ExitPoint(centre, a0);
  const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  struct Corner {
    float rel;
    Vector2 p;
  } inside[4];
  int m = 0;
  for (const Vector2& k : corners) {
    Vector2 d = k - centre;
    // In a Radial90 fill the centre is itself a corner, which has no direction from there.
    if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) continue;
    float ang = std::atan2(d.y, d.x);
    // The angle travelled from the start in the fill's direction, brought into 0 to 2 pi so that
    // corners can be compared with the sweep.
    float rel = std::fmod(dir * (ang - a0), 2 * Mathf::PI);
    if (rel < 0) rel += 2 * Mathf::PI;
    // Corners right at the start or end are dropped, as ExitPoint already yields them. Radial360
    // from the top, clockwise, at 0.25 keeps only (1, 1), so the points are (0.5, 1), (1, 1), (1,
    // 0.5) and two triangles fill the top-right quarter.
    if (rel > 1e-5f && rel < sweep - 1e-5f) inside[m++] = {rel, k};
  }
  for (int i = 1; i < m; ++i)  // at most four corners: insertion sort by angle from the start
    for (int j = i; j > 0 && inside[j].rel < inside[j - 1].rel; --j) std::swap(inside[j], inside[j - 1]);
  for (int i = 0; i < m; ++i) pts[n++] = inside[i].p;
  pts[n++] = ExitPoint(centre, a1);
  auto local = [&](Vector2 f) { return Vector2{r.x + r.width * f.x, r.y + r.height * f.y}; };
  const Affine2D& mtx = ctx.toScreen;
  Vector2 sc = mtx.Apply(local(centre));
  Vector2 cuv = uv.At(centre.x, centre.y);
  for (int i = 0; i + 1 < n; ++i) {
    Vector2 p0 = mtx.Apply(local(pts[i])), p1 = mtx.Apply(local(pts[i + 1]));
    Vector2 u0 = uv.At(pts[i].x, pts[i].y), u1 = uv.At(pts[i + 1].x, pts[i + 1].y);
    // The draw list takes quads, so each triangle of the fan repeats its last corner.
    const Vector2 quad[4] = {sc, p0, p1, p1};
    const Vector2 uvs[4] = {cuv, u0, u1, u1};
    ctx.list->AddQuad(quad, uvs, c, tex);
  }
}

void Image::Serialize(Archive& ar) {
  Graphic::Serialize(ar);
  ar.Field("sprite", sprite_);
  static constexpr std::array<const char*, 4> kTypes = {"Simple", "Sliced", "Tiled", "Filled"};
  static constexpr std::array<const char*, 5> kFills = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
  detail::EnumField(ar, "imageType", type, kTypes);
  ar.Field("preserveAspect", preserveAspect);
  ar.Field("fillCenter", fillCenter);
  detail::EnumField(ar, "fillMethod", fillMethod, kFills);
  // Goes through a local so that a loaded value is clamped by SetFillAmount.
  float amount = fillAmount_;
  ar.Field("fillAmount", amount);
  if (ar.IsReading()) SetFillAmount(amount);
  ar.Field("fillClockwise", fillClockwise);
  ar.Field("fillOrigin", fillOrigin);
  ar.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  if (ar.IsReading()) {
    fillOrigin = std::clamp(fillOrigin, 0, 3);
    // Written as a negated test so that NaN is replaced as well as zero and negative values.
    if (!(pixelsPerUnitMultiplier > 0)) pixelsPerUnitMultiplier = 1.0f;
  }
}

// ---- RawImage -----------------------------------------------------------------------------

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
  // Copied before the move below empties `texture`.
  texture_.path = texture ? texture->path : std::string();
  texture_.ptr = std::move(texture);
}

void RawImage::Populate(DrawContext& ctx) {
  Color c = ctx.Shade(FinalColor(ctx.alpha));
  if (c.a <= 0.0f || ctx.rect.width <= 0 || ctx.rect.height <= 0) return;
  // uvRect counts from the bottom-left; the draw list's uv from the top-left.
  Vector2 tl{uvRect.x, 1.0f - (uvRect.y + uvRect.height)};
  // A uvRect of (0, 0, 1, 0.5), the lower half, gives v from 0.5 at the top to 1 at the bottom.
  Vector2 br{uvRect.x + uvRect.width, 1.0f - uvRect.y};
  AddLocalQuad(ctx, ctx.rect, tl, br, c, texture_.get());
}

void RawImage::Serialize(Archive& ar) {
  Graphic::Serialize(ar);
  ar.Field("texture", texture_);
  // Stored as x, y, width, height; the copy back happens only on reading, so saving leaves the
  // member alone.
  Vector4 uv{uvRect.x, uvRect.y, uvRect.width, uvRect.height};
  ar.Field("uvRect", uv);
  if (ar.IsReading()) uvRect = {uv.x, uv.y, uv.z, uv.w};
}

}  // namespace engine::ui
