#pragma once
// Cameras and what they draw into. Axes are left-handed: +Z forward, +X right, +Y up. Screen
// points are pixels from the bottom-left of the camera's target; viewport points are 0..1 of the
// camera's rect; in both, z is the distance in front of the camera [m].
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Serialize.h"
#include "engine/image/Texture.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Light;

/// An offscreen colour (+ depth) target a camera renders into. It is a Texture2D, so the 2D pass
/// (RawImage, DrawList2D) shows it like any picture; its CPU pixels stay empty.
/// Data: ".rendertexture" resource, JSON {"width": 256, "height": 256, "depth": true}.
class RenderTexture : public Texture2D {
 public:
  RenderTexture(int width, int height, bool depth = true);  ///< sizes clamp to 1..4096
  ~RenderTexture() override;
  bool hasDepth() const { return depth_; }
  /// Process-unique; the GPU side keys its framebuffer by it.
  uint64_t uid() const { return uid_; }
  /// Ids of render textures that have gone, for the backend to free (drains the list).
  static std::vector<uint64_t> TakeReleased();
  /// Set by a backend that holds a framebuffer for this texture, so its going is reported.
  mutable bool gpuResident = false;

 private:
  bool depth_;
  uint64_t uid_;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;           ///< vertical [degrees] [Limit: 1..179]
  float nearClipPlane = 0.3f;          ///< [m] [Limit: > 0]
  float farClipPlane = 1000.0f;        ///< [m] [Limit: > near]
  float depth = 0.0f;                  ///< cameras draw in ascending depth
  uint32_t cullingMask = 0xffffffffu;  ///< bit n draws objects on layer n
  render::CameraClearFlags clearFlags = render::CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  ///< for SolidColor
  Vector4 rect{0, 0, 1, 1};                      ///< viewport x, y, width, height as fractions of the target
  /// Where the camera draws; nullptr: the screen. Shared with whatever shows it (a RawImage).
  std::shared_ptr<RenderTexture> targetTexture;
  std::string targetTexturePath;  ///< resource path when it came from data
  /// Lights what this camera draws in place of the scene's light, and lights nothing else: a model
  /// stage keeps its own lighting whatever the scene around it does. Empty: the scene's light.
  Ref<Light> light;

  /// The first enabled, active camera tagged "MainCamera"; nullptr when there is none.
  static Camera* main();
  /// Enabled, active cameras in draw order.
  static std::vector<Camera*> allCameras();

  /// Size of what the camera draws into: the target texture or the screen [px].
  int targetWidth() const;
  int targetHeight() const;
  /// The rect in target pixels: x, y, width, height.
  Vector4 pixelRect() const;
  float aspect() const;

  /// World to the camera's own space, looking down -Z as GL expects (the engine's +Z mirrored).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  render::Ray ViewportPointToRay(const Vector3& viewport) const;
  render::Ray ScreenPointToRay(const Vector3& screen) const;

  /// An offset in the camera's own axes applied when drawing only (CameraShake sets it); the
  /// point conversions above ignore it so UI anchored to the world does not shake.
  Vector3 renderOffset{0};

  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;

  /// worldToCameraMatrix with renderOffset applied: what the renderer draws with.
  Matrix4x4 RenderViewMatrix() const;

  int registrySlot = -1;  ///< the Renderer's bookkeeping
};

/// Shakes the camera on its object: Shake(amplitude, duration) adds a decaying jitter in LateUpdate.
class CameraShake : public Component {
 public:
  float frequency = 18.0f;  ///< jitter oscillations per second [Hz]
  /// Starts (or strengthens) a shake of `amplitude` metres fading out over `duration` seconds.
  void Shake(float amplitude, float duration);
  bool isShaking() const { return remaining_ > 0.0f; }
  Vector3 currentOffset() const { return offset_; }

  void LateUpdate() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 private:
  float amplitude_ = 0, duration_ = 0, remaining_ = 0, phase_ = 0;
  Vector3 offset_{0};
};

}  // namespace engine
