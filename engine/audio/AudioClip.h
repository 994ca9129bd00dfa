#pragma once
// A sound as the game addresses it: a resource by path ("Music/Alert"), with its length known
// without a sound device. WAV files are decoded here (PCM 8/16/24/32-bit, float, any channel count
// folded to stereo); OGG files keep only their length and file, and the mixer decodes them when
// it opens.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace engine {

class AudioClip : public Resource {
 public:
  /// A clip from samples made in code. `samples` is interleaved 16-bit PCM of `channels` (1 or 2)
  /// at `frequency` Hz; throws ResourceError on a bad format.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<int16_t> samples);
  /// Decodes a RIFF/WAVE file's bytes; throws ResourceError naming `what` and the fault.
  static std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, const std::string& what);
  /// Reads an Ogg Vorbis file's length from its headers (no decoding); throws ResourceError.
  static std::shared_ptr<AudioClip> ProbeOgg(const std::vector<uint8_t>& bytes, const std::string& what);

  float length() const { return length_; }      ///< [s]
  int frequency() const { return frequency_; }  ///< sample rate [Hz]
  int channels() const { return channels_; }    ///< 1 or 2
  int64_t samples() const { return frames_; }   ///< frames (samples per channel)
  /// Interleaved 16-bit PCM; empty for a clip the mixer decodes from its file (OGG).
  const std::vector<int16_t>& data() const { return data_; }
  bool hasData() const { return !data_.empty(); }
  /// Unique per clip made in this process; the mixer keys its decoded copies on it.
  uint64_t id() const { return id_; }

  AudioClip();

 private:
  void SetPcm(int channels, int frequency, std::vector<int16_t> samples);

  float length_ = 0.0f;
  int frequency_ = 44100;
  int channels_ = 1;
  int64_t frames_ = 0;
  std::vector<int16_t> data_;
  uint64_t id_;
};

/// Registers AudioClip as a resource type (.wav, .ogg); safe to call more than once.
void RegisterAudioResources();

}  // namespace engine
