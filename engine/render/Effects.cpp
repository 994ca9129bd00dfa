/*
 * Loads, registers and simulates four effects: lines, trails, blob shadows and particles. Each
 * joins its own list in the Renderer service when enabled and leaves it when disabled. Serialize
 * serves saving and loading; loading takes shorthand keys or a preset first, then the single
 * fields, then throws SerializeError on values out of range. Trails record the object's path in
 * LateUpdate, while particles are emitted and moved in Update. Play and Emit call Reserve first,
 * because maxParticles is a public field that can change between calls.
 */
#include "engine/render/Effects.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Written as a negated comparison so that NaN, which compares false with everything, is refused
// too. The other range checks use the same form.
void RequirePositive(float v, const Archive& ar, const char* field) {
  if (!(v > 0.0f)) throw SerializeError(ar.where() + "." + field + ": expected a positive number");
}
void RequireNonNegative(float v, const Archive& ar, const char* field) {
  if (!(v >= 0.0f)) throw SerializeError(ar.where() + "." + field + ": expected 0 or more");
}
void RequireRange(Vector2 v, const Archive& ar, const char* field) {
  if (!(v.x >= 0.0f && v.y >= v.x))
    throw SerializeError(ar.where() + "." + field + ": expected [min, max] with 0 <= min <= max");
}
}  // namespace

// ---- LineRenderer -------------------------------------------------------------------------

void LineRenderer::Serialize(Archive& ar) {
  ar.Field("positions", positions);
  ar.Field("useWorldSpace", useWorldSpace);
  // "width" sets both ends at once. It is read before startWidth and endWidth so that either of
  // those keys can still change one end.
  if (ar.IsReading() && ar.Has("width")) {
    float w = startWidth;
    ar.Field("width", w);
    startWidth = endWidth = w;
  }
  if (ar.IsReading() && ar.Has("color")) {
    Color c = startColor;
    ar.Field("color", c);
    startColor = endColor = c;
  }
  ar.Field("startWidth", startWidth);
  ar.Field("endWidth", endWidth);
  ar.Field("startColor", startColor);
  ar.Field("endColor", endColor);
  if (ar.IsReading()) {
    RequireNonNegative(startWidth, ar, "startWidth");
    RequireNonNegative(endWidth, ar, "endWidth");
  }
}

void LineRenderer::OnEnable() { Engine::Current().Service<Renderer>().lines.Add(this); }
// The pointer from FindService is tested first, so disabling without a Renderer does nothing,
// whereas OnEnable needs the service to be there.
void LineRenderer::OnDisable() {
  if (auto* r = Engine::Current().FindService<Renderer>()) r->lines.Remove(this);
}

// ---- TrailRenderer ------------------------------------------------------------------------

void TrailRenderer::Serialize(Archive& ar) {
  ar.Field("time", time);
  // Unlike on a line, "width" here sets the head and tapers the tail to 0; "color" likewise fades
  // the tail's alpha to 0.
  if (ar.IsReading() && ar.Has("width")) {
    float w = startWidth;
    ar.Field("width", w);
    startWidth = w;
    endWidth = 0;
  }
  if (ar.IsReading() && ar.Has("color")) {
    Color c = startColor;
    ar.Field("color", c);
    startColor = c;
    endColor = Color(c.r, c.g, c.b, 0);
  }
  ar.Field("startWidth", startWidth);
  ar.Field("endWidth", endWidth);
  ar.Field("startColor", startColor);
  ar.Field("endColor", endColor);
  ar.Field("minVertexDistance", minVertexDistance);
  ar.Field("emitting", emitting);
  if (ar.IsReading()) {
    RequirePositive(time, ar, "time");
    RequireNonNegative(startWidth, ar, "startWidth");
    RequireNonNegative(endWidth, ar, "endWidth");
    RequireNonNegative(minVertexDistance, ar, "minVertexDistance");
  }
}

// The oldest point sits count_ slots behind head_, and adding kMaxPoints keeps the dividend
// positive: head_ 3 and count_ 5 give slot (3 + 128 - 5) % 128 = 126. The times are subtracted as
// doubles and only the small result becomes float, which keeps ages precise in long sessions.
float TrailRenderer::pointAge(int i) const {
  return static_cast<float>(now_ - points_[(head_ + kMaxPoints - count_ + i) % kMaxPoints].time);
}

void TrailRenderer::OnEnable() {
  Clear();
  Engine::Current().Service<Renderer>().trails.Add(this);
}
void TrailRenderer::OnDisable() {
  if (auto* r = Engine::Current().FindService<Renderer>()) r->trails.Remove(this);
}

void TrailRenderer::LateUpdate() {
  now_ = Engine::Current().time().time;
  // Drop points older than the trail's time, oldest first.
  while (count_ > 0 && now_ - points_[(head_ + kMaxPoints - count_) % kMaxPoints].time > time) --count_;
  // Expiry has already run, so a trail that stops emitting still shrinks away instead of freezing.
  if (!emitting) return;
  Vector3 p = transform()->position();
  if (count_ > 0) {
    Point& newest = points_[(head_ + kMaxPoints - 1) % kMaxPoints];
    if (Vec3::Distance(newest.position, p) < minVertexDistance) {
      // Too close for a new point: the head follows the object so the trail stays attached.
      if (count_ > 1) {
        // The newest point moves but keeps its time. A lone point is not moved: control falls
        // through and adds a second one, since a ribbon needs two.
        newest.position = p;
        return;
      }
    }
  }
  // Once all 128 slots are in use, head_ is also the oldest point, which is overwritten here while
  // count_ stays at kMaxPoints.
  points_[head_] = {p, now_};
  head_ = (head_ + 1) % kMaxPoints;
  count_ = std::min(count_ + 1, kMaxPoints);
}

// ---- BlobShadow ---------------------------------------------------------------------------

void BlobShadow::Serialize(Archive& ar) {
  ar.Field("radius", radius);
  ar.Field("opacity", opacity);
  ar.Field("fadeHeight", fadeHeight);
  ar.Field("offset", offset);
  if (ar.IsReading()) {
    RequirePositive(radius, ar, "radius");
    if (!(opacity >= 0.0f && opacity <= 1.0f)) throw SerializeError(ar.where() + ".opacity: expected 0 to 1");
    RequirePositive(fadeHeight, ar, "fadeHeight");
  }
}

void BlobShadow::OnEnable() { Engine::Current().Service<Renderer>().shadows.Add(this); }
void BlobShadow::OnDisable() {
  if (auto* r = Engine::Current().FindService<Renderer>()) r->shadows.Remove(this);
}

// ---- ParticleSystem -----------------------------------------------------------------------

namespace {
struct Preset {
  const char* name;
  void (*apply)(ParticleSystem&);
};

// Splits 0xRRGGBB into channels of 0 to 1: 0x8a0b0b gives 138/255 = 0.54 red and 11/255 = 0.04 for
// green and blue.
Color Hex(uint32_t rgb, float a = 1.0f) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// The entries all set the same group of fields and leave maxParticles and playOnAwake alone. A new
// entry has to set the whole group too, or values of the preset applied before it would show
// through.
const Preset kPresets[] = {
    {"Blood",
     [](ParticleSystem& p) {
       p.duration = 0.2f, p.loop = false, p.burst = 28, p.rate = 0;
       p.lifetime = {0.35f, 0.8f}, p.speed = {1.5f, 4.5f}, p.spread = 40, p.gravity = 1.0f, p.drag = 0.5f;
       p.startSize = 0.14f, p.endSize = 0.05f;
       p.startColor = Hex(0x8a0b0b), p.endColor = Hex(0x4a0505, 0.0f), p.additive = false;
     }},
    {"Sparks",
     [](ParticleSystem& p) {
       p.duration = 0.1f, p.loop = false, p.burst = 24, p.rate = 0;
       p.lifetime = {0.12f, 0.35f}, p.speed = {5.0f, 11.0f}, p.spread = 60, p.gravity = 0.7f, p.drag = 1.0f;
       p.startSize = 0.07f, p.endSize = 0.02f;
       p.startColor = Hex(0xffe08a), p.endColor = Hex(0xff6a10, 0.0f), p.additive = true;
     }},
    {"Dust",
     [](ParticleSystem& p) {
       p.duration = 0.3f, p.loop = false, p.burst = 14, p.rate = 0;
       p.lifetime = {0.8f, 1.6f}, p.speed = {0.4f, 1.4f}, p.spread = 80, p.gravity = -0.03f, p.drag = 1.5f;
       p.startSize = 0.3f, p.endSize = 0.9f;
       p.startColor = Hex(0xa39580, 0.55f), p.endColor = Hex(0x8a806f, 0.0f), p.additive = false;
     }},
    {"Explosion",
     [](ParticleSystem& p) {
       p.duration = 0.25f, p.loop = false, p.burst = 70, p.rate = 0;
       p.lifetime = {0.45f, 1.1f}, p.speed = {2.5f, 8.0f}, p.spread = 180, p.gravity = -0.25f, p.drag = 2.5f;
       p.startSize = 0.7f, p.endSize = 1.9f;
       p.startColor = Hex(0xffd070), p.endColor = Hex(0x3a2e28, 0.0f), p.additive = false;
     }},
};
}  // namespace

const std::vector<std::string>& ParticleSystem::PresetNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& p : kPresets) n.emplace_back(p.name);
    return n;
  }();
  return names;
}

bool ParticleSystem::ApplyPreset(const std::string& name) {
  for (const auto& p : kPresets)
    if (name == p.name) {
      p.apply(*this);
      preset = name;
      return true;
    }
  return false;
}

void ParticleSystem::Serialize(Archive& ar) {
  // The preset goes in before the single fields are read, so keys given beside it override its
  // values: "Sparks" with a burst of 50 keeps the other spark settings.
  if (ar.IsReading() && ar.Has("preset")) {
    std::string name;
    ar.Field("preset", name);
    if (!ApplyPreset(name)) {
      std::string known;
      for (const auto& n : PresetNames()) known += (known.empty() ? "" : ", ") + n;
      throw SerializeError(ar.where() + ".preset: unknown preset \"" + name + "\" (known: " + known + ")");
    }
  } else if (!ar.IsReading()) {
    ar.Field("preset", preset);
  }
  ar.Field("duration", duration);
  ar.Field("loop", loop);
  ar.Field("playOnAwake", playOnAwake);
  ar.Field("burst", burst);
  ar.Field("rate", rate);
  ar.Field("lifetime", lifetime);
  ar.Field("speed", speed);
  ar.Field("spread", spread);
  ar.Field("gravity", gravity);
  ar.Field("drag", drag);
  ar.Field("startSize", startSize);
  ar.Field("endSize", endSize);
  ar.Field("startColor", startColor);
  ar.Field("endColor", endColor);
  ar.Field("additive", additive);
  ar.Field("maxParticles", maxParticles);
  if (!ar.IsReading()) return;
  RequirePositive(duration, ar, "duration");
  if (burst < 0) throw SerializeError(ar.where() + ".burst: expected 0 or more");
  RequireNonNegative(rate, ar, "rate");
  RequireRange(lifetime, ar, "lifetime");
  // RequireRange lets [0, 0] through, which is refused here; [0, 1] is fine because Emit puts a
  // floor under each life.
  if (!(lifetime.y > 0.0f)) throw SerializeError(ar.where() + ".lifetime: the longest life must be positive");
  RequireRange(speed, ar, "speed");
  if (!(spread >= 0.0f && spread <= 180.0f)) throw SerializeError(ar.where() + ".spread: expected 0 to 180 degrees");
  RequireNonNegative(drag, ar, "drag");
  RequireNonNegative(startSize, ar, "startSize");
  RequireNonNegative(endSize, ar, "endSize");
  if (maxParticles < 1 || maxParticles > 10000) throw SerializeError(ar.where() + ".maxParticles: expected 1 to 10000");
  if (!std::isfinite(gravity)) throw SerializeError(ar.where() + ".gravity: expected a number");
}

// Clamps values set from code to the same limits that Serialize enforces by throwing. Shrinking
// drops the particles at the end of the live block. A resize can move the storage, so a pointer
// from particles() must not be kept across it.
void ParticleSystem::Reserve() {
  maxParticles = std::clamp(maxParticles, 1, 10000);
  if (pool_.size() != static_cast<size_t>(maxParticles)) {
    pool_.resize(maxParticles);
    live_ = std::min(live_, pool_.size());
  }
}

void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::OnEnable() {
  Engine::Current().Service<Renderer>().particles.Add(this);
  // Every activation, not only the first: a pooled effect plays again each time it is spawned.
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* r = Engine::Current().FindService<Renderer>()) r->particles.Remove(this);
  // Put away, it keeps nothing: brought out again elsewhere it must not show the last burst.
  Stop(true);
}

float ParticleSystem::Random01() { return rng_.Value(); }

void ParticleSystem::Play() {
  Reserve();
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) live_ = 0;
}

// Appends after the live particles until the pool is full and drops the rest of the request: with
// 250 of 256 live, a count of 28 adds 6.
void ParticleSystem::Emit(int count) {
  Reserve();
  const Transform* t = transform();
  Vector3 origin = t->position();
  if (count > 0 && live_ < pool_.size()) {
    // Drawn before the next Update: the bounds must already hold the new particles, or a system
    // respawned out of sight of its last place is culled for a frame.
    const Vector3 pad(std::max(startSize, endSize) * 0.5f);
    boundsMin_ = live_ == 0 ? origin - pad : glm::min(boundsMin_, origin - pad);
    boundsMax_ = live_ == 0 ? origin + pad : glm::max(boundsMax_, origin + pad);
  }
  Quaternion rot = t->rotation();
  // Equal steps in z cover equal areas of a sphere, so a uniform z spreads directions evenly. At
  // 60 degrees cosSpread is 0.5 and z runs from 0.5 to 1; at 180 it is -1 and z spans the whole
  // sphere.
  float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * Mathf::Deg2Rad);
  for (int i = 0; i < count && live_ < pool_.size(); ++i) {
    // Uniform direction inside the cone around +Z.
    float z = 1.0f - Random01() * (1.0f - cosSpread);
    float a = Random01() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vector3 dir = rot * Vector3(r * std::cos(a), r * std::sin(a), z);
    Particle& p = pool_[live_++];
    p.position = origin;
    p.velocity = dir * Mathf::LerpUnclamped(speed.x, speed.y, Random01());
    p.age = 0;
    // A lifetime range may begin at 0; the floor keeps life above zero so that age / life stays
    // defined.
    p.life = std::max(1e-3f, Mathf::LerpUnclamped(lifetime.x, lifetime.y, Random01()));
  }
}

void ParticleSystem::Update() {
  float dt = Time::deltaTime();
  if (playing_) {
    cycleTime_ += dt;
    if (cycleTime_ <= duration || loop) {
      // Carries the fraction of a particle to the next frame. At 10 per second and 0.016 s frames
      // the debt grows by 0.16, so the seventh frame reaches 1.12, emits one and keeps 0.12.
      emitDebt_ += rate * dt;
      int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
    }
    if (cycleTime_ > duration) {
      if (loop) {
        // Subtracting instead of zeroing keeps the overshoot, so cycles do not drift: 1.05 s into
        // a 1 s cycle starts the next one at 0.05.
        cycleTime_ -= duration;
        Emit(burst);
      } else if (live_ == 0) {
        playing_ = false;
      }
    }
  }
  Vector3 g(0, -9.81f * gravity, 0);
  // A drag of 2.5 over 0.016 s keeps 0.96 of the velocity. On a long frame drag * dt can pass 1,
  // and without the clamp the velocity would reverse.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  // i is not advanced after a removal, because the particle swapped into slot i has not been
  // stepped yet.
  for (size_t i = 0; i < live_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.life) {
      p = pool_[--live_];  // swap-remove keeps live ones packed
      continue;
    }
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    lo = glm::min(lo, p.position);
    hi = glm::max(hi, p.position);
    ++i;
  }
  // With nothing alive, lo and hi still hold their extreme start values, so the box shrinks to the
  // object's position.
  if (live_ == 0) lo = hi = transform()->position();
  float pad = std::max(startSize, endSize) * 0.5f;
  boundsMin_ = lo - Vector3(pad);
  boundsMax_ = hi + Vector3(pad);
  // Checked again because the last particle may have died in the loop above. A one-shot effect
  // counts as playing until then: Blood emits for 0.2 s but its particles live up to 0.8 s.
  if (playing_ && !loop && cycleTime_ > duration && live_ == 0) playing_ = false;
}

}  // namespace engine
