/*
 * Turns the registered render components into lists of work for each camera and hands them to the
 * backend. Render picks the scene light, orders the cameras, builds and draws one pass after
 * another, and ends with the 2D lists. BuildPass sets the matrices and eye position first, because
 * the Collect steps cull, sort and face ribbons by them. Those steps refill the same member
 * vectors for each camera, and a pass holds just spans and pointers into them, so it must be drawn
 * before the next is built. Scene settings reach the environment when a scene loads.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialize.h"

namespace engine {

using render::Bounds;
using render::Environment;
using render::FogMode;

namespace {

// A point p lies on the inner side when dot(n, p) + d >= 0. With n at unit length that sum is the
// distance to the plane, which the sphere tests compare with a radius.
struct Plane {
  Vector3 n;
  float d;
};

// Gribb-Hartmann: the six clip planes straight from the view-projection matrix, pointing inwards.
void ExtractPlanes(const Matrix4x4& m, Plane (&out)[6]) {
  Vector4 row[4];
  // glm stores columns, so m[c][r] is column c, row r, and a row has to be gathered across the
  // four columns.
  for (int r = 0; r < 4; ++r) row[r] = Vector4(m[0][r], m[1][r], m[2][r], m[3][r]);
  // A point is inside when each of x, y and z lies between -w and w in clip space. The left side,
  // for example, is w + x >= 0, which is row 3 plus row 0. The near plane, row 3 plus row 2,
  // relies on a depth range of -w to w.
  const Vector4 p[6] = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                        row[3] - row[1], row[3] + row[2], row[3] - row[2]};
  for (int i = 0; i < 6; ++i) {
    float len = glm::length(Vector3(p[i]));
    // A plane without a direction becomes all zeros, which rejects nothing in the tests below.
    float inv = len > 0.0f ? 1.0f / len : 0.0f;
    out[i] = {Vector3(p[i]) * inv, p[i].w * inv};
  }
}

// dot(|n|, e) is how far the box reaches along the plane's normal, so the sum is the distance of
// its innermost corner. With n = (1, 0, 0), d = 0, a centre at x = -1 and an extent of 0.5, it is
// -0.5 and the box is out. A box near a corner of the view can pass without being in it, which
// costs a draw but loses nothing.
bool BoxVisible(const Plane (&planes)[6], const Vector3& c, const Vector3& e) {
  for (const Plane& p : planes)
    if (glm::dot(p.n, c) + p.d + glm::dot(glm::abs(p.n), e) < 0.0f) return false;
  return true;
}

bool OnLayer(uint32_t mask, const Component* c) {
  int layer = c->gameObject()->layer;
  // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
  // more is undefined.
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

// Does not clamp t. Callers pass a position along a line or an age already clamped to 0..1.
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Insertion sort: stable, allocation-free, and the lists it sorts (cameras, 2D lists) are short.
template <class T, class Less>
void SmallStableSort(std::vector<T>& v, Less less) {
  for (size_t i = 1; i < v.size(); ++i) {
    T x = v[i];
    size_t j = i;
    // `less` must be strict: equal items then never pass each other and keep the order they were
    // registered in.
    while (j > 0 && less(x, v[j - 1])) {
      v[j] = v[j - 1];
      --j;
    }
    v[j] = x;
  }
}

}  // namespace

Renderer::Renderer() {
  Engine& e = Engine::Current();
  sceneListener_ = e.scenes().AddSceneLoaded([this](const Scene& s) { ApplySceneSettings(s.settings); });
  // The listener hears of later loads, so the scene that is already active has to be applied by
  // hand.
  ApplySceneSettings(e.scenes().activeScene().settings);
  // Until another probe is set, the ground is a flat plane at y = 0 everywhere.
  groundProbe = [](const Vector3&, float, float& groundY) {
    groundY = 0.0f;
    return true;
  };
}

Renderer::~Renderer() {
  if (Engine* e = Engine::TryCurrent()) e->scenes().RemoveSceneLoaded(sceneListener_);
}

void Renderer::SetBackend(std::unique_ptr<render::RenderBackend> backend) { backend_ = std::move(backend); }

// Zero or less on an axis means "not set": screenWidth and screenHeight then fall back to Screen
// for that axis.
void Renderer::SetScreenSize(int width, int height) {
  screenW_ = std::max(width, 0);
  screenH_ = std::max(height, 0);
}

int Renderer::screenWidth() const { return screenW_ > 0 ? screenW_ : Screen::width(); }
int Renderer::screenHeight() const { return screenH_ > 0 ? screenH_ : Screen::height(); }

void Renderer::ApplySceneSettings(const Json& settings) {
  // Starts again from the defaults, so nothing of the previous scene's sky or fog carries over.
  environment_ = Environment{};
  if (!settings.is_object()) return;
  Json node = settings;
  // Each value on its own, so one bad entry costs only itself.
  auto read = [&](Json& where, const char* key, auto& value, const std::string& path) {
    // A missing key and a bad value both give false, so the fallbacks below apply in either case.
    if (!where.is_object() || !where.contains(key)) return false;
    try {
      Archive ar(Archive::Mode::Read, where, nullptr, path);
      ar.Field(key, value);
      return true;
    } catch (const SerializeError& e) {
      Log::Write(LogLevel::Error, std::string("Scene settings: ") + e.what());
      return false;
    }
  };
  Environment& env = environment_;
  read(node, "ambient", env.ambientSky, "settings");
  // Without a ground colour of its own, the scene gets a darker, warmer version of its sky
  // ambient. The default sky (0.45, 0.5, 0.6) gives (0.27, 0.26, 0.27).
  if (!read(node, "ambientGround", env.ambientGround, "settings"))
    env.ambientGround = Color(env.ambientSky.r * 0.6f, env.ambientSky.g * 0.52f, env.ambientSky.b * 0.45f, 1);
  read(node, "sky", env.skyTop, "settings");
  bool horizon = read(node, "skyHorizon", env.skyHorizon, "settings");
  if (node.contains("fog")) {
    Json& fog = node["fog"];
    if (!fog.is_object()) {
      Log::Write(LogLevel::Error, "Scene settings: fog: expected an object");
    } else {
      read(fog, "color", env.fogColor, "settings.fog");
      // The single | is needed: || would stop after a good "start" and never read "end".
      bool linear = read(fog, "start", env.fogStart, "settings.fog") | read(fog, "end", env.fogEnd, "settings.fog");
      bool dense = read(fog, "density", env.fogDensity, "settings.fog");
      // The mode is inferred from the keys given: a density alone means "exp", anything else
      // "linear". An empty fog object thus gives linear fog from 10 to 100 m. An explicit "mode"
      // then replaces the guess.
      std::string mode = linear || !dense ? "linear" : "exp";
      read(fog, "mode", mode, "settings.fog");
      if (mode == "linear")
        env.fogMode = FogMode::Linear;
      else if (mode == "exp")
        env.fogMode = FogMode::Exponential;
      else if (mode == "exp2")
        env.fogMode = FogMode::ExponentialSquared;
      else if (mode == "off")
        env.fogMode = FogMode::Off;
      else
        Log::Write(LogLevel::Error,
                   "Scene settings: fog.mode: expected linear, exp, exp2 or off, got \"" + mode + "\"");
      // Equal distances are refused as well, since linear fog needs a range to fade over. The
      // negated form also catches NaN.
      if (env.fogMode == FogMode::Linear && !(env.fogEnd > env.fogStart)) {
        Log::Write(LogLevel::Error, "Scene settings: fog.end must be beyond fog.start; fog is off");
        env.fogMode = FogMode::Off;
      }
      if (!(env.fogDensity >= 0.0f)) env.fogDensity = 0.0f;
    }
  }
  // The horizon melts into the fog unless the scene says otherwise.
  if (!horizon && env.fogMode != FogMode::Off) env.skyHorizon = env.fogColor;
}

// Picks the brightest registered light that no registered camera claims as its own; a camera's
// light counts for that camera's pass, in BuildPass. On equal intensity the earlier one in the
// registry stays. Without a candidate the environment keeps the values it holds.
void Renderer::RefreshLight() {
  const Light* best = nullptr;
  auto cameraOwn = [this](const Light* l) {
    for (const Camera* c : cameras.items)
      if (c->light.get() == l) return true;
    return false;
  };
  for (const Light* l : lights.items)
    if ((!best || l->intensity > best->intensity) && !cameraOwn(l)) best = l;
  if (!best) return;
  environment_.lightDirection = Vec3::Normalized(best->transform()->forward());
  environment_.lightColor =
      Color(best->color.r * best->intensity, best->color.g * best->intensity, best->color.b * best->intensity, 1);
}

// Sorts a copy by depth alone, so texture cameras are not moved to the front as they are in
// Render.
std::vector<Camera*> Renderer::SortedCameras() const {
  std::vector<Camera*> out = cameras.items;
  SmallStableSort(out, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

void Renderer::Render() {
  if (!backend_) return;
  // Timed here so a frame's cost can be split into simulation and drawing without a profiler.
  const auto started = std::chrono::steady_clock::now();
  int w = screenWidth(), h = screenHeight();
  // Cleared before BeginFrame, so a frame the backend skips reports zeros and not the last frame's
  // numbers.
  stats_ = {};
  if (!backend_->BeginFrame(w, h)) return;
  RefreshLight();

  // Cameras drawing into textures go first so the screen cameras and the 2D pass can show them.
  cameraOrder_.assign(cameras.items.begin(), cameras.items.end());
  SmallStableSort(cameraOrder_, [](const Camera* a, const Camera* b) {
    bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
    // The target outranks the depth: a texture camera at depth 5 still draws before a screen
    // camera at depth 0.
    if (at != bt) return at;
    return a->depth < b->depth;
  });
  for (Camera* cam : cameraOrder_) {
    render::CameraPass pass;
    BuildPass(*cam, pass);
    // A viewport that rounds to no pixels is not drawn and adds no camera or draw call, though the
    // Collect steps have already added to their own counters.
    if (pass.viewport[2] <= 0 || pass.viewport[3] <= 0) continue;
    backend_->DrawPass(pass);
    ++stats_.cameras;
    // Counted from the lists and not reported by the backend: one call for each batch, and one
    // each for the shadows, the lines and the sky when present.
    stats_.drawCalls += static_cast<int>(pass.opaque.size() + pass.transparent.size() + pass.viewModelOpaque.size() +
                                         pass.viewModelTransparent.size() + pass.billboardBatches.size()) +
                        (pass.shadows.empty() ? 0 : 1) + (pass.lines.empty() ? 0 : 1) +
                        (pass.clear == render::CameraClearFlags::Skybox ? 1 : 0);
  }

  lists2D_.clear();
  // Null entries are dropped here because the sort below dereferences what it compares. Without
  // the service the backend gets an empty list.
  if (auto* frame = Engine::Current().FindService<render::Frame2D>())
    for (const render::DrawList2D* list : frame->lists())
      if (list) lists2D_.push_back(list);
  SmallStableSort(lists2D_,
                  [](const render::DrawList2D* a, const render::DrawList2D* b) { return a->sortOrder < b->sortOrder; });
  stats_.lists2D = static_cast<int>(lists2D_.size());
  for (const auto* list : lists2D_) stats_.drawCalls += static_cast<int>(list->commands.size());
  backend_->Draw2D(lists2D_, w, h);
  backend_->EndFrame();
  stats_.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void Renderer::BuildPass(Camera& camera, render::CameraPass& pass) {
  Vector4 px = camera.pixelRect();
  pass.viewport[0] = static_cast<int>(std::lround(px.x));
  pass.viewport[1] = static_cast<int>(std::lround(px.y));
  pass.viewport[2] = static_cast<int>(std::lround(px.z));
  pass.viewport[3] = static_cast<int>(std::lround(px.w));
  pass.target = camera.targetTexture.get();
  pass.clear = camera.clearFlags;
  pass.background = camera.backgroundColor;
  pass.environment = &environment_;
  if (const Light* own = camera.light.get(); own && own->isActiveAndEnabled()) {
    // Passes are drawn as soon as they are built, so one copy serves every camera with a light.
    cameraEnvironment_ = environment_;
    cameraEnvironment_.lightDirection = Vec3::Normalized(own->transform()->forward());
    cameraEnvironment_.lightColor =
        Color(own->color.r * own->intensity, own->color.g * own->intensity, own->color.b * own->intensity, 1);
    pass.environment = &cameraEnvironment_;
  }
  pass.view = camera.RenderViewMatrix();
  pass.projection = camera.projectionMatrix();
  // The offset is in the camera's own axes, so it is turned by its rotation before it is added.
  // Distances for culling, levels of detail and sorting are measured from this point.
  pass.position = camera.transform()->position() + camera.transform()->rotation() * camera.renderOffset;
  // The view applies first, then the projection. Planes taken from this product are in world
  // space, so world positions can be tested against them directly.
  Matrix4x4 viewProj = pass.projection * pass.view;
  CollectMeshes(camera, viewProj, pass);
  CollectShadows(camera, viewProj, pass);
  CollectLines(camera, pass);
  CollectParticles(camera, viewProj, pass);
}

// Works in four steps: cull the groups, stage the visible instances, sort small items that refer
// to them by index, then copy the instances out in that order and merge neighbours into batches.
// Sorting items saves moving the 112-byte instances about.
void Renderer::CollectMeshes(const Camera& camera, const Matrix4x4& viewProj, render::CameraPass& pass) {
  Plane planes[6];
  ExtractPlanes(viewProj, planes);
  sort_.clear();
  // The staged arrays run in step: entry i of each describes the same instance, so whatever is
  // pushed to one must be pushed to the others.
  staged_.clear();
  stagedMesh_.clear();
  stagedTexture_.clear();
  stagedAdditive_.clear();
  const Vector3 eye = pass.position;
  // Sizes on screen as a bounding radius over the distance, scaled with the field of view (a zoomed
  // scope sees far things large). At 720p and 60 degrees: below about 10 px a mesh takes its coarse
  // stand-in, below 4 px the coarsest, and below a third of a pixel it is not drawn at all (it
  // would light a pixel now and then, as a flicker).
  const float fovScale = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f) / std::tan(30 * Mathf::Deg2Rad);
  // The scale is 1 at 60 degrees. At 30 degrees it is tan(15) / tan(30), about 0.46, so each
  // switch happens a little over twice as far away.
  const float lodRatio = 0.016f * fovScale;
  const float farRatio = 0.0064f * fovScale;
  const float cullRatio = 0.0005f * fovScale;
  // Past the end of linear fog everything is fog colour: not worth drawing.
  const float fogCull = environment_.fogMode == FogMode::Linear ? environment_.fogEnd : -1.0f;
  // Figures first, as a whole: one outside the view costs one sphere test, not a look at each part.
  for (LodGroup* g : lodGroups.items) {
    const Transform* t = g->transform();
    const Vector3 s = t->lossyScale();
    // The largest axis is used so the sphere still holds the figure under uneven scale, and fabs
    // covers mirrored ones. Scale (1, -2, 1) turns a radius of 1.4 into 2.8.
    const float radius = g->radius * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    const Vector3 c = t->TransformPoint(g->center);
    bool visible = true;
    for (const Plane& p : planes)
      if (glm::dot(p.n, c) + p.d < -radius) {
        visible = false;
        break;
      }
    // Tests the sphere's nearest point. With fog ending at 100 m, a radius of 1.4 and a centre 101
    // m away, that point is at 99.6 m and the group stays.
    if (visible && fogCull > 0.0f && glm::length(c - eye) - radius > fogCull) visible = false;
    // Has to be set for all groups before the loop over the parts below reads it, and is
    // overwritten by each camera in turn.
    g->visible_ = visible;
    stats_.groupsCulled += visible ? 0 : 1;
  }
  for (const MeshRenderer* r : meshRenderers.items) {
    ++stats_.renderers;
    if (r->group && !r->group->visible_) continue;
    const Mesh* mesh = r->mesh.get();
    if (!mesh || mesh->triangles.empty() || !OnLayer(camera.cullingMask, r)) continue;
    const Matrix4x4& m = r->transform()->localToWorldMatrix();
    Bounds b = mesh->bounds().Transformed(m);
    if (!BoxVisible(planes, b.center, b.extents)) continue;
    // This is the squared distance, despite the name. The tests below square their other side to
    // match, which saves a root per renderer.
    float dist = glm::dot(b.center - eye, b.center - eye);
    if (fogCull > 0.0f) {
      // The box's half diagonal is added so that a large mesh goes only once its whole bounding
      // sphere is past the fog's end.
      float reach = fogCull + glm::length(b.extents);
      if (dist > reach * reach) continue;
    }
    const float size = glm::dot(b.extents, b.extents);
    if (size < cullRatio * cullRatio * dist) continue;
    if (mesh->lowDetail && size < lodRatio * lodRatio * dist) {
      mesh = mesh->lowDetail.get();
      if (mesh->lowDetail && size < farRatio * farRatio * dist) mesh = mesh->lowDetail.get();
    }
    const Material& mat = r->effectiveMaterial();
    render::InstanceData inst;
    inst.model = m;
    inst.color = mat.color;
    inst.emission = Vector4(mat.emission.r, mat.emission.g, mat.emission.b, mat.shading == Shading::Lit ? 1.0f : 0.0f);
    inst.params = Vector4(mat.noise, mat.noiseScale, 0, 0);
    auto index = static_cast<uint32_t>(staged_.size());
    staged_.push_back(inst);
    stagedMesh_.push_back(mesh);
    stats_.vertices += static_cast<long long>(mesh->vertices.size());
    stats_.triangles += static_cast<long long>(mesh->triangles.size() / 3);
    stagedTexture_.push_back(mat.mainTexture.get());
    // Lists in draw order: world opaque, view model opaque, world blended, view model blended.
    // Opaque: group by texture then mesh. Blended: far first.
    const bool blended = mat.blended();
    // The draw order needs the blended bit to outweigh the view model bit.
    uint64_t key = (blended ? kBlendedKey : 0) | (r->viewModel ? kViewModelKey : 0);
    // The distance is negated so an ascending sort puts the farthest first: squared distances 400
    // and 25 sort as -400, -25.
    sort_.push_back({key, blended ? -dist : 0.0f, index});
    stagedAdditive_.push_back(mat.additive);
  }
  stats_.visible += static_cast<int>(staged_.size());
  // Ending on the staging index leaves no two items equal, so std::sort, which is not stable,
  // still gives one definite order and blended surfaces at the same distance do not swap between
  // frames.
  std::sort(sort_.begin(), sort_.end(), [this](const SortItem& a, const SortItem& b) {
    if (a.key != b.key) return a.key < b.key;
    if (!(a.key & kBlendedKey)) {
      const Texture2D* ta = stagedTexture_[a.index];
      const Texture2D* tb = stagedTexture_[b.index];
      // std::less is used because a plain < on pointers to unrelated objects has no guaranteed
      // order.
      if (ta != tb) return std::less<const Texture2D*>()(ta, tb);
      const Mesh* ma = stagedMesh_[a.index];
      const Mesh* mb = stagedMesh_[b.index];
      if (ma != mb) return ma->uid() < mb->uid();
      return a.index < b.index;
    }
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
  });
  instances_.clear();
  for (auto& list : batches_) list.clear();
  for (const SortItem& item : sort_) {
    // Blended adds 2 and view model adds 1, giving lists 0 to 3. The assignments to the pass at
    // the end depend on this numbering.
    auto& batches = batches_[(item.key & kBlendedKey ? 2 : 0) + (item.key & kViewModelKey ? 1 : 0)];
    const Mesh* mesh = stagedMesh_[item.index];
    const Texture2D* tex = stagedTexture_[item.index];
    const bool additive = stagedAdditive_[item.index];
    auto at = static_cast<uint32_t>(instances_.size());
    instances_.push_back(staged_[item.index]);
    // Only neighbours merge, since a batch is one unbroken run of instances. Blended meshes A, A,
    // B, A from far to near give three batches of 2, 1 and 1, because joining the last A to the
    // first two would break the depth order.
    if (!batches.empty() && batches.back().mesh == mesh && batches.back().texture == tex &&
        batches.back().additive == additive && batches.back().firstInstance + batches.back().instanceCount == at) {
      ++batches.back().instanceCount;
    } else {
      batches.push_back({mesh, tex, at, 1, additive});
    }
  }
  stats_.instances += static_cast<int>(instances_.size());
  pass.instances = instances_;
  pass.opaque = batches_[0];
  pass.viewModelOpaque = batches_[1];
  pass.transparent = batches_[2];
  pass.viewModelTransparent = batches_[3];
}

void Renderer::CollectShadows(const Camera& camera, const Matrix4x4& viewProj, render::CameraPass& pass) {
  shadowDiscs_.clear();
  Plane planes[6];
  ExtractPlanes(viewProj, planes);
  for (const BlobShadow* s : shadows.items) {
    if (!OnLayer(camera.cullingMask, s)) continue;
    Vector3 p = s->transform()->position() + s->offset;
    float groundY = 0.0f;
    // False from the probe means there is no ground to draw on. With no probe set, the ground
    // stays at 0.
    if (groundProbe && !groundProbe(p, s->fadeHeight + 1.0f, groundY)) continue;
    float height = p.y - groundY;
    if (height < -0.25f) continue;  // the object is below the ground it was probed against
    // Full strength on the ground, gone at fadeHeight. At 1.5 m with a fadeHeight of 3 the fade is
    // 0.5: half the opacity, and a radius 1.3 times as large. Heights slightly below the ground
    // clamp to full strength.
    float fade = 1.0f - Mathf::Clamp01(height / s->fadeHeight);
    if (fade <= 0.0f) continue;
    float grow = 1.0f + 0.6f * (1.0f - fade);
    const Vector3 at(p.x, groundY, p.z);
    const float r = s->radius * grow;
    bool seen = true;
    // The disc is tested as a sphere of its grown radius. No LodGroup is consulted, so a shadow
    // can show while its figure is out of view.
    for (const Plane& plane : planes)
      if (glm::dot(plane.n, at) + plane.d < -r) seen = false;
    if (!seen) continue;
    shadowDiscs_.push_back({at, r, s->opacity * fade});
  }
  stats_.shadows += static_cast<int>(shadowDiscs_.size());
  pass.shadows = shadowDiscs_;
}

namespace {
constexpr float kSamePoint = 1e-4f;  ///< points closer than this are one [m]
constexpr float kEndOn = 1e-3f;      ///< sine of the angle under which a segment is seen end-on

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The unit vector across `along` that faces `toEye`, or zero when they are (nearly) parallel.
Vector3 FacingSide(const Vector3& along, const Vector3& toEye) {
  // Both inputs are unit vectors, so the length of the cross product is the sine of the angle
  // between them, which is what kEndOn is compared with.
  Vector3 side = glm::cross(Vec3::Normalized(along), Vec3::Normalized(toEye));
  float len = glm::length(side);
  return len > kEndOn ? side / len : Vector3(0);
}
}  // namespace

// Turns the points the caller left in ribbon_ into triangles at the end of lineVerts_. The first
// loop thins the points in place, the second gives each one a sideways direction, and the third
// emits two triangles per segment. ribbon_ is changed on the way, so callers refill it for each
// ribbon.
void Renderer::AppendRibbon(const RibbonCamera& cam) {
  std::vector<RibbonPoint>& pts = ribbon_;
  // Repeated points make segments of no length: keep the first of each run (and only finite ones).
  size_t n = 0;
  for (const RibbonPoint& q : pts) {
    if (!Finite(q.position)) continue;
    // Compares with the last point kept, not the last one seen, so tiny steps still add up. Of
    // points at 0, 0.00006 and 0.00012 m the second is dropped and the third kept.
    if (n > 0 && glm::distance(pts[n - 1].position, q.position) < kSamePoint) continue;
    // n never runs ahead of the point being read, so writing into the same vector overwrites
    // nothing still needed.
    pts[n++] = q;
  }
  pts.resize(n);
  if (n < 2) return;
  Vector3 prevSide{0};
  for (size_t i = 0; i < n; ++i) {
    RibbonPoint& q = pts[i];
    Vector3 toEye = cam.eye - q.position;
    if (glm::dot(toEye, toEye) < kSamePoint * kSamePoint) toEye = -cam.forward;  // a point in the eye
    // At an end the missing neighbour is the point itself, which leaves the direction of the one
    // segment there. In between, the direction spans both segments, and the side they share keeps
    // the joint closed.
    const Vector3& before = pts[i > 0 ? i - 1 : 0].position;
    const Vector3& after = pts[i + 1 < n ? i + 1 : n - 1].position;
    // Across the ribbon and facing the camera. Where the mean direction runs at the eye, a
    // segment's own direction serves; failing that, the camera's up or right across the line.
    Vector3 side = FacingSide(after - before, toEye);
    if (side == Vector3(0) && i > 0) side = FacingSide(q.position - before, toEye);
    if (side == Vector3(0) && i + 1 < n) side = FacingSide(after - q.position, toEye);
    if (side == Vector3(0)) {
      Vector3 along = Vec3::Normalized(after - before);
      for (const Vector3& axis : {cam.up, cam.right}) {
        // Taking away the part of the axis that runs along the line leaves the part across it. Up
        // fails when the line is parallel to it, and then right serves.
        side = Vec3::Normalized(axis - along * glm::dot(axis, along));
        if (side != Vector3(0)) break;
      }
    }
    // One winding along the whole ribbon, so no quad is drawn twisted.
    if (glm::dot(side, prevSide) < 0.0f) side = -side;
    prevSide = side;
    q.side = side;
  }
  for (size_t i = 1; i < n; ++i) {
    const RibbonPoint& a = pts[i - 1];
    const RibbonPoint& b = pts[i];
    // A segment whose line runs through the eye is a dot on screen: drawn, it would be a strip
    // standing across the near plane.
    Vector3 mid = (a.position + b.position) * 0.5f;
    if (glm::distance(mid, cam.eye) < kSamePoint || FacingSide(b.position - a.position, cam.eye - mid) == Vector3(0))
      continue;
    Vector3 al = a.position - a.side * (a.width * 0.5f), ar = a.position + a.side * (a.width * 0.5f);
    Vector3 bl = b.position - b.side * (b.width * 0.5f), br = b.position + b.side * (b.width * 0.5f);
    // Two triangles share the diagonal from al to br. A ribbon of three points gives up to 12
    // vertices, fewer when a segment is skipped.
    lineVerts_.push_back({al, a.color});
    lineVerts_.push_back({bl, b.color});
    lineVerts_.push_back({br, b.color});
    lineVerts_.push_back({al, a.color});
    lineVerts_.push_back({br, b.color});
    lineVerts_.push_back({ar, a.color});
  }
}

void Renderer::CollectLines(const Camera& camera, render::CameraPass& pass) {
  lineVerts_.clear();
  RibbonCamera cam;
  cam.eye = pass.position;
  // Camera axes in world space: rows of the view matrix (it looks along -Z of view space).
  cam.right = Vector3(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
  cam.up = Vector3(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
  cam.forward = -Vector3(pass.view[0][2], pass.view[1][2], pass.view[2][2]);
  for (const LineRenderer* line : lines.items) {
    if (!OnLayer(camera.cullingMask, line)) continue;
    int n = static_cast<int>(line->positions.size());
    if (n < 2) continue;
    // Null means the points are already in world space. The matrix moves the points alone; widths
    // are used as given, whatever the object's scale.
    const Matrix4x4* local = line->useWorldSpace ? nullptr : &line->transform()->localToWorldMatrix();
    ribbon_.clear();
    for (int i = 0; i < n; ++i) {
      // Runs by point number and not by length: points at 0, 1 and 10 m get t = 0, 0.5 and 1. The
      // n < 2 test above keeps the divisor from being 0.
      float t = static_cast<float>(i) / (n - 1);
      Vector3 p = line->positions[i];
      if (local) p = Vector3(*local * Vector4(p, 1.0f));
      ribbon_.push_back({p, Mathf::LerpUnclamped(line->startWidth, line->endWidth, t),
                         Lerp(line->startColor, line->endColor, t), Vector3(0)});
    }
    AppendRibbon(cam);
  }
  for (const TrailRenderer* trail : trails.items) {
    if (!OnLayer(camera.cullingMask, trail)) continue;
    int n = trail->pointCount();
    Vector3 head = trail->transform()->position();
    // While emitting, the object's present position is joined on as a last point, so the ribbon
    // reaches the object between recorded points. It is left out when the newest point is already
    // there.
    bool addHead = trail->emitting && n > 0 && trail->point(n - 1) != head;
    int total = n + (addHead ? 1 : 0);
    if (total < 2) continue;
    ribbon_.clear();
    for (int i = 0; i < total; ++i) {
      // t = 0 at the head (newest), 1 at the tail, by age.
      float age = i < n ? trail->pointAge(i) : 0.0f;
      // With a time of 2 s, a point 0.5 s old gets t = 0.25, a quarter of the way from the start
      // width and colour to the end ones.
      float t = Mathf::Clamp01(age / trail->time);
      ribbon_.push_back({i < n ? trail->point(i) : head, Mathf::LerpUnclamped(trail->startWidth, trail->endWidth, t),
                         Lerp(trail->startColor, trail->endColor, t), Vector3(0)});
    }
    AppendRibbon(cam);
  }
  stats_.lineVertices += static_cast<int>(lineVerts_.size());
  pass.lines = lineVerts_;
}

void Renderer::CollectParticles(const Camera& camera, const Matrix4x4& viewProj, render::CameraPass& pass) {
  Plane planes[6];
  ExtractPlanes(viewProj, planes);
  systemOrder_.clear();
  const Vector3 eye = pass.position;
  for (ParticleSystem* ps : particles.items) {
    if (ps->particleCount() == 0 || !OnLayer(camera.cullingMask, ps)) continue;
    Vector3 c = (ps->boundsMin() + ps->boundsMax()) * 0.5f, e = (ps->boundsMax() - ps->boundsMin()) * 0.5f;
    if (!BoxVisible(planes, c, e)) continue;
    systemOrder_.push_back({glm::dot(c - eye, c - eye), ps});
  }
  // Systems are ordered whole, by the centre of their bounds; the particles inside one keep their
  // stored order. The instance ID settles ties, so two systems at the same distance do not swap
  // between frames.
  std::sort(systemOrder_.begin(), systemOrder_.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.second->GetInstanceID() < b.second->GetInstanceID();
  });
  billboards_.clear();
  billboardBatches_.clear();
  for (const auto& [dist, ps] : systemOrder_) {
    auto first = static_cast<uint32_t>(billboards_.size());
    const ParticleSystem::Particle* p = ps->particles();
    for (int i = 0; i < ps->particleCount(); ++i) {
      float t = Mathf::Clamp01(p[i].age / p[i].life);
      billboards_.push_back(
          {p[i].position, Mathf::LerpUnclamped(ps->startSize, ps->endSize, t), Lerp(ps->startColor, ps->endColor, t)});
    }
    auto count = static_cast<uint32_t>(billboards_.size()) - first;
    // Neighbouring systems with the same blending share a batch, which works because their
    // billboards were appended back to back. Two blended systems of 10 and 5 particles followed by
    // an additive one of 20 give batches (0, 15) and (15, 20).
    if (!billboardBatches_.empty() && billboardBatches_.back().additive == ps->additive)
      billboardBatches_.back().count += count;
    else
      billboardBatches_.push_back({first, count, ps->additive});
  }
  stats_.particles += static_cast<int>(billboards_.size());
  pass.billboards = billboards_;
  pass.billboardBatches = billboardBatches_;
}

// Gives nullptr without a backend, or when the backend cannot read its screen.
std::shared_ptr<Texture2D> Renderer::CaptureScreen() { return backend_ ? backend_->ReadScreen() : nullptr; }

std::shared_ptr<Texture2D> Renderer::CaptureTexture(const RenderTexture& target) {
  return backend_ ? backend_->ReadTexture(target) : nullptr;
}

bool Renderer::SaveScreenshot(const std::string& file) {
  auto shot = CaptureScreen();
  if (!shot) {
    Log::Write(LogLevel::Error, "Screenshot: nothing to capture (no graphics backend)");
    return false;
  }
  // A ".jpg" or ".jpeg" name asks for a JPEG (a tenth of the size, for pictures kept in the docs).
  const std::string ext = std::filesystem::path(file).extension().string();
  // Any other ending, including mixed case such as ".Jpg", is written as PNG.
  const bool jpeg = ext == ".jpg" || ext == ".jpeg" || ext == ".JPG" || ext == ".JPEG";
  std::vector<uint8_t> bytes = jpeg ? shot->EncodeToJPG(88) : shot->EncodeToPNG();
  if (bytes.empty()) {
    Log::Write(LogLevel::Error, std::string("Screenshot: ") + (jpeg ? "JPEG" : "PNG") + " encoding failed");
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check because closing flushes the buffer: a full disk may show up only then.
  // A file that could not be opened is caught by the same test.
  out.close();
  if (!out) {
    Log::Write(LogLevel::Error, "Screenshot: cannot write " + file);
    return false;
  }
  Log::Write(LogLevel::Info,
             "Screenshot: " + file + " (" + std::to_string(shot->width()) + "x" + std::to_string(shot->height()) + ")");
  return true;
}

}  // namespace engine
