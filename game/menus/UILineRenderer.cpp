#include "game/menus/UILineRenderer.h"

#include <cmath>

namespace game {

namespace {

Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Vector2 Normal(Vector2 from, Vector2 to) {
  Vector2 d{to.x - from.x, to.y - from.y};
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 1e-6f) return {0, 0};
  return {-d.y / len, d.x / len};
}

}  // namespace

void UILineRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
  sprite_.path = sprite ? sprite->path : std::string();
  sprite_.ptr = std::move(sprite);
}

void UILineRenderer::Populate(engine::ui::DrawContext& ctx) {
  const size_t n = positions.size();
  if (n < 2 || width <= 0) return;
  const Color base = FinalColor(ctx.alpha);
  if (base.a <= 0) return;
  const Sprite* s = sprite_.get();
  const Texture2D* tex = s ? s->texture.get() : nullptr;
  Vector2 uv0{0, 0}, uv1{1, 1};  // top-left, bottom-right of the sprite in the texture
  if (tex && tex->width() > 0 && tex->height() > 0) {
    uv0 = {s->x / tex->width(), s->y / tex->height()};
    uv1 = {(s->x + s->width) / tex->width(), (s->y + s->height) / tex->height()};
  }
  const float half = width * 0.5f;
  // Each point's offset is the mean of its two segments' normals, lengthened so the ribbon keeps
  // its width through a bend (capped, so a sharp turn does not spike).
  auto offsetAt = [&](size_t i) -> Vector2 {
    Vector2 p{positions[i].x, positions[i].y};
    Vector2 in = i > 0 ? Normal({positions[i - 1].x, positions[i - 1].y}, p) : Vector2{0, 0};
    Vector2 out = i + 1 < n ? Normal(p, {positions[i + 1].x, positions[i + 1].y}) : Vector2{0, 0};
    Vector2 m{in.x + out.x, in.y + out.y};
    float len = std::sqrt(m.x * m.x + m.y * m.y);
    if (len <= 1e-6f) return i > 0 ? Vector2{in.x * half, in.y * half} : Vector2{out.x * half, out.y * half};
    m = {m.x / len, m.y / len};
    Vector2 ref = (in.x != 0 || in.y != 0) ? in : out;
    float cosine = std::max(0.5f, m.x * ref.x + m.y * ref.y);
    return {m.x * half / cosine, m.y * half / cosine};
  };
  Vector2 prevOffset = offsetAt(0);
  for (size_t i = 0; i + 1 < n; ++i) {
    Vector2 a{positions[i].x, positions[i].y}, b{positions[i + 1].x, positions[i + 1].y};
    Vector2 nextOffset = offsetAt(i + 1);
    // One colour per segment, taken at its middle: the list shares one colour per quad.
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n - 1);
    const Color c = ctx.Shade(Times(Lerp(startColor, endColor, t), base));
    const Vector2 corners[4] = {ctx.toScreen.Apply({a.x - prevOffset.x, a.y - prevOffset.y}),
                                ctx.toScreen.Apply({a.x + prevOffset.x, a.y + prevOffset.y}),
                                ctx.toScreen.Apply({b.x + nextOffset.x, b.y + nextOffset.y}),
                                ctx.toScreen.Apply({b.x - nextOffset.x, b.y - nextOffset.y})};
    // Along the segment runs the sprite's width, across it its height.
    const Vector2 uvs[4] = {{uv0.x, uv1.y}, {uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}};
    ctx.list->AddQuad(corners, uvs, c, tex);
    prevOffset = nextOffset;
  }
}

void UILineRenderer::Serialize(Archive& ar) {
  Graphic::Serialize(ar);
  ar.Field("positions", positions);
  ar.Field("width", width);
  ar.Field("startColor", startColor);
  ar.Field("endColor", endColor);
  ar.Field("sprite", sprite_);
}

}  // namespace game
