/*
 * Plays effects and music by looking clips up by name in one shared index and handing them to two
 * audio sources. Awake publishes the instance, builds the index, finds the sources and applies the
 * stored settings last, because volumes can only be written once the sources are known. An effect
 * passes a volume check, the lookup and a repeat filter that Update expires; music goes through
 * the same lookup and is set as its source's clip. The settings act on volume and the mute calls
 * on the mute flag, so either can silence a source without undoing the other.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/audio/AudioVolumeRunTimeManager.h"
#include "game/audio/EnvironmentSoundEffect.h"
#include "game/core/GameUtility.h"
#include "game/core/ResourceManager.h"
#include "game/persistence/ArchiveData.h"

namespace game {

AudioManager* AudioManager::instance = nullptr;

// The switch has no default: a value outside the enumeration drops out of it to the empty name,
// for which the lookup finds no clip and ClipOrWarn has its own message.
std::string_view ClipName(SoundType type) {
  switch (type) {
    case SoundType::Sound_Button: return "Sound_Button";
    case SoundType::Sound_HeadShoot: return "Sound_HeadShoot";
    case SoundType::Let_Us_Go: return "Let_Us_Go";
    case SoundType::WinSound: return "WinSound";
    case SoundType::LoseSound: return "LoseSound";
    case SoundType::Alert: return "Alert";
    case SoundType::BombTeXiao: return "BombTeXiao";
    case SoundType::XinTiao: return "XinTiao";
    case SoundType::ButtonTip: return "ButtonTip";
    case SoundType::StarSound: return "StarSound";
    case SoundType::Explosion_One_Shot: return "Explosion_One_Shot";
    case SoundType::Sound_GetCoin: return "Sound_GetCoin";
    case SoundType::Sound_FireInTheHole: return "Sound_FireInTheHole";
  }
  return "";
}

std::string_view ClipName(MusicType type) {
  switch (type) {
    case MusicType::Music_MainInterface: return "Music_MainInterface";
  }
  return "";
}

void AudioManager::Awake() {
  instance = this;
  LoadClips();
  FindSources();
  SetMusicAndSoundVolume();
}

void AudioManager::OnDestroy() {
  // Another manager may have published itself since; only the one still registered clears the
  // pointer.
  if (instance == this) instance = nullptr;
}

void AudioManager::LoadClips() {
  // The flag means "still to load" and is cleared at the end, so a second call keeps the index as
  // it is.
  if (!isLoad) return;
  engine::RegisterAudioResources();
  clipList = ResourceManager::Instance().GetAllAudioClip<AudioClip>();
  for (const auto& clip : clipList) {
    if (!clip) continue;
    // The folder lists in path order, so a clip in a subfolder never shadows one at the top.
    auto [it, added] = allAudioClip.emplace(clip->name, clip);
    // emplace leaves an existing entry alone, so the first clip of a name wins and `it` points to
    // that one for the warning.
    if (!added)
      Debug::LogWarning("AudioManager: two clips named \"" + clip->name + "\" under " + ResourceManager::kMusicFolder +
                        "; using " + it->second->path);
  }
  isLoad = false;
}

void AudioManager::FindSources() {
  // Fields set in the scene win; otherwise the sources are the named children.
  auto find = [this](Ref<AudioSource>& source, const char* childName) {
    if (source) return;
    source = GameUtility::FindDeepChild<AudioSource>(transform(), childName);
    if (!source)
      Debug::LogError(std::string("AudioManager on \"") + gameObject()->name + "\": no child \"" + childName +
                      "\" with an AudioSource");
  };
  find(musicAudioSource, kMusicSourceName);
  find(soundAudioSource, kSoundSourceName);
}

void AudioManager::Update() {
  currentACTime += Time::unscaledDeltaTime();
  // The window is not restarted by a played effect. A click 0.4 s into it blocks the same click
  // for only about another 0.1 s.
  if (currentACTime >= kRepeatWindow) {
    currentACTime = 0.0f;
    currnetAC.reset();
  }
}

// ---- Effects ---------------------------------------------------------------------------------

bool AudioManager::SoundOff() const {
  AudioSource* source = soundAudioSource.get();
  // The negated comparison also counts a NaN volume as off. A missing source is off too, so
  // callers may use soundAudioSource after this check without testing it again.
  return !source || !(source->volume > 0.0f);
}

std::shared_ptr<AudioClip> AudioManager::ClipOrWarn(std::string_view clipName) {
  if (auto clip = GetSoundAudioClip(clipName)) return clip;
  // Missing names are remembered so that an effect requested again and again logs a single line.
  if (std::find(warnedMissing_.begin(), warnedMissing_.end(), clipName) == warnedMissing_.end()) {
    warnedMissing_.emplace_back(clipName);
    if (clipName.empty())
      Debug::LogWarning("AudioManager: a sound or music value outside its enumeration has no clip");
    else
      Debug::LogWarning("AudioManager: no clip named \"" + std::string(clipName) + "\" under " +
                        ResourceManager::kMusicFolder);
  }
  return nullptr;
}

void AudioManager::PlayEffect(SoundType type) { PlayEffect(ClipName(type)); }

void AudioManager::PlayEffect(std::string_view clipName) {
  if (SoundOff()) return;
  std::shared_ptr<AudioClip> clip = ClipOrWarn(clipName);
  if (!clip) return;
  // Only the last clip is compared: A, A within one window plays once, but A, B, A plays all
  // three.
  if (currnetAC && currnetAC->name == clip->name) return;
  soundAudioSource->PlayOneShot(clip);
  currnetAC = clip;
}

// Neither reads nor sets currnetAC, so a PlayEffect of the same clip right afterwards is not
// suppressed by this one.
void AudioManager::PlayEffectAgain(SoundType type) {
  if (SoundOff()) return;
  if (std::shared_ptr<AudioClip> clip = ClipOrWarn(ClipName(type))) soundAudioSource->PlayOneShot(clip);
}

void AudioManager::CloseEffectXinTiao() {
  if (AudioSource* sound = soundAudioSource.get()) sound->Stop();
  // Forgetting the last clip lets the same effect start again at once instead of waiting for the
  // window to end.
  currnetAC.reset();
}

// ---- Music -----------------------------------------------------------------------------------

void AudioManager::PlayBackGroundMusic(MusicType type, bool loop) {
  AudioSource* music = musicAudioSource.get();
  if (!music) return;
  std::shared_ptr<AudioClip> clip = GetMusinAudioClip(type);
  if (!clip) {
    // Called only for its warning; the lookup has already failed.
    ClipOrWarn(ClipName(type));
    return;
  }
  // A clip that is already running goes on from where it is, and its mute and loop flags stay as
  // they are.
  if (music->clip.ptr == clip && music->isPlaying()) return;
  music->mute = false;
  music->SetClip(clip);
  music->loop = loop;  // the engine reads the loop flag when the clip starts
  music->Play();
}

void AudioManager::StopPlayGameingMusic() {
  AudioSource* music = musicAudioSource.get();
  if (!music) return;
  music->mute = true;
  music->Stop();
  music->loop = false;
}

void AudioManager::JustMuteGamingMusic(bool isMute) {
  if (AudioSource* music = musicAudioSource.get()) music->mute = isMute;
}

void AudioManager::PauseBackgroundMusic() {
  if (AudioSource* music = musicAudioSource.get()) music->Pause();
}

// ---- Settings --------------------------------------------------------------------------------

void AudioManager::ApplySoundSetting() {
  // SoundOff tests the source's volume, not this flag, so a changed setting reaches the effects
  // only when the volume is written here.
  isSoundVolumeOn_ = ArchiveData::Instance().GetSoundIsOn();
  if (AudioSource* sound = soundAudioSource.get()) sound->volume = isSoundVolumeOn_ ? 1.0f : 0.0f;
}

void AudioManager::ApplyMusicSetting() {
  isMusicVolumeOn_ = ArchiveData::Instance().GetMusicIsOn();
  if (AudioSource* music = musicAudioSource.get()) music->volume = isMusicVolumeOn_ ? 1.0f : 0.0f;
}

void AudioManager::isSoundVolumeOn(bool) { ApplySoundSetting(); }
void AudioManager::isMusicVolumeOn(bool) { ApplyMusicSetting(); }

void AudioManager::SetMusicAndSoundVolume() {
  ApplyMusicSetting();
  ApplySoundSetting();
}

float AudioManager::GetSourcesVolume() {
  // Refreshes the cached flag only; the source keeps its volume until ApplySoundSetting runs.
  isSoundVolumeOn_ = ArchiveData::Instance().GetSoundIsOn();
  return isSoundVolumeOn_ ? 1.0f : 0.0f;
}

void AudioManager::ReduceVolume() {
  AudioSource* music = musicAudioSource.get();
  // Skipped while music is off, since a level such as 0.1 would make it audible again. The clamp
  // covers values set from code, which Serialize does not check. ApplyMusicSetting brings back
  // full volume.
  if (music && isMusicVolumeOn_) music->volume = std::clamp(targetMusicVolume, 0.0f, 1.0f);
}

void AudioManager::RefusedVolume() {
  isMusicMute = isSoundMute = true;
  if (AudioSource* music = musicAudioSource.get()) music->mute = true;
  if (AudioSource* sound = soundAudioSource.get()) sound->mute = true;
}

void AudioManager::ResumeVolume() {
  isMusicMute = isSoundMute = false;
  // Also lifts a mute set by JustMuteGamingMusic or StopPlayGameingMusic. A source whose setting
  // is off stays silent, because its volume is still 0.
  if (AudioSource* music = musicAudioSource.get()) music->mute = false;
  if (AudioSource* sound = soundAudioSource.get()) sound->mute = false;
}

// ---- Clips -----------------------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioManager::GetSoundAudioClip(std::string_view clipName) const {
  if (clipName.empty()) return nullptr;
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto it = allAudioClip.find(clipName);
  return it == allAudioClip.end() ? nullptr : it->second;
}

std::shared_ptr<AudioClip> AudioManager::GetSoundAudioClip(SoundType type) const {
  return GetSoundAudioClip(ClipName(type));
}

std::shared_ptr<AudioClip> AudioManager::GetMusinAudioClip(MusicType type) const {
  return GetSoundAudioClip(ClipName(type));
}

void AudioManager::Serialize(Archive& ar) {
  ar.Field("musicAudioSource", musicAudioSource);
  ar.Field("soundAudioSource", soundAudioSource);
  ar.Field("targetMusicVolume", targetMusicVolume);
  // Written as a negated range test so that NaN is refused as well.
  if (ar.IsReading() && !(targetMusicVolume >= 0.0f && targetMusicVolume <= 1.0f))
    throw SerializeError(ar.where() + ".targetMusicVolume: must be between 0 and 1");
}

void RegisterGameAudioComponents() {
  engine::RegisterAudioComponents();
  auto& registry = ComponentRegistry::Instance();
  if (!registry.Has("AudioManager")) registry.Register<AudioManager>("AudioManager");
  if (!registry.Has("AudioVolumeRunTimeManager"))
    registry.Register<AudioVolumeRunTimeManager>("AudioVolumeRunTimeManager");
  if (!registry.Has("EnvironmentSoundEffect")) registry.Register<EnvironmentSoundEffect>("EnvironmentSoundEffect");
}

}  // namespace game
