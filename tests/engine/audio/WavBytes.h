/*
 * Builds complete WAV images in memory from a WavSpec and can write them to disk. MakeWav first
 * encodes the samples into their own buffer, then lays down the RIFF header, a LIST chunk, the fmt
 * chunk and the data chunk, and last patches the total size into the header. The Put helpers
 * append to the end of the buffer in little-endian order, so the order of the calls is the layout
 * of the file.
 */
#pragma once
// Builds WAV files byte by byte, so each test shows exactly what the decoder is given.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audio_test {

// A frame is one sample on each channel, so the defaults give one second of mono 16-bit sound:
// 22050 frames, 44100 data bytes.
struct WavSpec {
  uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  uint32_t frames = 22050;
  bool extensibleFloat = false;
};

// Low byte first, as RIFF demands: 0x1234 becomes 34 12.
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Exactly four characters are read, so a literal needs at least three plus its terminator.
inline void PutTag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

/// Every sample is `value` (in [-1, 1]) on every channel.
inline std::vector<uint8_t> MakeWav(const WavSpec& s, float value = 0.5f) {
  std::vector<uint8_t> data;
  for (uint32_t f = 0; f < s.frames; ++f) {
    for (int c = 0; c < s.channels; ++c) {
      bool isFloat = s.format == 3 || s.extensibleFloat;
      if (isFloat && s.bits == 32) {
        uint32_t u;
        // Copies the bit pattern without converting the value: 0.5 is 0x3F000000 and is stored as
        // 00 00 00 3F.
        std::memcpy(&u, &value, 4);
        Put32(data, u);
      } else if (s.bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128, so 0.5 becomes 64 + 128 = 192 and -1
        // becomes 1.
        data.push_back(static_cast<uint8_t>(std::lround(value * 127.0f) + 128));
      } else if (s.bits == 16) {
        Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767.0f))));
      } else if (s.bits == 24) {
        int32_t v = static_cast<int32_t>(std::lround(value * 8388607.0f));
        // Keeps the low three bytes of the two's complement value; 0.5 rounds to 0x400000 and is
        // stored as 00 00 40.
        for (int i = 0; i < 3; ++i) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
      } else {
        // The constant is a double because a float would round it up to 2147483648, which does not
        // fit int32_t when value is 1.
        Put32(data, static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 2147483647.0))));
      }
    }
  }
  std::vector<uint8_t> b;
  bool ext = s.format == 0xFFFE;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  PutTag(b, "LIST");  // an unrelated chunk before fmt, as editors write
  Put32(b, 3);
  PutTag(b, "abc");  // odd size plus its pad byte (the tag's terminating zero)
  PutTag(b, "fmt ");
  Put32(b, ext ? 40 : 16);
  Put16(b, s.format);
  Put16(b, s.channels);
  Put32(b, s.rate);
  Put32(b, s.rate * s.channels * (s.bits / 8));
  Put16(b, static_cast<uint16_t>(s.channels * (s.bits / 8)));
  Put16(b, s.bits);
  if (ext) {
    // The extension is 22 bytes: 2 for the valid bits, 4 for the channel mask, 16 for the GUID.
    // With the 16 basic bytes and this size field that makes the 40 declared above.
    Put16(b, 22);
    Put16(b, s.bits);
    Put32(b, 0);
    Put16(b, s.extensibleFloat ? 3 : 1);  // sub-format GUID starts with the format code
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(data.size()));
  for (uint8_t v : data) b.push_back(v);
  // The RIFF size leaves out its own tag and size field, 8 bytes. The default spec gives 44156
  // bytes in all, so 44148 is stored.
  uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  return b;
}

// Creates the parent folders and replaces an existing file. Binary mode keeps newline bytes in the
// samples from being translated.
inline void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace audio_test
