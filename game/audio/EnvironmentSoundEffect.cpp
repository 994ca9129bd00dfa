#include "game/audio/EnvironmentSoundEffect.h"

#include <algorithm>
#include <cmath>

namespace game {

std::mt19937& EnvironmentSoundEffect::Random() {
  if (!seeded_) {
    random_.seed(randomSeed != 0 ? randomSeed : std::random_device{}());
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
  return std::uniform_real_distribution<float>(lo, hi)(Random());
}

void EnvironmentSoundEffect::PlayRandomClip() {
  AudioSource* source = audioSources.get();
  if (!source || effectSoundClipList.empty()) return;
  std::uniform_int_distribution<size_t> pick(0, effectSoundClipList.size() - 1);
  const Asset<AudioClip>& clip = effectSoundClipList[pick(Random())];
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
