#pragma once
// The 2D pass: screen-space triangles the UI (and any overlay) submits each frame, drawn by the
// renderer after the 3D scene. Coordinates are screen pixels with the origin at the bottom-left
// and y up. Headless runs fill the same lists and nobody draws them.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {
class Texture2D;
}

namespace engine::render {

struct Rect2D {
  float x = 0, y = 0, width = 0, height = 0;  ///< bottom-left corner and size [px]
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct Vertex2D {
  Vector2 position;  ///< [px]
  Vector2 uv;        ///< texture coordinates, (0, 0) = top-left of the texture
  Color color;       ///< multiplies the texture; premultiplication is the renderer's business
};

struct DrawCommand2D {
  const Texture2D* texture = nullptr;  ///< nullptr: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clipped = false;
  Rect2D clip;  ///< scissor rectangle when clipped [px]
};

/// Triangles in submission order; consecutive quads with the same texture and clip share a command.
class DrawList2D {
 public:
  int sortOrder = 0;  ///< lists draw in ascending order, ties in submission order

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    clipStack_.clear();
  }
  /// A textured, tinted quad; corners in order bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color, const Texture2D* texture) {
    Begin(texture, 6);
    auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t q : quad) indices.push_back(base + q);
  }
  /// An axis-aligned quad; uv rectangle (u0, v0) top-left to (u1, v1) bottom-right.
  void AddRect(const Rect2D& r, const Color& color, const Texture2D* texture = nullptr, Vector2 uvTopLeft = {0, 0},
               Vector2 uvBottomRight = {1, 1}) {
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    const Vector2 uvs[4] = {{uvTopLeft.x, uvBottomRight.y}, uvTopLeft, {uvBottomRight.x, uvTopLeft.y}, uvBottomRight};
    AddQuad(corners, uvs, color, texture);
  }
  /// Clips what follows to `r` intersected with the current clip.
  void PushClip(Rect2D r) {
    if (!clipStack_.empty()) r = Intersect(r, clipStack_.back());
    clipStack_.push_back(r);
  }
  void PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
  }

  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCommand2D> commands;

 private:
  static Rect2D Intersect(const Rect2D& a, const Rect2D& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  void Begin(const Texture2D* texture, uint32_t count) {
    bool clipped = !clipStack_.empty();
    Rect2D clip = clipped ? clipStack_.back() : Rect2D{};
    if (!commands.empty()) {
      DrawCommand2D& last = commands.back();
      bool sameClip =
          last.clipped == clipped && (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                                                   last.clip.width == clip.width && last.clip.height == clip.height));
      if (last.texture == texture && sameClip) {
        last.indexCount += count;
        return;
      }
    }
    commands.push_back({texture, static_cast<uint32_t>(indices.size()), count, clipped, clip});
  }
  std::vector<Rect2D> clipStack_;
};

/// This frame's 2D lists. Submitters add theirs in LateStep; the renderer draws them in Render.
/// The queue empties at the start of the next frame (so headless runs never pile lists up, and
/// tests can read what a frame submitted). The lists must stay alive until Render has run.
class Frame2D : public EngineSystem {
 public:
  void BeginFrame() override { Clear(); }
  void Submit(const DrawList2D* list) { lists_.push_back(list); }
  const std::vector<const DrawList2D*>& lists() const { return lists_; }
  void Clear() { lists_.clear(); }

 private:
  std::vector<const DrawList2D*> lists_;
};

}  // namespace engine::render
