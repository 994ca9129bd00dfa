#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bull;

// Spreads a key over all 64 bits so neighbouring keys (instance ids) pick unrelated streams.
uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}
}  // namespace

Random::Random(uint64_t seed, uint64_t stream) : increment_((stream << 1u) | 1u) {
  // The standard PCG seeding: step once from zero, add the seed, step again.
  NextUInt();
  state_ += seed;
  NextUInt();
}

uint64_t Random::EngineSeed() {
  const Engine* engine = Engine::TryCurrent();
  return engine ? engine->config().randomSeed : kDefaultSeed;
}

Random Random::Stream(uint64_t key) { return Random(EngineSeed(), Mix(key)); }

Random Random::Stream(std::string_view name, uint64_t index) {
  return Random(EngineSeed(), Mix(StableHash(name) ^ Mix(index + 1)));
}

Random Random::ForObject(std::string_view name, const Object& owner) {
  const Engine* engine = Engine::TryCurrent();
  const int base = engine ? engine->firstInstanceID() : 0;
  return Stream(name, static_cast<uint64_t>(static_cast<int64_t>(owner.GetInstanceID()) - base));
}

uint32_t Random::NextUInt() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  // XSH RR: xor the high bits down, then rotate by the top five bits.
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
  const float v = min + (max - min) * Value();
  // Rounding can land on `max` for wide ranges; keep the upper bound open.
  return v == max && max != min ? min : v;
}

uint32_t Random::Index(uint32_t count) {
  if (count == 0) return 0;
  // Multiply-and-shift onto [0, count), rejecting the few low products that would favour some
  // values: exact, and rarely more than one draw.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * count;
  auto low = static_cast<uint32_t>(m);
  if (low < count) {
    const uint32_t threshold = (0u - count) % count;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * count;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32u);
}

int32_t Random::Between(int32_t min, int32_t max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  if (span > UINT32_MAX) return static_cast<int32_t>(static_cast<int64_t>(min) + NextUInt());
  return static_cast<int32_t>(static_cast<int64_t>(min) + Index(static_cast<uint32_t>(span)));
}

bool Random::Chance(float p) {
  if (!(p > 0.0f)) return false;
  if (p >= 1.0f) return true;
  return Value() < p;
}

uint64_t StableHash(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace engine
