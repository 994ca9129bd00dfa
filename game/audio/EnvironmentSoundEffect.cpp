#include "game/audio/EnvironmentSoundEffect.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Random& EnvironmentSoundEffect::Random() {
  if (!seeded_) {
    // Read when first drawn, after the data set the field.
    random_ = randomSeed != 0 ? engine::Random(randomSeed) : engine::Random::ForObject("EnvironmentSoundEffect", *this);
    seeded_ = true;
  }
  return random_;
}

float EnvironmentSoundEffect::NextWait() {
  // Values set from code are not checked like data is; a bad range still gives a usable wait.
  float lo = std::isfinite(minTime) ? std::max(minTime, 0.0f) : 5.0f;
  float hi = std::isfinite(maxTime) ? std::max(maxTime, 0.0f) : 15.0f;
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) return lo;
  return Random().Range(lo, hi);
}

void EnvironmentSoundEffect::PlayRandomClip() {
  AudioSource* source = audioSources.get();
  if (!source || effectSoundClipList.empty()) return;
  const Asset<AudioClip>& clip = effectSoundClipList[Random().Index(static_cast<uint32_t>(effectSoundClipList.size()))];
  if (clip) source->PlayOneShot(clip.ptr);
}

Routine EnvironmentSoundEffect::Schedule() {
  for (;;) {
    co_await WaitForSeconds(NextWait());
    PlayRandomClip();
  }
}

void EnvironmentSoundEffect::PlayEffect() {
  if (schedule_) StopCoroutine(schedule_);
  schedule_ = StartCoroutine(Schedule());
}

void EnvironmentSoundEffect::Start() {
  audioSources = GetComponent<AudioSource>();
  started_ = true;
  PlayEffect();
}

void EnvironmentSoundEffect::OnEnable() {
  // Deactivation stops routines; an ambient object switched back on picks its schedule up again.
  if (started_) PlayEffect();
}

void EnvironmentSoundEffect::Serialize(Archive& ar) {
  ar.Field("effectSoundClipList", effectSoundClipList);
  ar.Field("minTime", minTime);
  ar.Field("maxTime", maxTime);
  ar.Field("randomSeed", randomSeed);
  if (!ar.IsReading()) return;
  if (!(std::isfinite(minTime) && minTime >= 0.0f))
    throw SerializeError(ar.where() + ".minTime: must be a number of seconds >= 0");
  if (!(std::isfinite(maxTime) && maxTime >= minTime))
    throw SerializeError(ar.where() + ".maxTime: must be a number of seconds >= minTime");
}

}  // namespace game
