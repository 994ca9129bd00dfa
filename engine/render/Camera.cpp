/*
 * Implements offscreen render targets, the camera and its shake. A camera registers itself with
 * the Renderer while enabled, and its target size and rect give the pixel rect and aspect that the
 * projection and the point conversions build on. World, viewport and screen conversions go through
 * the unshaken view, while drawing uses a second view that adds renderOffset. CameraShake writes
 * that offset in LateUpdate, so a shake moves the picture but not the converted points. Destroyed
 * render textures leave their ids in a mutex-guarded list, which the backend drains to free its
 * side.
 */
#include "engine/render/Camera.h"

#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {

// ---- RenderTexture ------------------------------------------------------------------------

namespace {
std::atomic<uint64_t> g_nextTargetUid{1};
std::mutex g_targetsMutex;
std::vector<uint64_t> g_releasedTargets;
}  // namespace

RenderTexture::RenderTexture(int width, int height, bool depth)
    : Texture2D(std::clamp(width, 1, 4096), std::clamp(height, 1, 4096)), depth_(depth), uid_(g_nextTargetUid++) {}

// Only a texture that a backend marked gpuResident is reported; one never given a framebuffer has
// nothing to free. The destructor only queues the id, so it makes no GPU call itself.
RenderTexture::~RenderTexture() {
  if (!gpuResident) return;
  std::lock_guard lock(g_targetsMutex);
  g_releasedTargets.push_back(uid_);
}

std::vector<uint64_t> RenderTexture::TakeReleased() {
  std::lock_guard lock(g_targetsMutex);
  std::vector<uint64_t> out;
  // Swapping under the lock empties the shared list, so each id is handed out once and the caller
  // must free everything it receives.
  out.swap(g_releasedTargets);
  return out;
}

// ---- Camera -------------------------------------------------------------------------------

namespace {
// These names are the data format: Serialize writes them and matches them again on reading, so
// renaming one breaks existing data.
const char* ClearName(render::CameraClearFlags f) {
  switch (f) {
    case render::CameraClearFlags::Skybox: return "Skybox";
    case render::CameraClearFlags::SolidColor: return "SolidColor";
    case render::CameraClearFlags::Depth: return "Depth";
    case render::CameraClearFlags::Nothing: return "Nothing";
  }
  return "Skybox";
}
}  // namespace

// One path serves reading and writing: fields pass through the archive first, with locals standing
// in where the stored form differs, and only a read goes on to validate and convert them.
void Camera::Serialize(Archive& ar) {
  ar.Field("fieldOfView", fieldOfView);
  ar.Field("nearClipPlane", nearClipPlane);
  ar.Field("farClipPlane", farClipPlane);
  ar.Field("depth", depth);
  // Masks are written as signed numbers so -1 ("everything") reads naturally in data.
  int64_t mask = static_cast<int32_t>(cullingMask);
  ar.Field("cullingMask", mask);
  std::string clear = ClearName(clearFlags);
  ar.Field("clearFlags", clear);
  ar.Field("backgroundColor", backgroundColor);
  ar.Field("rect", rect);
  std::string target = targetTexturePath;
  ar.Field("targetTexture", target);
  ar.Field("light", light);
  if (!ar.IsReading()) return;

  const std::string& w = ar.where();
  // Both signed and unsigned spellings are accepted: -1 and 4294967295 each become 0xffffffff in
  // the cast below.
  if (mask < INT32_MIN || mask > UINT32_MAX) throw SerializeError(w + ".cullingMask: expected a 32-bit layer mask");
  cullingMask = static_cast<uint32_t>(mask);
  bool known = false;
  for (auto f : {render::CameraClearFlags::Skybox, render::CameraClearFlags::SolidColor,
                 render::CameraClearFlags::Depth, render::CameraClearFlags::Nothing})
    if (clear == ClearName(f)) clearFlags = f, known = true;
  if (!known)
    throw SerializeError(w + ".clearFlags: expected Skybox, SolidColor, Depth or Nothing, got \"" + clear + "\"");
  // The checks are written as negated comparisons so that NaN, which fails every comparison, is
  // rejected too.
  if (!(fieldOfView >= 1.0f && fieldOfView <= 179.0f))
    throw SerializeError(w + ".fieldOfView: expected 1 to 179 degrees");
  if (!(nearClipPlane > 0.0f)) throw SerializeError(w + ".nearClipPlane: expected a positive distance");
  if (!(farClipPlane > nearClipPlane)) throw SerializeError(w + ".farClipPlane: expected more than nearClipPlane");
  if (!(rect.z > 0.0f && rect.w > 0.0f)) throw SerializeError(w + ".rect: width and height must be positive");
  // An unchanged path keeps the texture already held. A missing resource is logged rather than
  // thrown, leaving targetTexture null, so the camera then draws to the screen.
  if (target != targetTexturePath) {
    targetTexturePath = target;
    targetTexture.reset();
    if (!target.empty()) {
      Engine* e = Engine::TryCurrent();
      if (e) targetTexture = e->resources().Load<RenderTexture>(target);
      if (!targetTexture) Log::Write(LogLevel::Error, w + ".targetTexture: no render texture at \"" + target + "\"");
    }
  }
}

void Camera::OnEnable() { Engine::Current().Service<Renderer>().cameras.Add(this); }
void Camera::OnDisable() {
  // Tolerates a missing Renderer, in which case there is no list to leave.
  if (auto* r = Engine::Current().FindService<Renderer>()) r->cameras.Remove(this);
}

Camera* Camera::main() {
  auto* r = Engine::Current().FindService<Renderer>();
  if (!r) return nullptr;
  for (Camera* c : r->cameras.items)
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  auto* r = Engine::Current().FindService<Renderer>();
  return r ? r->SortedCameras() : std::vector<Camera*>{};
}

int Camera::targetWidth() const {
  if (targetTexture) return targetTexture->width();
  auto* r = Engine::Current().FindService<Renderer>();
  return r ? r->screenWidth() : Screen::width();
}

int Camera::targetHeight() const {
  if (targetTexture) return targetTexture->height();
  auto* r = Engine::Current().FindService<Renderer>();
  return r ? r->screenHeight() : Screen::height();
}

// For example, rect {0.5, 0, 0.5, 1} on a 1920x1080 target gives {960, 0, 960, 1080}, and an
// aspect of about 0.89.
Vector4 Camera::pixelRect() const {
  float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::aspect() const {
  Vector4 p = pixelRect();
  // A rect with no height falls back to a square aspect instead of dividing by zero.
  return p.w > 0.0f ? p.z / p.w : 1.0f;
}

namespace {
// Engine space is left-handed with +Z forward; GL's eye space looks down -Z. Mirroring Z keeps
// +X right and +Y up on screen.
const Matrix4x4 kFlipZ = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1));
}  // namespace

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // Built from position and rotation only, so the object's scale never distorts the view. A point
  // 5 m ahead of the camera ends up at eye z = -5 after the flip.
  Matrix4x4 camToWorld = glm::translate(Matrix4x4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  return kFlipZ * glm::inverse(camToWorld);
}

Matrix4x4 Camera::RenderViewMatrix() const {
  const Transform* t = transform();
  Quaternion q = t->rotation();
  // The offset is in camera axes, so it is rotated into world space before being added to the
  // position.
  Matrix4x4 camToWorld = glm::translate(Matrix4x4(1.0f), t->position() + q * renderOffset) * glm::mat4_cast(q);
  return kFlipZ * glm::inverse(camToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
  return glm::perspective(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector4 eye = worldToCameraMatrix() * Vector4(world, 1.0f);
  Vector4 clip = projectionMatrix() * eye;
  float depthAhead = -eye.z;
  // With a perspective projection clip.w is the distance ahead, so a point in the camera's own
  // plane has no projection and gets the viewport centre. Points behind the camera still convert,
  // with a negative z; callers must check it before using x and y.
  if (std::fabs(clip.w) < 1e-8f) return {0.5f, 0.5f, depthAhead};
  Vector3 ndc = Vector3(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depthAhead};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 v = WorldToViewportPoint(world);
  Vector4 p = pixelRect();
  return {p.x + v.x * p.z, p.y + v.y * p.w, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  // A point `z` metres in front of the camera through the viewport point.
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  // Viewport 0..1 is remapped to -1..1 and scaled by the half-extent at 1 m. With a 60 degree
  // field of view tanHalf is about 0.577, so viewport y = 1 at z = 10 lies about 5.77 m above the
  // axis.
  float x = (viewport.x * 2.0f - 1.0f) * tanHalf * aspect();
  float y = (viewport.y * 2.0f - 1.0f) * tanHalf;
  Vector3 local(x * viewport.z, y * viewport.z, viewport.z);
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  Vector4 p = pixelRect();
  // The lower bound on the size avoids dividing by zero when the pixel rect is empty.
  Vector3 v((screen.x - p.x) / std::max(p.z, 1e-6f), (screen.y - p.y) / std::max(p.w, 1e-6f), screen.z);
  return ViewportToWorldPoint(v);
}

render::Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  // From the near plane, along the line from the eye through the viewport point.
  Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  // The direction comes from subtracting the eye position, which needs nearClipPlane above zero;
  // otherwise origin and eye coincide and there is no direction.
  return {origin, Vec3::Normalized(origin - transform()->position())};
}

render::Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  Vector4 p = pixelRect();
  // The zero z is a placeholder, as ViewportPointToRay substitutes the near plane distance.
  return ViewportPointToRay({(screen.x - p.x) / std::max(p.z, 1e-6f), (screen.y - p.y) / std::max(p.w, 1e-6f), 0.0f});
}

// ---- CameraShake --------------------------------------------------------------------------

void CameraShake::Shake(float amplitude, float duration) {
  // Rejecting zero, negative and NaN input also keeps duration_ positive whenever remaining_ is,
  // which the divisions by it rely on.
  if (!(amplitude > 0.0f) || !(duration > 0.0f)) return;
  // A stronger shake takes over; a weaker one during a strong one does not cut it short.
  float current = remaining_ > 0.0f ? amplitude_ * remaining_ / duration_ : 0.0f;
  // The running shake is rated by a linear fade: 0.4 m over 1 s with 0.5 s left counts as 0.2, so
  // a new 0.3 takes over and a 0.1 is ignored. phase_ is not reset, so the oscillation carries on
  // from where it was.
  if (amplitude >= current) {
    amplitude_ = amplitude;
    duration_ = duration;
    remaining_ = duration;
  }
}

void CameraShake::LateUpdate() {
  Camera* cam = GetComponent<Camera>();
  if (remaining_ <= 0.0f) {
    offset_ = Vector3(0);
  } else {
    float dt = Time::deltaTime();
    remaining_ = std::max(0.0f, remaining_ - dt);
    // Phase advances in radians by elapsed time, so the jitter rate does not depend on the frame
    // rate: 18 Hz over 1/60 s adds about 1.88.
    phase_ += dt * frequency * 2.0f * Mathf::PI;
    float fade = remaining_ / duration_;
    // Squaring the fade makes the shake die away gently: with half the time left, a quarter of the
    // amplitude remains.
    float a = amplitude_ * fade * fade;
    // Incommensurate sines: a jitter that never visibly repeats and needs no random state.
    offset_ = a * Vector3(std::sin(phase_) * 0.8f + std::sin(phase_ * 2.31f) * 0.2f,
                          std::sin(phase_ * 1.37f + 1.1f) * 0.8f + std::sin(phase_ * 3.07f) * 0.2f, 0.0f);
  }
  // Written every LateUpdate, zero included, so a renderOffset set elsewhere on this camera is
  // overwritten.
  if (cam) cam->renderOffset = offset_;
}

// Clears the camera's offset as well as the shake's state, or the picture would stay displaced by
// the last jitter.
void CameraShake::OnDisable() {
  remaining_ = 0;
  offset_ = Vector3(0);
  if (Camera* cam = GetComponent<Camera>()) cam->renderOffset = Vector3(0);
}

void CameraShake::Serialize(Archive& ar) {
  ar.Field("frequency", frequency);
  if (ar.IsReading() && !(frequency > 0.0f))
    throw SerializeError(ar.where() + ".frequency: expected a positive number");
}

}  // namespace engine
