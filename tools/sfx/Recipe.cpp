// Recipe files: strict JSON. Every key is checked, so a typo is an error naming the file and the
// field instead of a sound that quietly differs.
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "Synth.h"

namespace sfx {
namespace {

using Json = nlohmann::json;

// Reads one JSON object and remembers which keys were asked for; the destructor then rejects
// whatever is left over. A new recipe field therefore has to be read through Num, Str, Bool or
// Raw, or files using it fail as unknown. It keeps a reference, so the JSON must outlive the Node.
class Node {
 public:
  Node(const Json& j, std::string where) : j_(j), where_(std::move(where)) {
    if (!j_.is_object()) Fail("expected an object");
  }
  // Destructors are noexcept by default, so noexcept(false) is needed for the throw to reach the
  // caller. While another exception is unwinding, the check is skipped: a second throw would end
  // the program, and unread keys then only mean that reading stopped early.
  ~Node() noexcept(false) {
    if (std::uncaught_exceptions()) return;
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!used_.count(it.key())) throw RecipeError(where_ + "." + it.key() + ": unknown field");
  }
  // Does not mark the key as used; a caller that finds it must still read it.
  bool Has(const char* key) const { return j_.contains(key); }
  // The key must exist, since at() throws the JSON library's own exception rather than a
  // RecipeError. Callers test Has() first.
  const Json& Raw(const char* key) {
    used_.insert(key);
    return j_.at(key);
  }
  // Both bounds are inclusive and apply only to a value present in the file; the fallback is
  // returned unchecked.
  double Num(const char* key, double fallback, double lo, double hi) {
    used_.insert(key);
    if (!j_.contains(key)) return fallback;
    const Json& v = j_.at(key);
    if (!v.is_number()) Fail(key, "expected a number");
    double d = v.get<double>();
    // Written as a negated "inside" test so that a NaN would fail it too.
    if (!(d >= lo && d <= hi)) {
      std::ostringstream s;
      s << "must be between " << lo << " and " << hi << ", got " << d;
      Fail(key, s.str());
    }
    return d;
  }
  // An empty allowed list accepts any string; otherwise the match is exact and case-sensitive, and
  // the error lists the choices.
  std::string Str(const char* key, const std::string& fallback, std::initializer_list<const char*> allowed) {
    used_.insert(key);
    if (!j_.contains(key)) return fallback;
    const Json& v = j_.at(key);
    if (!v.is_string()) Fail(key, "expected a string");
    std::string s = v.get<std::string>();
    if (allowed.size() == 0) return s;
    for (const char* a : allowed)
      if (s == a) return s;
    std::string list;
    for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
    Fail(key, "unknown value \"" + s + "\" (one of: " + list + ")");
  }
  bool Bool(const char* key, bool fallback) {
    used_.insert(key);
    if (!j_.contains(key)) return fallback;
    if (!j_.at(key).is_boolean()) Fail(key, "expected true or false");
    return j_.at(key).get<bool>();
  }
  std::string Path(const char* key) const { return where_ + "." + key; }
  [[noreturn]] void Fail(const std::string& why) const { throw RecipeError(where_ + ": " + why); }
  [[noreturn]] void Fail(const char* key, const std::string& why) const { throw RecipeError(Path(key) + ": " + why); }

 private:
  const Json& j_;
  std::string where_;
  std::set<std::string> used_;
};

constexpr double kMaxFreq = 20000;

// Without endKey the end equals the start, which Sweep::At treats as a constant. A sweepTime that
// is not above 0, as in the default -1, makes the sweep last the whole layer or recipe.
Sweep ReadSweep(Node& n, const char* key, const char* endKey, double fallback, double lo) {
  Sweep s;
  s.from = n.Num(key, fallback, lo, kMaxFreq);
  s.to = n.Num(endKey, s.from, lo, kMaxFreq);
  s.exponential = n.Str("sweep", "exp", {"exp", "lin"}) == "exp";
  s.time = n.Num("sweepTime", -1, -1, 600);
  return s;
}

// A formant is always a band-pass with its own gain, while a plain filter has a type and no gain.
// Since the other kind's key is never read, "type" in a formant or "gain" in a filter is reported
// as unknown.
Filter ReadFilter(const Json& j, const std::string& where, bool formant) {
  Node n(j, where);
  Filter f;
  if (!formant) {
    std::string type = n.Str("type", "lowpass", {"lowpass", "highpass", "bandpass"});
    f.type = type == "lowpass" ? FilterType::Lowpass : type == "highpass" ? FilterType::Highpass : FilterType::Bandpass;
  } else {
    f.type = FilterType::Bandpass;
    f.gain = n.Num("gain", 1.0, 0, 16);
  }
  f.freq = ReadSweep(n, "freq", "freqEnd", 1000, 10);
  f.q = n.Num("q", formant ? 5.0 : 0.707, 0.1, 60);
  return f;
}

// A single object is accepted as a list of one. Only real list entries get an index in the error
// path, such as "filter[1]".
std::vector<Filter> ReadFilters(const Json& j, const std::string& where, bool formant) {
  std::vector<Filter> out;
  if (j.is_object()) {
    out.push_back(ReadFilter(j, where, formant));
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      out.push_back(ReadFilter(j[i], where + "[" + std::to_string(i) + "]", formant));
  } else {
    throw RecipeError(where + ": expected an object or a list of them");
  }
  return out;
}

// The defaults apply once the block is present, so an empty {} already gives rate 5 and depth 0.1.
// Callers pass a maxDepth of 1.0, which keeps the factors 1 + depth * sin and the tremolo gain
// from going below zero.
Modulation ReadModulation(const Json& j, const std::string& where, double maxDepth) {
  Node n(j, where);
  Modulation m;
  m.rate = n.Num("rate", 5, 0, 2000);
  m.depth = n.Num("depth", 0.1, 0, maxDepth);
  return m;
}

Layer ReadLayer(const Json& j, const std::string& where, uint32_t seed) {
  Node n(j, where);
  Layer l;
  std::string wave = n.Str("wave", "sine", {"sine", "square", "saw", "triangle", "pulse", "noise", "pink", "brown"});
  static const std::map<std::string, Wave> waves = {
      {"sine", Wave::Sine},   {"square", Wave::Square}, {"saw", Wave::Saw},   {"triangle", Wave::Triangle},
      {"pulse", Wave::Pulse}, {"noise", Wave::Noise},   {"pink", Wave::Pink}, {"brown", Wave::Brown}};
  // The map must hold each name allowed above, or at() would throw something other than a
  // RecipeError.
  l.wave = waves.at(wave);
  l.freq = ReadSweep(n, "freq", "freqEnd", 440, 1);
  l.start = n.Num("start", 0, 0, 600);
  // The lower bound keeps the length above zero, which RenderLayer relies on when it divides by
  // it.
  l.length = n.Num("length", 0.5, 0.001, 600);
  l.gain = n.Num("gain", 1.0, 0, 16);
  l.pan = n.Num("pan", 0, -1, 1);
  l.attack = n.Num("attack", 0.002, 0, 60);
  l.decay = n.Num("decay", 0.1, 0, 60);
  l.sustain = n.Num("sustain", 1.0, 0, 1);
  l.release = n.Num("release", 0.05, 0, 60);
  l.expCurve = n.Str("curve", "exp", {"exp", "lin"}) == "exp";
  l.pulseWidth = n.Num("pulseWidth", 0.5, 0.01, 0.99);
  l.drive = n.Num("drive", 0, 0, 50);
  // The caller's seed differs per layer, so layers that give no seed of their own still get
  // different noise. The sum may wrap, which is harmless for a seed.
  l.seed = static_cast<uint32_t>(n.Num("seed", 0, 0, 1e9)) + seed;
  if (n.Has("filter")) l.filters = ReadFilters(n.Raw("filter"), n.Path("filter"), false);
  if (n.Has("formants")) l.formants = ReadFilters(n.Raw("formants"), n.Path("formants"), true);
  if (n.Has("vibrato")) l.vibrato = ReadModulation(n.Raw("vibrato"), n.Path("vibrato"), 1.0);
  if (n.Has("jitter")) l.jitter = ReadModulation(n.Raw("jitter"), n.Path("jitter"), 1.0);
  if (n.Has("tremolo")) l.tremolo = ReadModulation(n.Raw("tremolo"), n.Path("tremolo"), 1.0);
  // RenderLayer switches FM on when the ratio is above 0, which the 0.01 minimum ensures here.
  // Without indexEnd the index stays constant.
  if (n.Has("fm")) {
    Node fm(n.Raw("fm"), n.Path("fm"));
    l.fmRatio = fm.Num("ratio", 2, 0.01, 32);
    l.fmIndex = fm.Num("index", 1, 0, 100);
    l.fmIndexEnd = fm.Num("indexEnd", l.fmIndex, 0, 100);
  }
  if (n.Has("partials")) {
    const Json& p = n.Raw("partials");
    if (!p.is_array()) n.Fail("partials", "expected a list of [ratio, gain]");
    // The gain may be negative, which flips that partial's phase, but the ratio may not be zero or
    // less. An empty list passes and plays as the plain fundamental.
    for (size_t i = 0; i < p.size(); ++i) {
      if (!p[i].is_array() || p[i].size() != 2 || !p[i][0].is_number() || !p[i][1].is_number() ||
          p[i][0].get<double>() <= 0)
        n.Fail("partials", "entry " + std::to_string(i) + " must be [ratio > 0, gain]");
      l.partials.emplace_back(p[i][0].get<double>(), p[i][1].get<double>());
    }
  }
  if (n.Has("unison")) {
    Node u(n.Raw("unison"), n.Path("unison"));
    // The cast drops the fraction, so 2.7 voices become 2.
    l.unison = static_cast<int>(u.Num("voices", 3, 1, 9));
    l.unisonCents = u.Num("cents", 10, 0, 100);
  }
  if (n.Has("repeat")) {
    Node r(n.Raw("repeat"), n.Path("repeat"));
    l.repeat = static_cast<int>(r.Num("count", 2, 1, 400));
    l.repeatEvery = r.Num("every", 0.1, 0.001, 60);
    l.repeatGain = r.Num("gain", 1.0, 0, 2);
    l.repeatPitch = r.Num("pitch", 1.0, 0.1, 10);
  }
  return l;
}

// "A1", "C#3", "Eb2" -> Hz; false when the token is not a note name.
bool NoteFrequency(const std::string& token, double& hz) {
  // Semitones above C, because octave numbers change at C and not at A.
  static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (token.empty() || token[0] < 'A' || token[0] > 'G') return false;
  int pc = semis[token[0] - 'A'];
  size_t i = 1;
  if (i < token.size() && token[i] == '#')
    pc += 1, ++i;
  else if (i < token.size() && token[i] == 'b')
    pc -= 1, ++i;
  // The octave is required: "A" and "C#" end here and are rejected.
  if (i >= token.size()) return false;
  int octave = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return false;
    octave = octave * 10 + (token[i] - '0');
  }
  // A1 gives 12 * 2 + 9 = 33, which is 36 semitones below A4 (69), so 440 / 8 = 55 Hz. A flat on C
  // makes pc -1, which correctly lands on the B of the octave below.
  int midi = 12 * (octave + 1) + pc;
  hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

// A sequence plays its voice once per note: "A1 - . C2" is A1 for two steps, a rest, then C2.
// "x" / "X" hit at the voice's own pitch (soft / accented); "A2+C3+E3" is a chord.
void ExpandSequence(const Json& j, const std::string& where, uint32_t seed, std::vector<Layer>& out) {
  Node n(j, where);
  double bpm = n.Num("bpm", 90, 20, 400);
  double stepsPerBeat = n.Num("stepsPerBeat", 4, 1, 16);
  double start = n.Num("start", 0, 0, 600);
  int repeat = static_cast<int>(n.Num("repeat", 1, 1, 256));
  // Scales a note's length relative to its steps: below 1 leaves a gap, above 1 overlaps the next
  // note. It has no effect when the voice sets its own length.
  double gate = n.Num("gate", 1.0, 0.05, 4);
  double soft = n.Num("soft", 0.6, 0, 2);
  double transpose = n.Num("transpose", 0, -48, 48);
  std::string pattern;
  if (!n.Has("pattern")) n.Fail("pattern", "missing");
  const Json& p = n.Raw("pattern");
  if (p.is_string()) {
    pattern = p.get<std::string>();
  } else if (p.is_array()) {
    for (const auto& bar : p) {
      if (!bar.is_string()) n.Fail("pattern", "expected a string or a list of strings");
      // The added space keeps the last token of one bar from merging with the first of the next.
      pattern += bar.get<std::string>() + " ";
    }
  } else {
    n.Fail("pattern", "expected a string or a list of strings");
  }
  if (!n.Has("voice")) n.Fail("voice", "missing");
  Layer voice = ReadLayer(n.Raw("voice"), n.Path("voice"), seed);
  // Asked of the JSON directly, because the Layer cannot tell a given length from the default 0.5.
  bool fixedLength = j.at("voice").contains("length");
  // Seconds per step: 90 bpm with 4 steps per beat gives 60 / 90 / 4, about 0.167 s.
  double step = 60.0 / bpm / stepsPerBeat;

  std::vector<std::string> tokens;
  std::istringstream in(pattern);
  for (std::string t; in >> t;) {
    if (t == "|") continue;  // bar lines are for the reader
    tokens.push_back(t);
  }
  double transposeRatio = std::pow(2.0, transpose / 12.0);
  // Keeps the voice's slide as an interval: a voice going from 440 to 220 Hz makes a 110 Hz note
  // fall to 55 Hz.
  double sweepRatio = voice.freq.from > 0 ? voice.freq.to / voice.freq.from : 1.0;
  uint32_t noteIndex = 0;
  for (int r = 0; r < repeat; ++r) {
    double base = start + r * step * tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i) {
      const std::string& t = tokens[i];
      // A "-" after a note was already counted in that note's held steps. One that follows a rest
      // or opens the pattern has nothing to hold and stays silent.
      if (t == "." || t == "-") continue;
      // Holding stops at the end of the pattern, so a "-" opening the next repeat does not extend
      // this note.
      size_t held = 1;
      while (i + held < tokens.size() && tokens[i + held] == "-") ++held;
      std::vector<double> freqs;
      double gain = 1.0;
      // A hit keeps the voice's own pitch, so transpose does not touch it; only note names are
      // transposed.
      if (t == "x" || t == "X") {
        freqs.push_back(voice.freq.from);
        gain = t == "x" ? soft : 1.0;
      } else {
        std::istringstream parts(t);
        for (std::string name; std::getline(parts, name, '+');) {
          double hz = 0;
          if (!NoteFrequency(name, hz)) n.Fail("pattern", "\"" + t + "\" is not a note, x, X, . or -");
          freqs.push_back(hz * transposeRatio);
        }
      }
      for (double hz : freqs) {
        Layer l = voice;
        // The voice's own start shifts each note, for instance to place it slightly behind the
        // beat.
        l.start = base + i * step + voice.start;
        if (!fixedLength) l.length = held * step * gate;
        l.freq.from = hz;
        l.freq.to = hz * sweepRatio;
        l.gain = voice.gain * gain;
        // The index runs on through chords and repeats, so no two notes of the sequence share a
        // noise pattern by position alone.
        l.seed = voice.seed + 7919u * ++noteIndex;
        out.push_back(std::move(l));
      }
    }
  }
}

}  // namespace

// Turns recipe text into a Recipe or throws a RecipeError that begins with source. Unknown
// top-level fields surface last, when n is destroyed on return, so a bad value elsewhere is
// reported first.
Recipe ParseRecipe(const std::string& text, const std::string& source) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw RecipeError(source + ": invalid JSON: " + e.what());
  }
  Recipe r;
  r.source = source;
  Node n(root, source);
  // The text is discarded; reading it marks the key as used, so recipes may carry a comment.
  n.Str("comment", "", {});
  r.rate = static_cast<int>(n.Num("rate", 22050, 8000, 96000));
  r.channels = static_cast<int>(n.Num("channels", 1, 1, 2));
  r.length = n.Num("length", 1.0, 0.01, 120);
  r.loop = n.Bool("loop", false);
  // A peak of 0 turns levelling off in Render, which then only lowers sound above 0.99.
  r.peak = n.Num("peak", 0.89, 0, 0.99);
  uint32_t seed = static_cast<uint32_t>(n.Num("seed", 1, 0, 1e9));
  if (n.Has("layers")) {
    const Json& layers = n.Raw("layers");
    if (!layers.is_array()) n.Fail("layers", "expected a list");
    for (size_t i = 0; i < layers.size(); ++i)
      r.layers.push_back(ReadLayer(layers[i], n.Path("layers") + "[" + std::to_string(i) + "]",
                                   seed * 1000003u + static_cast<uint32_t>(i) * 101u));
  }
  if (n.Has("sequences")) {
    const Json& seqs = n.Raw("sequences");
    if (!seqs.is_array()) n.Fail("sequences", "expected a list");
    for (size_t i = 0; i < seqs.size(); ++i)
      ExpandSequence(seqs[i], n.Path("sequences") + "[" + std::to_string(i) + "]",
                     seed * 7727u + static_cast<uint32_t>(i) * 131u, r.layers);
  }
  // Also catches sequences whose patterns hold nothing but rests.
  if (r.layers.empty()) n.Fail("a recipe needs at least one layer or sequence");
  // Only one master filter is possible: a list fails here, unlike a layer's "filter".
  if (n.Has("filter")) r.masterFilter = ReadFilter(n.Raw("filter"), n.Path("filter"), false);
  r.masterDrive = n.Num("drive", 0, 0, 50);
  if (n.Has("echo")) {
    Node e(n.Raw("echo"), n.Path("echo"));
    r.echo.delay = e.Num("delay", 0.2, 0.001, 5);
    // Staying below 1 makes each echo weaker than the last, so the tail dies out.
    r.echo.feedback = e.Num("feedback", 0.3, 0, 0.95);
    r.echo.mix = e.Num("mix", 0.3, 0, 1);
  }
  if (n.Has("reverb")) {
    Node v(n.Raw("reverb"), n.Path("reverb"));
    r.reverb.mix = v.Num("mix", 0.2, 0, 1);
    r.reverb.room = v.Num("room", 0.6, 0, 0.98);
    r.reverb.damp = v.Num("damp", 0.4, 0, 1);
  }
  return r;
}

}  // namespace sfx
