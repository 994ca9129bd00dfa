#pragma once
// Music and interface sounds. AudioManager plays the game's music and effect clips (every clip
// under "Music/", found by name) on two child sources, "AudioSource_Music" and
// "AudioSource_Sound", each switched fully on (volume 1) or off (volume 0) by the player's music
// and sound settings in the archive.
//
//   AudioManager::instance->PlayEffect(SoundType::Sound_Button);
//   AudioManager::instance->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
//
// Repeat suppression: an effect whose clip is the last one played in the current half-second
// window is dropped, so a burst of clicks sounds once. The window runs freely on real time
// (a paused mission, time scale 0, still lets its menu buttons click).
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

/// The clip name of an effect or music value ("Sound_Button"); "" for a value outside the enum.
std::string_view ClipName(SoundType type);
std::string_view ClipName(MusicType type);

class AudioManager : public MonoBehaviour {
 public:
  /// The live manager: set when it is created, cleared when it goes.
  static AudioManager* instance;

  static constexpr const char* kMusicSourceName = "AudioSource_Music";
  static constexpr const char* kSoundSourceName = "AudioSource_Sound";
  static constexpr float kRepeatWindow = 0.5f;  ///< [s]

  Ref<AudioSource> musicAudioSource;                                            ///< plays music
  Ref<AudioSource> soundAudioSource;                                            ///< plays effects as one-shots
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> allAudioClip;  ///< clip name -> clip
  std::vector<std::shared_ptr<AudioClip>> clipList;                             ///< the loaded clips
  bool isLoad = true;                                                           ///< clips not yet indexed
  float currentACTime = 0.0f;                                                   ///< [s] into the current repeat window
  std::shared_ptr<AudioClip> currnetAC;  ///< last effect played in the current window
  float targetMusicVolume = 0.1f;        ///< the music level ReduceVolume() lowers to [0, 1]
  bool isMusicMute = false;
  bool isSoundMute = false;

  // --- Effects --------------------------------------------------------------------------------
  /// Plays the effect once on the effects source, unless sound is off or the same clip was the
  /// last one played in the current window.
  void PlayEffect(SoundType type);
  void PlayEffect(std::string_view clipName);
  /// Plays the effect once without the repeat suppression; nothing when sound is off or the clip
  /// is missing.
  void PlayEffectAgain(SoundType type);
  /// Ends the low-health heartbeat (at the player's death). The effects share one source, so
  /// whatever else sounds on it that moment ends too.
  void CloseEffectXinTiao();

  // --- Music ----------------------------------------------------------------------------------
  /// Starts the music clip, unmuted, unless that clip is already playing.
  void PlayBackGroundMusic(MusicType type, bool loop);
  /// Mutes and stops the music and clears its loop flag (before a scene switch).
  void StopPlayGameingMusic();
  void JustMuteGamingMusic(bool isMute);
  void PauseBackgroundMusic();

  // --- Settings -------------------------------------------------------------------------------
  /// The settings as last read from the archive.
  bool isSoundVolumeOn() const { return isSoundVolumeOn_; }
  bool isMusicVolumeOn() const { return isMusicVolumeOn_; }
  /// Re-read the setting from the archive and apply it; the value passed is ignored (the archive
  /// is the one place the switch lives).
  void isSoundVolumeOn(bool ignored);
  void isMusicVolumeOn(bool ignored);
  /// Applies both settings.
  void SetMusicAndSoundVolume();
  /// 1 when sound is on, else 0, after re-reading the setting.
  float GetSourcesVolume();
  /// Lowers the music to targetMusicVolume when music is on.
  void ReduceVolume();
  /// Mutes both sources.
  void RefusedVolume();
  /// Unmutes both sources.
  void ResumeVolume();

  // --- Clips ----------------------------------------------------------------------------------
  /// The clip of that name under "Music/"; nullptr when there is none.
  std::shared_ptr<AudioClip> GetMusinAudioClip(MusicType type) const;
  std::shared_ptr<AudioClip> GetSoundAudioClip(SoundType type) const;
  std::shared_ptr<AudioClip> GetSoundAudioClip(std::string_view clipName) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

 private:
  void LoadClips();
  void FindSources();
  void ApplySoundSetting();
  void ApplyMusicSetting();
  /// The clip, or nullptr after a warning (once per name).
  std::shared_ptr<AudioClip> ClipOrWarn(std::string_view clipName);
  bool SoundOff() const;

  bool isSoundVolumeOn_ = true;
  bool isMusicVolumeOn_ = true;
  std::vector<std::string> warnedMissing_;
};

/// Registers AudioManager, AudioVolumeRunTimeManager and EnvironmentSoundEffect (and the engine's
/// audio components); safe to call more than once.
void RegisterGameAudioComponents();

}  // namespace game
