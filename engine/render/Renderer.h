#pragma once
// The renderer service: each frame (Render hook) it culls and batches what the scene's
// components describe and hands it to a backend, then draws the 2D lists on top.
// Without a backend (headless) Render() returns at once.
//
//   auto& r = Engine::Current().Service<engine::Renderer>();
//   r.SetBackend(engine::render::CreateGles3Backend(&error));  // the platform does this
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"

namespace engine {

/// Registers the render components (Camera, CameraShake, MeshRenderer, Light, LineRenderer,
/// TrailRenderer, BlobShadow, ParticleSystem) and resource types (Material, Mesh, RenderTexture).
void RegisterRenderComponents();

struct RenderStats {
  int cameras = 0;
  int renderers = 0;     ///< mesh renderers considered
  int visible = 0;       ///< after layer, frustum, fog and size culling
  int groupsCulled = 0;  ///< LodGroups whose parts were skipped whole (outside the view or the fog)
  int drawCalls = 0;     ///< mesh batches + shadow, line, particle and 2D draws
  int instances = 0;
  long long vertices = 0;   ///< mesh vertices the GPU runs through its vertex stage, all instances
  long long triangles = 0;  ///< mesh triangles submitted, all instances
  int particles = 0;
  int shadows = 0;
  int lineVertices = 0;
  int lists2D = 0;
  double cpuMilliseconds = 0;  ///< main-thread wall time of the last Render(), culling to the last GL call [ms]
};

class Renderer : public EngineSystem {
 public:
  Renderer();
  ~Renderer() override;

  /// Installs the backend that draws; nullptr goes back to drawing nothing.
  void SetBackend(std::unique_ptr<render::RenderBackend> backend);
  render::RenderBackend* backend() const { return backend_.get(); }
  /// Drawable size of the screen [px]; the platform sets it (defaults to the device profile).
  void SetScreenSize(int width, int height);
  int screenWidth() const;
  int screenHeight() const;

  /// Lighting and fog; refreshed from the active scene's settings when a scene loads:
  /// {"fog": {"color", "start", "end"} | {"color", "density", "mode": "exp"|"exp2"},
  ///  "ambient": "#sky", "ambientGround": "#...", "sky": "#top", "skyHorizon": "#..."}
  render::Environment& environment() { return environment_; }
  /// Reads scene settings into the environment; bad values are logged and skipped.
  void ApplySceneSettings(const Json& settings);

  /// Height of the ground under a point, for blob shadows: true and `groundY` when found.
  /// The default is the plane y = 0; physics can install a ray cast.
  std::function<bool(const Vector3& from, float maxDistance, float& groundY)> groundProbe;

  /// The screen as last drawn, top row first; nullptr without a backend that can read it.
  std::shared_ptr<Texture2D> CaptureScreen();
  /// What a camera last drew into `target`, top row first, alpha as drawn; nullptr without a
  /// backend that can read it or before anything was drawn there.
  std::shared_ptr<Texture2D> CaptureTexture(const RenderTexture& target);
  /// CaptureScreen written as PNG, or JPEG for a ".jpg"/".jpeg" name; false (and logged) on failure.
  bool SaveScreenshot(const std::string& file);

  /// Blocks until the backend has drawn everything (benchmarks).
  void Finish() {
    if (backend_) backend_->Finish();
  }
  const RenderStats& stats() const { return stats_; }

  // EngineSystem
  void Render() override;

  // Component bookkeeping (called from OnEnable/OnDisable).
  template <class T, bool Ordered = false>
  struct Registry {
    std::vector<T*> items;
    void Add(T* t) {
      if (t->registrySlot >= 0) return;
      t->registrySlot = static_cast<int>(items.size());
      items.push_back(t);
    }
    void Remove(T* t) {
      int i = t->registrySlot;
      if (i < 0 || i >= static_cast<int>(items.size()) || items[i] != t) return;
      if constexpr (Ordered) {
        items.erase(items.begin() + i);
        for (size_t k = i; k < items.size(); ++k) items[k]->registrySlot = static_cast<int>(k);
      } else {
        items[i] = items.back();
        items[i]->registrySlot = i;
        items.pop_back();
      }
      t->registrySlot = -1;
    }
  };
  Registry<Camera, true> cameras;  ///< in the order they were enabled
  Registry<MeshRenderer> meshRenderers;
  Registry<LodGroup> lodGroups;
  Registry<Light> lights;
  Registry<LineRenderer> lines;
  Registry<TrailRenderer> trails;
  Registry<BlobShadow> shadows;
  Registry<ParticleSystem> particles;
  /// Enabled cameras by depth, ties in the order they were enabled.
  std::vector<Camera*> SortedCameras() const;

 private:
  void BuildPass(Camera& camera, render::CameraPass& pass);
  void CollectMeshes(const Camera& camera, const Matrix4x4& viewProj, render::CameraPass& pass);
  void CollectShadows(const Camera& camera, const Matrix4x4& viewProj, render::CameraPass& pass);
  void CollectLines(const Camera& camera, render::CameraPass& pass);
  void CollectParticles(const Camera& camera, const Matrix4x4& viewProj, render::CameraPass& pass);
  struct RibbonPoint {
    Vector3 position;
    float width;
    Color color;
    Vector3 side;  ///< across the ribbon, facing the camera (filled by AppendRibbon)
  };
  struct RibbonCamera {
    Vector3 eye, right, up, forward;
  };
  /// Appends ribbon_ as camera-facing triangles to lineVerts_.
  void AppendRibbon(const RibbonCamera& camera);
  void RefreshLight();

  std::unique_ptr<render::RenderBackend> backend_;
  render::Environment environment_;
  render::Environment cameraEnvironment_;  ///< for the camera being drawn when it has its own light
  RenderStats stats_;
  int screenW_ = 0, screenH_ = 0;
  ListenerToken sceneListener_ = 0;

  // Per-frame scratch, kept so steady frames do not allocate.
  struct SortItem {
    uint64_t key;
    float distance;
    uint32_t index;
  };
  std::vector<SortItem> sort_;
  std::vector<render::InstanceData> staged_, instances_;
  std::vector<const Mesh*> stagedMesh_;
  std::vector<const Texture2D*> stagedTexture_;
  std::vector<bool> stagedAdditive_;
  static constexpr uint64_t kBlendedKey = 1ull << 63, kViewModelKey = 1ull << 62;
  /// World opaque, view model opaque, world blended, view model blended.
  std::vector<render::MeshBatch> batches_[4];
  std::vector<render::ShadowDisc> shadowDiscs_;
  std::vector<render::LineVertex> lineVerts_;
  std::vector<RibbonPoint> ribbon_;
  std::vector<render::Billboard> billboards_;
  std::vector<render::BillboardBatch> billboardBatches_;
  std::vector<std::pair<float, ParticleSystem*>> systemOrder_;
  std::vector<const render::DrawList2D*> lists2D_;
  std::vector<Camera*> cameraOrder_;
};

}  // namespace engine
