/*
 * Sets an audio source's volume from the archive's music or sound switch, once on activation and
 * again at each volume event. OnEnable and OnDisable must name the same event, object and method,
 * or the listener would stay registered. Follow adds the component to an object that is already
 * built and takes the source's present volume as the target.
 */
#include "game/audio/AudioVolumeRunTimeManager.h"

#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/persistence/ArchiveData.h"

namespace game {
namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void AudioVolumeRunTimeManager::OnEnable() {
  selfAudioSources = GetComponent<AudioSource>();
  // Applied at once, because the switch may have changed while this component was not listening.
  OnVolumeChanged();
  Bus().AddEventListener(EventStringEnum::OnVolumeChanged, this, &AudioVolumeRunTimeManager::OnVolumeChanged);
}

void AudioVolumeRunTimeManager::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnVolumeChanged, this, &AudioVolumeRunTimeManager::OnVolumeChanged);
}

void AudioVolumeRunTimeManager::OnVolumeChanged() {
  // A source added after this component (template order) is picked up on the next change.
  if (!selfAudioSources) selfAudioSources = GetComponent<AudioSource>();
  AudioSource* source = selfAudioSources.get();
  if (!source) return;
  const ArchiveData& archive = ArchiveData::Instance();
  bool on = isMusic ? archive.GetMusicIsOn() : archive.GetSoundIsOn();
  source->volume = on ? targetVolume : 0.0f;
}

AudioVolumeRunTimeManager* AudioVolumeRunTimeManager::Follow(GameObject& go, bool isMusic) {
  // An existing follower is returned unchanged; `isMusic` is not applied to it.
  if (auto* already = go.GetComponent<AudioVolumeRunTimeManager>()) return already;
  auto* source = go.GetComponent<AudioSource>();
  if (!source) return nullptr;
  // Read before the component is added, since its OnEnable writes the source's volume from default
  // fields.
  const float volume = source->volume;
  auto* follower = go.AddComponent<AudioVolumeRunTimeManager>();
  follower->isMusic = isMusic;
  follower->targetVolume = volume;
  // Applied again now that both fields are set: a source found at 0.6 ends at 0.6 with its switch
  // on and at 0 with it off.
  follower->OnVolumeChanged();
  return follower;
}

void AudioVolumeRunTimeManager::Serialize(Archive& ar) {
  ar.Field("isMusic", isMusic);
  ar.Field("targetVolume", targetVolume);
  ar.Field("isAIPlayerGunScript", isAIPlayerGunScript);
  ar.Field("bulletSoundVolumeEnter", bulletSoundVolumeEnter);
  ar.Field("reloadVolumeEnter", reloadVolumeEnter);
  if (ar.IsReading() && !(targetVolume >= 0.0f && targetVolume <= 1.0f))
    throw SerializeError(ar.where() + ".targetVolume: must be between 0 and 1");
}

}  // namespace game
