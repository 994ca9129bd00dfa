#pragma once
// What the renderer hands a graphics backend each frame: culled, sorted, instanced work with no
// engine objects in it. The GLES 3 backend draws it; tests and benchmarks can plug in their own.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {
class Mesh;
class Texture2D;
class RenderTexture;
}  // namespace engine

namespace engine::render {

/// One mesh instance: 112 bytes, uploaded as is.
struct InstanceData {
  Matrix4x4 model{1.0f};
  Color color;
  Vector4 emission{0, 0, 0, 1};  ///< rgb added after lighting; w = 1 lit, 0 unlit
  Vector4 params{0, 1, 0, 0};    ///< x = grain amount, y = grain cells per metre
};

struct MeshBatch {
  const Mesh* mesh = nullptr;
  const Texture2D* texture = nullptr;  ///< nullptr: untextured
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
  bool additive = false;  ///< blended lists only: added onto the target, both faces
};

/// A camera-facing particle.
struct Billboard {
  Vector3 position;  ///< world [m]
  float size = 0;    ///< diameter [m]
  Color color;
};

struct BillboardBatch {
  uint32_t first = 0;
  uint32_t count = 0;
  bool additive = false;
};

/// A soft dark disc lying on the ground.
struct ShadowDisc {
  Vector3 position;   ///< on the ground [m]
  float radius = 0;   ///< [m]
  float opacity = 0;  ///< [0..1]
};

/// Line and trail ribbons, already facing the camera: a triangle list.
struct LineVertex {
  Vector3 position;
  Color color;
};

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

/// Lighting and atmosphere of the active scene.
struct Environment {
  Vector3 lightDirection{0.3f, -0.8f, 0.5f};   ///< where the sun's light travels (unit)
  Color lightColor{1, 0.95f, 0.85f, 1};        ///< colour times intensity
  Color ambientSky{0.45f, 0.5f, 0.6f, 1};      ///< ambient from above
  Color ambientGround{0.3f, 0.27f, 0.24f, 1};  ///< ambient from below
  Color skyTop{0.35f, 0.5f, 0.75f, 1};
  Color skyHorizon{0.75f, 0.8f, 0.85f, 1};
  FogMode fogMode = FogMode::Off;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  float fogStart = 10, fogEnd = 100;  ///< linear fog [m]
  float fogDensity = 0.02f;           ///< exponential fog [1/m]
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct CameraPass {
  Matrix4x4 view{1.0f}, projection{1.0f};
  Vector3 position{0};
  CameraClearFlags clear = CameraClearFlags::Skybox;
  Color background;
  int viewport[4] = {0, 0, 0, 0};         ///< x, y, width, height in target pixels, from the bottom-left
  const RenderTexture* target = nullptr;  ///< nullptr: the screen
  const Environment* environment = nullptr;
  std::span<const InstanceData> instances;
  std::span<const MeshBatch> opaque;
  std::span<const MeshBatch> transparent;  ///< already back to front
  /// The first-person view (held weapon, hands), drawn after everything else in the front of the
  /// depth range so the world never covers it; same instance list.
  std::span<const MeshBatch> viewModelOpaque;
  std::span<const MeshBatch> viewModelTransparent;  ///< already back to front
  std::span<const ShadowDisc> shadows;
  std::span<const LineVertex> lines;
  std::span<const Billboard> billboards;
  std::span<const BillboardBatch> billboardBatches;  ///< back to front
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Start of a frame whose screen is `width` x `height` pixels. False: skip the frame.
  virtual bool BeginFrame(int width, int height) = 0;
  virtual void DrawPass(const CameraPass& pass) = 0;
  /// Lists in draw order, in screen pixels from the bottom-left.
  virtual void Draw2D(std::span<const DrawList2D* const> lists, int width, int height) = 0;
  virtual void EndFrame() {}
  /// Waits until everything submitted has been drawn (timing; offscreen swaps do not wait).
  virtual void Finish() {}
  /// The screen as last drawn (top row first), or nullptr when the backend cannot read it.
  virtual std::shared_ptr<Texture2D> ReadScreen() { return nullptr; }
  /// What was last drawn into `target` (top row first), or nullptr when the backend cannot read it
  /// or has drawn nothing there.
  virtual std::shared_ptr<Texture2D> ReadTexture(const RenderTexture& /*target*/) { return nullptr; }
  /// Human-readable renderer name for logs ("llvmpipe ...").
  virtual const char* name() const { return "null"; }
};

/// Draws nothing; lets the CPU side run (culling, batching, stats) without a GPU.
class NullRenderBackend : public RenderBackend {
 public:
  bool BeginFrame(int, int) override { return true; }
  void DrawPass(const CameraPass&) override {}
  void Draw2D(std::span<const DrawList2D* const>, int, int) override {}
};

}  // namespace engine::render
