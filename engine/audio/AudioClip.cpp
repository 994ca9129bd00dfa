/*
 * Turns sound files and samples made in code into AudioClip objects. The registered loader reads a
 * file whole and picks a path by extension: DecodeWav converts the samples to 16-bit mono or
 * stereo, while ProbeOgg takes only channel count, rate and length from the Ogg pages and leaves
 * the sample data empty. Create and DecodeWav check channels and rate before they hand over to
 * SetPcm, which divides by both without checks of its own. Bad input ends in a ResourceError, so a
 * caller gets either a complete clip or an exception.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Atomic, so clips constructed on different threads still get different ids. Counting starts at 1,
// which leaves 0 free to mean no clip.
std::atomic<uint64_t> g_nextClipId{1};

// WAV and Ogg numbers are little-endian, so both readers assemble them byte by byte and give the
// same result on any host. U32 widens each byte before shifting, because a top byte of 0x80 or
// more would otherwise be shifted into the sign bit of an int.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void Fail(const std::string& what, const std::string& why) { throw ResourceError(what + ": " + why); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// One sample of any supported encoding as a float in [-1, 1].
float ReadSample(const uint8_t* p, uint16_t format, int bits) {
  if (format == kFormatFloat) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      // NaN and infinity become silence here, because clamp in ToPcm16 lets NaN through and lround
      // has no defined result for it.
      return std::isfinite(f) ? f : 0.0f;
    }
    double d;
    std::memcpy(&d, p, 8);
    return std::isfinite(d) ? static_cast<float>(d) : 0.0f;
  }
  switch (bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
    // about 0.992. The wider PCM sizes are signed.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of a 32-bit word, and the shift back down by 8 copies the
      // sign. Bytes 00 00 80 make 0x80000000, which becomes -8388608 and so -1.0.
      int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
      return v / 8388608.0f;
    }
    default: return static_cast<int32_t>(U32(p)) / 2147483648.0f;
  }
}

// Scaling by 32767 keeps both ends inside int16_t: 1.0 gives 32767 and -1.0 gives -32767. Float
// files may hold values beyond 1, hence the clamp. A 16-bit source also takes this route, so its
// -32768 comes out as -32767.
int16_t ToPcm16(float v) {
  v = std::clamp(v, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(v * 32767.0f));
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ResourceError("cannot open the file");
  // An empty file gives an empty vector, which both decoders reject by their size checks.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

AudioClip::AudioClip() : id_(g_nextClipId.fetch_add(1)) {}

// Needs channels and frequency above zero. Whole frames are counted first: 5 stereo samples make 2
// frames, and the fifth sample is dropped.
void AudioClip::SetPcm(int channels, int frequency, std::vector<int16_t> samples) {
  channels_ = channels;
  frequency_ = frequency;
  frames_ = static_cast<int64_t>(samples.size()) / channels;
  samples.resize(static_cast<size_t>(frames_ * channels));  // drop a partial last frame
  data_ = std::move(samples);
  length_ = static_cast<float>(static_cast<double>(frames_) / frequency);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples) {
  if (channels != 1 && channels != 2) Fail(name, "a clip has 1 or 2 channels, not " + std::to_string(channels));
  if (frequency < 1000 || frequency > 384000)
    Fail(name, "sample rate " + std::to_string(frequency) + " Hz is out of range");
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->SetPcm(channels, frequency, std::move(samples));
  return clip;
}

// Walks the RIFF chunks until it meets the data chunk, checks the format, then converts frame by
// frame. The fmt chunk has to come before data, because the walk ends there. A data chunk without
// a whole frame gives a clip of zero frames, not an error.
std::shared_ptr<AudioClip> AudioClip::DecodeWav(const std::vector<uint8_t>& bytes, const std::string& what) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    Fail(what, "not a WAV file (no RIFF/WAVE header)");
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // The condition guarantees a full 8-byte chunk header, so the subtraction for the available
  // bytes cannot wrap below zero.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    size_t size = U32(chunk + 4);
    size_t body = pos + 8;
    size_t available = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) Fail(what, "the fmt chunk is truncated");
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = U32(chunk + 12);
      blockAlign = U16(chunk + 20);
      bits = U16(chunk + 22);
      if (format == kFormatExtensible) {
        if (size < 40) Fail(what, "the extensible fmt chunk is truncated");
        format = U16(chunk + 8 + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (size > available) {
        // Writers that were cut off leave a size larger than the file; keep what arrived.
        Log::Write(LogLevel::Warning,
                   what + ": the data chunk is cut short; using the " + std::to_string(available) + " bytes present");
        size = available;
      }
      data = bytes.data() + body;
      dataSize = size;
      break;
    }
    if (size > available) break;
    // With a plain 16-byte fmt chunk at 12, the body starts at 20 and the next chunk at 36. A
    // chunk of 5 bytes advances by 6 after its header.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) Fail(what, "no fmt chunk");
  if (!data) Fail(what, "no data chunk");
  if (format != kFormatPcm && format != kFormatFloat)
    Fail(what, "unsupported encoding " + std::to_string(format) + " (PCM or float only)");
  // ReadSample takes any unlisted PCM size as 32 bits and any other float size as 64, so sizes
  // must be limited here before it runs.
  bool bitsOk =
      format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : (bits == 32 || bits == 64);
  if (!bitsOk) Fail(what, "unsupported sample size of " + std::to_string(bits) + " bits");
  if (channels < 1 || channels > 8) Fail(what, std::to_string(channels) + " channels (1 to 8 supported)");
  if (rate < 1000 || rate > 384000) Fail(what, "sample rate " + std::to_string(rate) + " Hz is out of range");
  size_t bytesPerSample = bits / 8u;
  // Also guarantees that blockAlign is not zero before the division below, and that each sample
  // read stays within its frame.
  if (blockAlign != bytesPerSample * channels) Fail(what, "block align does not match the channels and sample size");

  size_t frames = dataSize / blockAlign;
  int outChannels = channels == 1 ? 1 : 2;
  std::vector<int16_t> pcm(frames * outChannels);
  for (size_t f = 0; f < frames; ++f) {
    const uint8_t* frame = data + f * blockAlign;
    if (channels <= 2) {
      for (int c = 0; c < channels; ++c)
        pcm[f * outChannels + c] = ToPcm16(ReadSample(frame + c * bytesPerSample, format, bits));
    } else {
      // More than stereo: even channels to the left, odd to the right.
      float sum[2] = {0, 0};
      // Three or more channels reach this branch, so neither count is zero. Averaging keeps the
      // level in range: with 6 channels, 0, 2 and 4 are summed and divided by 3 for the left.
      int count[2] = {0, 0};
      for (int c = 0; c < channels; ++c) {
        sum[c & 1] += ReadSample(frame + c * bytesPerSample, format, bits);
        ++count[c & 1];
      }
      pcm[f * 2] = ToPcm16(sum[0] / count[0]);
      pcm[f * 2 + 1] = ToPcm16(sum[1] / count[1]);
    }
  }
  auto clip = std::make_shared<AudioClip>();
  clip->SetPcm(outChannels, static_cast<int>(rate), std::move(pcm));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::ProbeOgg(const std::vector<uint8_t>& bytes, const std::string& what) {
  if (bytes.size() < 58 || std::memcmp(bytes.data(), "OggS", 4) != 0) Fail(what, "not an Ogg file");
  // The first page carries the Vorbis identification header.
  size_t segments = bytes[26];
  // A page header is 27 bytes, followed by a table of one byte per segment. The first packet
  // starts after that table.
  size_t packet = 27 + segments;
  if (packet + 16 > bytes.size() || bytes[packet] != 1 || std::memcmp(bytes.data() + packet + 1, "vorbis", 6) != 0)
    Fail(what, "not an Ogg Vorbis stream");
  int channels = bytes[packet + 11];
  uint32_t rate = U32(bytes.data() + packet + 12);
  if (channels < 1 || rate < 1000 || rate > 384000) Fail(what, "bad Vorbis header");
  // The last page's granule position is the stream's length in frames.
  int64_t granule = -1;
  // Searches backward for the last page. The first index tried is size - 27, the last place a
  // whole page header fits, so the 8 position bytes at offset 6 are always inside the buffer.
  for (size_t i = bytes.size() - 27 + 1; i-- > 0;) {
    if (std::memcmp(bytes.data() + i, "OggS", 4) != 0) continue;
    uint64_t g = 0;
    for (int b = 7; b >= 0; --b) g = (g << 8) | bytes[i + 6 + b];
    // All bits set means that no packet ends on this page, so it has no position and the search
    // goes on to an earlier one.
    if (g != ~0ull) {
      granule = static_cast<int64_t>(g);
      break;
    }
  }
  if (granule < 0) Fail(what, "no page with a position; the file looks truncated");
  auto clip = std::make_shared<AudioClip>();
  clip->channels_ = channels == 1 ? 1 : 2;
  clip->frequency_ = static_cast<int>(rate);
  clip->frames_ = granule;
  clip->length_ = static_cast<float>(static_cast<double>(granule) / rate);
  return clip;
}

void RegisterAudioResources() {
  // The static initialiser runs once per process, so later calls do not register the type again.
  static bool done = [] {
    ResourceStore::RegisterType<AudioClip>({".wav", ".ogg"}, [](const std::filesystem::path& file) {
      std::vector<uint8_t> bytes = ReadBytes(file);
      std::string ext = file.extension().string();
      // Taking unsigned char matters: std::tolower is undefined for negative char values.
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      std::shared_ptr<Resource> clip;
      if (ext == ".ogg")
        clip = AudioClip::ProbeOgg(bytes, file.filename().string());
      else
        clip = AudioClip::DecodeWav(bytes, file.filename().string());
      return clip;
    });
    return true;
  }();
  (void)done;
}

}  // namespace engine
