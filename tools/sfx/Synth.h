#pragma once
// A small offline synthesiser for the game's sound effects and music: recipes (JSON, *.sfx)
// describe layers of oscillators or noise with envelopes, pitch sweeps, filters and formants,
// note sequences for music, and a master bus with echo and reverb. Rendering is deterministic:
// the same recipe gives the same samples on every machine.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sfx {

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Saw, Triangle, Pulse, Noise, Pink, Brown };
enum class FilterType { Lowpass, Highpass, Bandpass };

struct Sweep {
  double from = 0, to = 0;  ///< to == from: constant
  bool exponential = true;
  double time = -1;  ///< [s] of the sweep; < 0: the layer's length
  double At(double t, double length) const;
};

struct Filter {
  FilterType type = FilterType::Lowpass;
  Sweep freq;  ///< cutoff or centre [Hz]
  double q = 0.707;
  double gain = 1.0;  ///< formants only
};

struct Modulation {
  double rate = 0;   ///< [Hz]
  double depth = 0;  ///< fraction (pitch) or 0..1 (amplitude)
};

struct Layer {
  Wave wave = Wave::Sine;
  Sweep freq{440, 440};
  double start = 0, length = 0.5;  ///< [s]
  double gain = 1.0, pan = 0.0;
  double attack = 0.002, decay = 0.1, sustain = 1.0, release = 0.05;
  bool expCurve = true;
  double pulseWidth = 0.5;
  std::vector<Filter> filters;   ///< in series
  std::vector<Filter> formants;  ///< band-passes in parallel (after the series filters)
  Modulation vibrato, jitter, tremolo;
  double fmRatio = 0, fmIndex = 0, fmIndexEnd = -1;
  std::vector<std::pair<double, double>> partials;  ///< (frequency ratio, gain); empty: one
  int unison = 1;
  double unisonCents = 0;
  double drive = 0;  ///< tanh saturation amount; 0 off
  int repeat = 1;
  double repeatEvery = 0.1, repeatGain = 1.0, repeatPitch = 1.0;
  uint32_t seed = 1;
};

struct Echo {
  double delay = 0, feedback = 0, mix = 0;
};
struct Reverb {
  double mix = 0, room = 0.6, damp = 0.4;
};

struct Recipe {
  std::string source;  ///< file name, for messages
  int rate = 22050;
  int channels = 1;
  double length = 1.0;        ///< [s] of the finished clip
  bool loop = false;          ///< wrap tails past the end onto the start
  double peak = 0.89;         ///< normalise to this peak; 0: leave the level alone
  std::vector<Layer> layers;  ///< sequences already expanded into layers
  std::optional<Filter> masterFilter;
  double masterDrive = 0;
  Echo echo;
  Reverb reverb;
};

/// Parses a recipe; throws RecipeError naming the file and the field.
Recipe ParseRecipe(const std::string& text, const std::string& source);

struct Rendered {
  int rate = 0, channels = 0;
  std::vector<float> samples;  ///< interleaved
};
Rendered Render(const Recipe& recipe);

/// 16-bit PCM WAV bytes.
std::vector<uint8_t> EncodeWav(const Rendered& audio);

}  // namespace sfx
