#pragma once
// The engine's one random number generator: a PCG32 (64-bit state, 32-bit output, one of 2^63
// streams) with our own integer and float mappings, so a seed gives the same sequence with any
// standard library, compiler or CPU: a headless run with the same seed and input is the same run
// everywhere.
//
// Every user draws from a stream of its own, derived from the engine's seed (EngineConfig::
// randomSeed) and a key naming the user, so one user's draws never shift another's:
//
//   engine::Random rng_ = engine::Random::ForObject("Weapon.spread", *this);
//   float spread = rng_.Range(0.0f, 2.0f);
//
// Not for secrets (install ids, session tickets): those come from the operating system.
#include <cstdint>
#include <string_view>

namespace engine {

class Object;

class Random {
 public:
  /// A generator on `stream` of `seed`. Same (seed, stream), same sequence.
  explicit Random(uint64_t seed = 0x853c49e6748fea9bull, uint64_t stream = 0);

  /// The stream `key` of the current engine's seed (the default seed without an engine).
  static Random Stream(uint64_t key);
  /// The stream named `name`, optionally told apart by `index` (a slot, a table row).
  static Random Stream(std::string_view name, uint64_t index = 0);
  /// The stream named `name` of one object: told apart by the object's place in the engine's
  /// creation order, so every run of the same content draws the same, in any process.
  static Random ForObject(std::string_view name, const Object& owner);
  /// The seed Stream() derives from: the current engine's configured seed.
  static uint64_t EngineSeed();

  /// 32 uniformly random bits.
  uint32_t NextUInt();
  /// Uniform in [0, 1), in steps of 2^-24.
  float Value();
  /// Uniform in [min, max); min when the range is empty. The bounds may come in either order.
  float Range(float min, float max);
  /// Uniform whole number in [min, max], both included; min when max < min. No modulo bias.
  int32_t Between(int32_t min, int32_t max);
  /// Uniform index in [0, count); 0 when count is 0.
  uint32_t Index(uint32_t count);
  /// True with probability p (clamped to [0, 1]).
  bool Chance(float p);

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

/// A name's 64-bit FNV-1a hash: the same on every platform, used to turn stream names into keys.
uint64_t StableHash(std::string_view text);

}  // namespace engine
