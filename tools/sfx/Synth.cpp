/*
 * Renders a parsed recipe to samples and packs them as a WAV file. Render first unrolls repeats
 * and unison voices into single layers, has RenderLayer produce each one in mono, then pans and
 * adds them into one interleaved mix. Filter, echo, reverb, drive and DC removal follow per
 * channel, before the result is cut or looped and levelled. Randomness comes from seeds held in
 * the layers, so the same recipe gives the same random sequence on each run. EncodeWav is a
 * separate last step that takes what Render returns.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sfx {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Small, fast and the same everywhere (std::uniform_real_distribution is not).
struct Rng {
  uint32_t state;
  // The odd multiplier spreads neighbouring seeds far apart. A state of 0 must be replaced,
  // because the shifts and XORs in Next() would return 0 forever.
  explicit Rng(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
    if (state == 0) state = 1;
  }
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  double Uniform() { return Next() / 4294967296.0; }  // [0, 1)
  double Signed() { return Uniform() * 2.0 - 1.0; }   // [-1, 1)
};

// Rounds off a waveform's jump within one sample on either side of it, which reduces aliasing. t
// is the phase since the jump and dt the phase per sample. At t = 0 it returns -1, so the saw
// there reads -1 + 1 = 0, the middle of its jump.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Oscillator(Wave wave, double phase, double dt, double pulseWidth) {
  // FM can push the phase below 0 or past 1, so it is wrapped before use.
  phase -= std::floor(phase);
  dt = std::min(dt, 0.5);
  switch (wave) {
    case Wave::Sine: return std::sin(2.0 * kPi * phase);
    case Wave::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Wave::Square: pulseWidth = 0.5; [[fallthrough]];
    case Wave::Pulse: {
      double v = phase < pulseWidth ? 1.0 : -1.0;
      v += PolyBlep(phase, dt);
      // The falling edge sits at pulseWidth, so the phase is shifted to make that edge read as 0:
      // with width 0.25, phase 0.25 gives 1.0, wrapped to 0.
      double shifted = phase + 1.0 - pulseWidth;
      v -= PolyBlep(shifted - std::floor(shifted), dt);
      return v;
    }
    case Wave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
    default: return 0.0;
  }
}

// Second-order filter that passes sound unchanged until Set is called. Set replaces only the
// coefficients and leaves the history alone, so a sweep can retune it in mid-sound.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void Set(FilterType type, double freq, double q, double rate) {
    // Keeps the cutoff below half the sample rate: at 22050 Hz, anything above 9922.5 Hz is
    // lowered to that.
    freq = std::clamp(freq, 10.0, rate * 0.45);
    double w0 = 2.0 * kPi * freq / rate;
    double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    double a0 = 1.0 + alpha;
    switch (type) {
      case FilterType::Lowpass:
        b0 = (1 - c) / 2;
        b1 = 1 - c;
        b2 = (1 - c) / 2;
        break;
      case FilterType::Highpass:
        b0 = (1 + c) / 2;
        b1 = -(1 + c);
        b2 = (1 + c) / 2;
        break;
      case FilterType::Bandpass:
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        break;
    }
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
  }
  double Run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Maps 0..1 onto 0..1. The exponential form moves quickly first, reaching about 0.92 at u = 0.5,
// and the divisor makes it end at exactly 1.
double Shape(double u, bool exponential) {
  u = std::clamp(u, 0.0, 1.0);
  if (!exponential) return u;
  return (1.0 - std::exp(-5.0 * u)) / (1.0 - std::exp(-5.0));
}

// Linear attack to 1, decay to sustain, then release to 0 at the layer's end. With length 0.3,
// attack 0.1 and release 0.5, the release is clamped to start at 0.1 and lasts 0.2 s.
double Envelope(const Layer& l, double t) {
  // A release longer than the layer starts once the attack is done, never before it.
  double releaseAt = std::clamp(l.length - l.release, std::min(l.attack, l.length), l.length);
  double release = l.length - releaseAt;
  auto before = [&](double at) {
    // With a zero attack this test is never true for at >= 0, so there is no division by zero.
    if (at < l.attack) return at / l.attack;
    if (l.decay <= 0.0) return l.sustain;
    return 1.0 - (1.0 - l.sustain) * Shape((at - l.attack) / l.decay, l.expCurve);
  };
  if (t < releaseAt || release <= 0.0) return before(t);
  // Fades from the level reached at that moment, so a release that interrupts the decay causes no
  // jump.
  return before(releaseAt) * (1.0 - Shape((t - releaseAt) / release, l.expCurve));
}

// Random values at `rate` per second, joined by straight lines: a slow, natural wobble.
struct Wander {
  Rng rng;
  double from = 0, to = 0, pos = 0;
  explicit Wander(uint32_t seed) : rng(seed) { to = rng.Signed(); }
  double Next(double rate, double sampleRate) {
    pos += rate / sampleRate;
    while (pos >= 1.0) {
      pos -= 1.0;
      from = to;
      to = rng.Signed();
    }
    return from + (to - from) * pos;
  }
};

// Writes the layer in mono from its own time zero; start and pan are left to Render. The buffer is
// resized and cleared, so the caller can reuse it.
void RenderLayer(const Layer& l, double rate, double startPhase, std::vector<float>& out) {
  size_t n = static_cast<size_t>(std::ceil(l.length * rate));
  out.assign(n, 0.0f);
  Rng noise(l.seed);
  // Jitter has its own random stream, so switching it on leaves the layer's noise unchanged.
  Wander wander(l.seed ^ 0xA5A5A5A5u);
  double pinkB[3] = {0, 0, 0}, brown = 0;
  std::vector<Biquad> series(l.filters.size()), bank(l.formants.size());
  std::vector<std::pair<double, double>> partials = l.partials;
  if (partials.empty()) partials.emplace_back(1.0, 1.0);
  // Each partial keeps its own phase and advances it by the current frequency, so sweeps and
  // non-integer ratios stay continuous.
  std::vector<double> phases(partials.size(), startPhase);
  double modPhase = 0;
  double driveNorm = l.drive > 0 ? std::tanh(l.drive) : 1.0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / rate;
    // Recomputes coefficients every 16 samples to save trigonometry, about 0.7 ms at 22050 Hz.
    // Sample 0 is included, so the filters are set before their first use.
    if (i % 16 == 0) {
      for (size_t k = 0; k < series.size(); ++k)
        series[k].Set(l.filters[k].type, l.filters[k].freq.At(t, l.length), l.filters[k].q, rate);
      for (size_t k = 0; k < bank.size(); ++k)
        bank[k].Set(FilterType::Bandpass, l.formants[k].freq.At(t, l.length), l.formants[k].q, rate);
    }
    double freq = l.freq.At(t, l.length);
    if (l.vibrato.depth > 0) freq *= 1.0 + l.vibrato.depth * std::sin(2.0 * kPi * l.vibrato.rate * t);
    if (l.jitter.depth > 0) freq *= 1.0 + l.jitter.depth * wander.Next(l.jitter.rate, rate);
    freq = std::max(freq, 0.0);
    double x = 0;
    switch (l.wave) {
      case Wave::Noise: x = noise.Signed(); break;
      case Wave::Pink: {
        double w = noise.Signed();
        pinkB[0] = 0.99765 * pinkB[0] + w * 0.0990460;
        pinkB[1] = 0.96300 * pinkB[1] + w * 0.2965164;
        pinkB[2] = 0.57000 * pinkB[2] + w * 1.0526913;
        x = (pinkB[0] + pinkB[1] + pinkB[2] + w * 0.1848) * 0.25;
        break;
      }
      case Wave::Brown: {
        // The division leaks the sum back towards zero; without it the random walk could drift
        // without limit. It stays within -1..1 before scaling.
        brown = (brown + 0.02 * noise.Signed()) / 1.02;
        x = brown * 3.5;
        break;
      }
      default: {
        double mod = 0;
        if (l.fmRatio > 0) {
          double index = l.fmIndex + (l.fmIndexEnd - l.fmIndex) * std::min(t / l.length, 1.0);
          // The index is in radians while phases count whole cycles, hence the division by 2 pi.
          mod = index * std::sin(2.0 * kPi * modPhase) / (2.0 * kPi);
          modPhase += freq * l.fmRatio / rate;
          modPhase -= std::floor(modPhase);
        }
        double sum = 0, weight = 0;
        for (size_t p = 0; p < partials.size(); ++p) {
          double f = freq * partials[p].first;
          if (f >= rate * 0.5) continue;  // would fold back as noise
          double dt = f / rate;
          sum += partials[p].second * Oscillator(l.wave, phases[p] + mod, dt, l.pulseWidth);
          weight += std::fabs(partials[p].second);
          phases[p] += dt;
          phases[p] -= std::floor(phases[p]);
        }
        // Scales down but never up: gains 1, 0.5 and 0.5 are halved, while a lone partial of 0.5
        // stays quiet.
        x = weight > 0 ? sum / std::max(weight, 1.0) : 0.0;
      }
    }
    for (auto& f : series) x = f.Run(x);
    // Formants run side by side on the same input and their sum replaces it, whereas the filters
    // above run one after another.
    if (!bank.empty()) {
      double y = 0;
      for (size_t k = 0; k < bank.size(); ++k) y += l.formants[k].gain * bank[k].Run(x);
      x = y;
    }
    double amp = Envelope(l, t) * l.gain;
    if (l.tremolo.depth > 0) amp *= 1.0 - l.tremolo.depth * (0.5 + 0.5 * std::sin(2.0 * kPi * l.tremolo.rate * t));
    x *= amp;
    // Drive comes after the envelope, so loud parts distort more than the tail. The divisor maps
    // an input of 1 back to 1.
    if (l.drive > 0) x = std::tanh(l.drive * x) / driveNorm;
    out[i] = static_cast<float>(x);
  }
}

// Freeverb's comb and all-pass network, scaled to the sample rate.
class Reverberator {
 public:
  // The spread lengthens the delay lines so that two channels do not ring alike. The extra sample
  // keeps a line from being empty at low rates.
  Reverberator(const Reverb& settings, double rate, int spread) {
    static const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allpasses[] = {556, 441, 341, 225};
    double scale = rate / 44100.0;
    for (int c : combs) combs_.push_back({std::vector<float>(static_cast<size_t>((c + spread) * scale) + 1), 0, 0});
    for (int a : allpasses) all_.push_back({std::vector<float>(static_cast<size_t>((a + spread) * scale) + 1), 0, 0});
    // Room 0..0.98 becomes feedback 0.7..0.9744; it has to stay below 1 or the combs would grow
    // instead of decaying.
    feedback_ = settings.room * 0.28 + 0.7;
    damp_ = settings.damp * 0.4;
  }
  float Run(float in) {
    float input = in * 0.015f;
    float out = 0;
    for (auto& c : combs_) {
      float y = c.buffer[c.pos];
      // Smooths what goes round the loop, so high frequencies die away sooner as damp rises.
      c.store = static_cast<float>(y * (1 - damp_) + c.store * damp_);
      c.buffer[c.pos] = static_cast<float>(input + c.store * feedback_);
      if (++c.pos >= c.buffer.size()) c.pos = 0;
      out += y;
    }
    for (auto& a : all_) {
      float b = a.buffer[a.pos];
      // Must store the incoming value before the next line overwrites out.
      a.buffer[a.pos] = out + b * 0.5f;
      out = b - out;
      if (++a.pos >= a.buffer.size()) a.pos = 0;
    }
    return out;
  }

 private:
  struct Line {
    std::vector<float> buffer;
    size_t pos;
    float store;
  };
  std::vector<Line> combs_, all_;
  double feedback_, damp_;
};

}  // namespace

double Sweep::At(double t, double length) const {
  if (to == from) return from;
  double span = time > 0 ? time : length;
  double u = span > 0 ? std::clamp(t / span, 0.0, 1.0) : 1.0;
  // Equal time per octave: 800 to 200 Hz passes 400 halfway, where the linear form passes 500.
  // Both ends must be positive; otherwise the linear form is used.
  if (exponential && from > 0 && to > 0) return from * std::pow(to / from, u);
  return from + (to - from) * u;
}

// Expects a positive rate and one or two channels, as ParseRecipe ensures.
Rendered Render(const Recipe& recipe) {
  const double rate = recipe.rate;
  const int channels = recipe.channels;
  // Expand repeats and unison into plain layers.
  std::vector<std::pair<Layer, double>> plain;  // layer, start phase
  for (const Layer& layer : recipe.layers) {
    for (int r = 0; r < layer.repeat; ++r) {
      for (int u = 0; u < layer.unison; ++u) {
        Layer l = layer;
        l.repeat = 1;
        l.unison = 1;
        l.start = layer.start + r * layer.repeatEvery;
        double pitch = std::pow(layer.repeatPitch, r);
        double gain = std::pow(layer.repeatGain, r);
        double phase = 0;
        if (layer.unison > 1) {
          // Spaces the voices evenly from -1 to 1: three voices at 10 cents are tuned to -10, 0
          // and +10 cents.
          double spread = layer.unison > 1 ? (2.0 * u / (layer.unison - 1) - 1.0) : 0.0;
          pitch *= std::pow(2.0, spread * layer.unisonCents / 1200.0);
          gain /= std::sqrt(static_cast<double>(layer.unison));
          if (channels == 2) l.pan = std::clamp(layer.pan + spread * 0.6, -1.0, 1.0);
          // Voices starting in step would reinforce each other at the onset, so each begins at a
          // seeded random phase.
          phase = Rng(layer.seed + 31u * u).Uniform();
        }
        l.freq.from *= pitch;
        l.freq.to *= pitch;
        l.gain *= gain;
        l.seed = layer.seed + 977u * r + 131u * u;
        plain.emplace_back(std::move(l), phase);
      }
    }
  }

  // A one-shot is cut at the recipe's length. A loop is rendered further, with room for late
  // layers and the effects' tails, which are folded back onto its start below.
  double end = recipe.length;
  if (recipe.loop) {
    for (auto& [l, phase] : plain) end = std::max(end, l.start + l.length);
    if (recipe.reverb.mix > 0) end += 2.5;
    if (recipe.echo.mix > 0) end += std::min(4.0, recipe.echo.delay * 8);
  }
  size_t total = static_cast<size_t>(std::ceil(end * rate));
  size_t frames = static_cast<size_t>(std::llround(recipe.length * rate));
  std::vector<double> mix(total * channels, 0.0);

  std::vector<float> mono;
  for (auto& [l, phase] : plain) {
    RenderLayer(l, rate, phase, mono);
    size_t offset = static_cast<size_t>(std::llround(l.start * rate));
    double gl = 1.0, gr = 1.0;
    if (channels == 2) {
      // Equal-power panning scaled so that the centre leaves both sides at 1; fully left gives
      // about 1.41 and 0.
      double angle = (l.pan + 1.0) * kPi / 4.0;
      gl = std::cos(angle) * std::sqrt(2.0);
      gr = std::sin(angle) * std::sqrt(2.0);
    }
    for (size_t i = 0; i < mono.size() && offset + i < total; ++i) {
      size_t f = (offset + i) * channels;
      mix[f] += mono[i] * gl;
      if (channels == 2) mix[f + 1] += mono[i] * gr;
    }
  }

  for (int c = 0; c < channels; ++c) {
    if (recipe.masterFilter) {
      Biquad f;
      for (size_t i = 0; i < total; ++i) {
        if (i % 16 == 0)
          f.Set(recipe.masterFilter->type, recipe.masterFilter->freq.At(i / rate, recipe.length),
                recipe.masterFilter->q, rate);
        mix[i * channels + c] = f.Run(mix[i * channels + c]);
      }
    }
    if (recipe.echo.mix > 0) {
      size_t d = std::max<size_t>(1, static_cast<size_t>(recipe.echo.delay * rate));
      std::vector<double> line(d, 0.0);
      size_t pos = 0;
      for (size_t i = 0; i < total; ++i) {
        double& s = mix[i * channels + c];
        double delayed = line[pos];
        // The line takes the sample before the echo is added to it, so mix sets how loud the
        // echoes are without changing how fast they fade.
        line[pos] = s + delayed * recipe.echo.feedback;
        if (++pos >= d) pos = 0;
        s += delayed * recipe.echo.mix;
      }
    }
    if (recipe.reverb.mix > 0) {
      Reverberator verb(recipe.reverb, rate, c * 23);
      for (size_t i = 0; i < total; ++i) {
        double& s = mix[i * channels + c];
        s += recipe.reverb.mix * 3.0 * verb.Run(static_cast<float>(s));
      }
    }
    if (recipe.masterDrive > 0) {
      double norm = std::tanh(recipe.masterDrive);
      for (size_t i = 0; i < total; ++i)
        mix[i * channels + c] = std::tanh(recipe.masterDrive * mix[i * channels + c]) / norm;
    }
    // DC blocker: the low thumps and asymmetric noise leave an offset otherwise.
    double r = 1.0 - 2.0 * kPi * 12.0 / rate, x1 = 0, y1 = 0;
    for (size_t i = 0; i < total; ++i) {
      double x = mix[i * channels + c];
      // A constant input makes x - x1 zero, and r just under 1, about 0.9966 at 22050 Hz, lets the
      // remaining offset fade away.
      double y = x - x1 + r * y1;
      x1 = x;
      y1 = y;
      mix[i * channels + c] = y;
    }
  }

  Rendered out;
  out.rate = recipe.rate;
  out.channels = channels;
  out.samples.assign(frames * channels, 0.0f);
  for (size_t i = 0; i < std::min(frames, total) * channels; ++i) out.samples[i] = static_cast<float>(mix[i]);
  if (recipe.loop) {
    // What rings past the end continues at the start, so the loop point is seamless.
    for (size_t i = frames * channels; i < total * channels; ++i)
      out.samples[i % (frames * channels)] += static_cast<float>(mix[i]);
  } else {
    // A 4 ms fade, 88 frames at 22050 Hz, takes the last frame to exactly 0 so the end does not
    // click.
    size_t fade = std::min(frames, static_cast<size_t>(0.004 * rate));
    for (size_t i = 0; i < fade; ++i)
      for (int c = 0; c < channels; ++c) out.samples[(frames - 1 - i) * channels + c] *= static_cast<float>(i) / fade;
  }
  // Measured only now, since wrapping the tail and fading the end both change the peak.
  float peak = 0;
  for (float s : out.samples) peak = std::max(peak, std::fabs(s));
  // The small threshold avoids dividing by zero on a silent result.
  if (recipe.peak > 0 && peak > 1e-9f) {
    float g = static_cast<float>(recipe.peak / peak);
    for (float& s : out.samples) s *= g;
  } else if (peak > 0.99f) {
    for (float& s : out.samples) s *= 0.99f / peak;
  }
  return out;
}

// Writes a 44-byte header followed by 16-bit little-endian samples. The lambdas share the position
// at, so the order of the calls is the file layout.
std::vector<uint8_t> EncodeWav(const Rendered& audio) {
  uint32_t frames = static_cast<uint32_t>(audio.samples.size() / audio.channels);
  uint32_t dataBytes = frames * audio.channels * 2;
  std::vector<uint8_t> b(44 + static_cast<size_t>(dataBytes));
  size_t at = 0;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at++] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto u16 = [&](uint16_t v) {
    b[at++] = static_cast<uint8_t>(v);
    b[at++] = static_cast<uint8_t>(v >> 8);
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b[at++] = static_cast<uint8_t>(t[i]);
  };
  tag("RIFF");
  // The size field leaves out its own 8-byte chunk header: 44 - 8 = 36, plus the samples.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint16_t>(audio.channels));
  u32(static_cast<uint32_t>(audio.rate));
  u32(static_cast<uint32_t>(audio.rate * audio.channels * 2));
  u16(static_cast<uint16_t>(audio.channels * 2));
  u16(16);
  tag("data");
  u32(dataBytes);
  for (float s : audio.samples) {
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    // Going through int16_t keeps the two's complement bits, so -1 is stored as FF FF.
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return b;
}

}  // namespace sfx
