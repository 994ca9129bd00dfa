/*
 * Plays nothing but keeps the timing of a real device: Start works out how long a clip would
 * sound, Advance moves the clocks, and IsPlaying compares the two. Without calls to Advance no
 * sound ends by itself.
 */
#include <algorithm>

#include "engine/audio/AudioBackend.h"

namespace engine {

SilentBackend::SilentBackend(int voices) : voices_(static_cast<size_t>(std::max(voices, 0))) {}

bool SilentBackend::Start(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceStart& start) {
  if (!Valid(voice) || !clip || clip->samples() <= 0) return false;
  Voice& v = voices_[voice];
  v = Voice{};
  v.active = true;
  v.loop = start.loop;
  // 44100 samples at 22050 Hz and pitch 2 last 1 second. The cast to double comes first, so the
  // division keeps its fraction.
  v.length = static_cast<double>(clip->samples()) / clip->frequency() / std::clamp(start.pitch, 0.1f, 3.0f);
  v.volume = start.volume;
  return true;
}

void SilentBackend::Stop(int voice) {
  if (Valid(voice)) voices_[voice].active = false;
}

void SilentBackend::SetVolume(int voice, float volume) {
  if (Valid(voice)) voices_[voice].volume = volume;
}

void SilentBackend::SetPaused(int voice, bool paused) {
  if (Valid(voice)) voices_[voice].paused = paused;
}

bool SilentBackend::IsPlaying(int voice) const {
  if (!Valid(voice)) return false;
  const Voice& v = voices_[voice];
  return v.active && (v.loop || v.elapsed < v.length);
}

void SilentBackend::Advance(double seconds) {
  if (allPaused_) return;
  for (Voice& v : voices_)
    if (v.active && !v.paused) v.elapsed += seconds;
}

float SilentBackend::VolumeOf(int voice) const { return IsPlaying(voice) ? voices_[voice].volume : 0.0f; }

}  // namespace engine
