/*
 * Checks AudioManager and its volume followers by running real frames and counting the voices a
 * recording backend starts. Most tests build the manager from a JSON template, call its play, stop
 * or volume methods, then read the state left on its two audio sources. The sound and music
 * switches live in the ArchiveData singleton, so a test that needs one off from the start stores
 * it before creating the manager. A second fixture takes the clips away, to cover lookups that
 * fail and data that is refused.
 */
#include "game/audio/AudioManager.h"

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/core/Instantiate.h"
#include "game/audio/AudioVolumeRunTimeManager.h"
#include "game/core/EventStringEnum.h"
#include "game/persistence/ArchiveData.h"

namespace game {
namespace {

using audio_test::PackagedAudioTest;

// Kept by hand: a new SoundType is not covered by the packaged clip check until it is added here.
constexpr SoundType kAllSounds[] = {
    SoundType::Sound_Button,       SoundType::Sound_HeadShoot, SoundType::Let_Us_Go,          SoundType::WinSound,
    SoundType::LoseSound,          SoundType::Alert,           SoundType::BombTeXiao,         SoundType::XinTiao,
    SoundType::ButtonTip,          SoundType::StarSound,       SoundType::Explosion_One_Shot, SoundType::Sound_GetCoin,
    SoundType::Sound_FireInTheHole};

// The manager as the menu scene holds it: the component with its two named sources below it.
Template ManagerTemplate() {
  Template t;
  // The child names matter: a manager without children of these names logs an error for each, as
  // the bare manager further down shows.
  t.root = Json::parse(R"({"name": "AudioManager", "components": [{"type": "AudioManager"}], "children": [
      {"name": "AudioSource_Music", "components": [{"type": "AudioSource", "playOnAwake": false}]},
      {"name": "AudioSource_Sound", "components": [{"type": "AudioSource", "playOnAwake": false}]}]})");
  return t;
}

class AudioManagerTest : public PackagedAudioTest {
 protected:
  // Gives null when the template is refused, so callers assert on the result before using it.
  AudioManager* Create() {
    Template t = ManagerTemplate();
    GameObject* go = Instantiate(t);
    return go ? go->GetComponent<AudioManager>() : nullptr;
  }
  // The fields are set after AddComponent, so OnVolumeChanged is called by hand to apply them at
  // once. With the sound switch off a target of 0.6 gives volume 0, with it on 0.6.
  AudioVolumeRunTimeManager* Follower(bool isMusic, float targetVolume) {
    GameObject* go = GameObject::Create(isMusic ? "MusicFollower" : "SoundFollower");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* follower = go->AddComponent<AudioVolumeRunTimeManager>();
    follower->isMusic = isMusic;
    follower->targetVolume = targetVolume;
    follower->OnVolumeChanged();
    return follower;
  }
  // Goes through the dispatcher's shared event manager, which the base fixture clears in TearDown
  // so that listeners do not outlive their test.
  static void RaiseVolumeChanged() {
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnVolumeChanged);
  }
  static ArchiveData& archive() { return ArchiveData::Instance(); }
};

TEST_F(AudioManagerTest, IndexesEveryPackagedClipAndFindsItsSources) {
  AudioManager* m = Create();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(AudioManager::instance, m);
  EXPECT_FALSE(m->isLoad);
  ASSERT_TRUE(m->musicAudioSource);
  ASSERT_TRUE(m->soundAudioSource);
  EXPECT_EQ(m->musicAudioSource->gameObject()->name, "AudioSource_Music");
  EXPECT_EQ(m->soundAudioSource->gameObject()->name, "AudioSource_Sound");
  for (SoundType s : kAllSounds) {
    auto clip = m->GetSoundAudioClip(s);
    ASSERT_TRUE(clip) << ClipName(s);
    EXPECT_EQ(clip->name, ClipName(s));
  }
  ASSERT_TRUE(m->GetMusinAudioClip(MusicType::Music_MainInterface));
  // The lookup by string also reaches music clips: both calls must return the same clip object,
  // not merely one of the same name.
  EXPECT_EQ(m->GetSoundAudioClip("Music_MainInterface"), m->GetMusinAudioClip(MusicType::Music_MainInterface));
  // 99 is cast in from outside the enum, so a value with no clip must give null just as an unknown
  // name does.
  EXPECT_EQ(m->GetSoundAudioClip(static_cast<SoundType>(99)), nullptr);
  EXPECT_EQ(m->GetSoundAudioClip("NoSuchClip"), nullptr);
  // Catches a clip lost between the list and the index even when no enum value names it.
  EXPECT_EQ(m->allAudioClip.size(), m->clipList.size());
  // Both switches start on: full volume.
  EXPECT_TRUE(m->isSoundVolumeOn());
  EXPECT_TRUE(m->isMusicVolumeOn());
  EXPECT_FLOAT_EQ(m->soundAudioSource->volume, 1.0f);
  EXPECT_FLOAT_EQ(m->musicAudioSource->volume, 1.0f);

  // Destroyed immediately rather than at a later frame, so the instance pointer can be checked on
  // the next line. From here on m dangles.
  engine->world().DestroyImmediate(m->gameObject());
  EXPECT_EQ(AudioManager::instance, nullptr);
}

// The followers have different targets, 0.6 for sound and 0.8 for music, so a follower that obeyed
// the wrong switch or took the manager's level of 1 would show.
TEST_F(AudioManagerTest, SoundOffPlaysNothingAndTurningItOnActsAtOnce) {
  archive().SetSoundIsOn(false);
  AudioManager* m = Create();
  ASSERT_NE(m, nullptr);
  AudioVolumeRunTimeManager* sound = Follower(false, 0.6f);
  AudioVolumeRunTimeManager* music = Follower(true, 0.8f);
  EXPECT_FALSE(m->isSoundVolumeOn());
  EXPECT_FLOAT_EQ(m->soundAudioSource->volume, 0.0f);
  EXPECT_FLOAT_EQ(m->GetSourcesVolume(), 0.0f);
  EXPECT_FLOAT_EQ(sound->selfAudioSources->volume, 0.0f);
  EXPECT_FLOAT_EQ(music->selfAudioSources->volume, 0.8f);

  // The repeat guard cannot explain the silence here: the three calls name three different clips,
  // so only the switch keeps the recorder empty.
  m->PlayEffect(SoundType::Sound_Button);
  m->PlayEffectAgain(SoundType::StarSound);
  m->PlayEffect("Alert");
  Step();
  EXPECT_TRUE(recorder->started.empty());
  EXPECT_FALSE(m->soundAudioSource->isPlaying());

  // The settings window stores the switch, sets the property and raises the event.
  archive().SetSoundIsOn(true);
  // The argument contradicts the stored switch, so a setter that used it would leave the volume at
  // 0 and fail the checks below.
  m->isSoundVolumeOn(false);  // the value is ignored: the archive decides
  RaiseVolumeChanged();
  EXPECT_TRUE(m->isSoundVolumeOn());
  EXPECT_FLOAT_EQ(m->soundAudioSource->volume, 1.0f);
  EXPECT_FLOAT_EQ(sound->selfAudioSources->volume, 0.6f);
  EXPECT_FLOAT_EQ(music->selfAudioSources->volume, 0.8f);
  m->PlayEffect(SoundType::Sound_Button);
  EXPECT_EQ(recorder->Count("Sound_Button"), 1);
  EXPECT_TRUE(m->soundAudioSource->isPlaying());

  // And off again, for the music as well.
  archive().SetSoundIsOn(false);
  archive().SetMusicIsOn(false);
  m->isSoundVolumeOn(true);
  m->isMusicVolumeOn(true);
  RaiseVolumeChanged();
  EXPECT_FLOAT_EQ(m->soundAudioSource->volume, 0.0f);
  EXPECT_FLOAT_EQ(m->musicAudioSource->volume, 0.0f);
  EXPECT_FLOAT_EQ(sound->selfAudioSources->volume, 0.0f);
  EXPECT_FLOAT_EQ(music->selfAudioSources->volume, 0.0f);

  // An inactive follower no longer listens; it applies the settings when it comes back.
  sound->gameObject()->SetActive(false);
  // Switch and event both say on, yet the volume stays 0 while the object is inactive.
  // Re-activation alone must then bring it to 0.6, with no second event.
  archive().SetSoundIsOn(true);
  RaiseVolumeChanged();
  EXPECT_FLOAT_EQ(sound->selfAudioSources->volume, 0.0f);
  sound->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(sound->selfAudioSources->volume, 0.6f);
}

// Each row is a series of plays and the number of voices it must start. PlayEffect drops a repeat
// of the remembered effect, while PlayEffectAgain lets each one through.
TEST_F(AudioManagerTest, RepeatsOfTheLastEffectInAHalfSecondWindowAreDropped) {
  enum Call { Effect, Again };
  struct Play {
    Call call;
    SoundType sound;
    // The expected counts depend on the driver's frame length: 2 + 2 frames must stay inside the
    // half-second window and 40 must outlast it.
    int framesBefore;  // frames stepped before this call
  };
  struct Case {
    const char* name;
    std::vector<Play> plays;
    int expectedStarts;
  } cases[] = {
      {"three clicks in one frame",
       {{Effect, SoundType::Sound_Button, 0},
        {Effect, SoundType::Sound_Button, 0},
        {Effect, SoundType::Sound_Button, 0}},
       1},
      {"three clicks two frames apart",
       {{Effect, SoundType::Sound_Button, 0},
        {Effect, SoundType::Sound_Button, 2},
        {Effect, SoundType::Sound_Button, 2}},
       1},
      {"three star lights played again",
       {{Again, SoundType::StarSound, 0}, {Again, SoundType::StarSound, 0}, {Again, SoundType::StarSound, 0}},
       3},
      {"different clips both play", {{Effect, SoundType::Sound_Button, 0}, {Effect, SoundType::Alert, 0}}, 2},
      // Only the window's last effect is remembered.
      {"a clip between two of the same",
       {{Effect, SoundType::Sound_Button, 0}, {Effect, SoundType::Alert, 0}, {Effect, SoundType::Sound_Button, 0}},
       3},
      {"a click in the next window", {{Effect, SoundType::Sound_Button, 0}, {Effect, SoundType::Sound_Button, 40}}, 2},
  };
  AudioManager* m = Create();
  ASSERT_NE(m, nullptr);
  // The window runs whether or not anything plays, so a case begun near its end could see it
  // expire between two plays and count one start too many. Each case therefore waits for an empty
  // memory and a timer under 0.02 s.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start each case at the beginning of a fresh window.
    ASSERT_TRUE(driver->RunUntil([&] { return m->currnetAC == nullptr && m->currentACTime < 0.02f; }, 120));
    recorder->started.clear();
    for (const Play& p : c.plays) {
      Step(p.framesBefore);
      if (p.call == Effect)
        m->PlayEffect(p.sound);
      else
        m->PlayEffectAgain(p.sound);
    }
    EXPECT_EQ(static_cast<int>(recorder->started.size()), c.expectedStarts);
    for (const auto& s : recorder->started) EXPECT_FLOAT_EQ(s.volume, 1.0f) << s.clip;
    // Lets the window run out so that this case's last effect is forgotten before the next one
    // waits for a fresh start.
    Step(60);
  }
}

TEST_F(AudioManagerTest, TheWindowRunsFreelyAndOnRealTime) {
  AudioManager* m = Create();
  ASSERT_NE(m, nullptr);
  // A click late in a window does not restart it: a click 0.15 s later, in the next window, plays.
  ASSERT_TRUE(driver->RunUntil([&] { return m->currentACTime >= 0.4f; }, 120));
  m->PlayEffect(SoundType::Sound_Button);
  // Playing must leave the timer alone; a restart would have put it back near 0.
  EXPECT_GE(m->currentACTime, 0.4f);
  double first = Time::unscaledTime();
  ASSERT_TRUE(driver->RunUntil([&] { return m->currentACTime < 0.1f; }, 120));
  // From 0.4 s at most 0.1 s of the window is left, so the next one begins within 0.2 s. Had the
  // click restarted the timer, the wait would be about 0.5 s.
  EXPECT_LT(Time::unscaledTime() - first, 0.2);
  m->PlayEffect(SoundType::Sound_Button);
  EXPECT_EQ(recorder->Count("Sound_Button"), 2);

  // In a paused mission (time scale 0) the pause menu's buttons still click.
  Time::SetTimeScale(0.0f);
  // Each 0.6 s run outlasts the half-second window in real time. On scaled time the window would
  // stand still and the second click would be dropped as a repeat.
  driver->RunFor(0.6f);
  recorder->started.clear();
  m->PlayEffect(SoundType::Sound_Button);
  driver->RunFor(0.6f);
  m->PlayEffect(SoundType::Sound_Button);
  EXPECT_EQ(recorder->Count("Sound_Button"), 2);
  // The time scale is global, so it is put back before the test ends.
  Time::SetTimeScale(1.0f);
}

TEST_F(AudioManagerTest, MenuMusicIsNotRestartedAndPlaysAgainAfterTheLoadingStop) {
  AudioManager* m = Create();
  ASSERT_NE(m, nullptr);
  AudioSource* music = m->musicAudioSource.get();
  m->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_FALSE(music->mute);
  EXPECT_EQ(music->clip.ptr, m->GetMusinAudioClip(MusicType::Music_MainInterface));

  // Back to the main menu two seconds later: the music goes on where it was.
  driver->RunFor(2.0f);
  m->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
  EXPECT_EQ(recorder->Count("Music_MainInterface"), 1);
  // A restart would have raised the start count to 2 and set the position back to 0.
  EXPECT_GT(music->time(), 1.9f);

  // The loading window stops it before a mission scene activates.
  m->StopPlayGameingMusic();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(music->mute);
  EXPECT_FALSE(music->loop);

  // The stop muted the source and cleared its loop flag, so playing again has to undo both as well
  // as start the clip. It starts from the beginning, not from where it was stopped.
  m->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(music->mute);
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(recorder->Count("Music_MainInterface"), 2);
  EXPECT_LT(music->time(), 0.1f);

  // Another clip on the music source is replaced.
  music->SetClip(m->GetSoundAudioClip(SoundType::Alert));
  // The source is playing, but not the menu clip, so a check on isPlaying alone would wrongly skip
  // the change.
  music->Play();
  m->PlayBackGroundMusic(MusicType::Music_MainInterface, false);
  EXPECT_EQ(music->clip.ptr, m->GetMusinAudioClip(MusicType::Music_MainInterface));
  EXPECT_FALSE(music->loop);
  EXPECT_EQ(recorder->Count("Music_MainInterface"), 3);

  // The luck draw mutes it while spinning, without stopping it.
  m->JustMuteGamingMusic(true);
  EXPECT_TRUE(music->mute);
  EXPECT_TRUE(music->isPlaying());
  m->JustMuteGamingMusic(false);
  EXPECT_FALSE(music->mute);
}

// Music that is switched off still starts, at volume 0. Turning the switch on then only raises the
// level, which is why the start count stays at 1.
TEST_F(AudioManagerTest, MusicOffKeepsTheMusicGoingSilently) {
  archive().SetMusicIsOn(false);
  AudioManager* m = Create();
  ASSERT_NE(m, nullptr);
  m->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
  EXPECT_TRUE(m->musicAudioSource->isPlaying());
  EXPECT_FLOAT_EQ(m->musicAudioSource->EffectiveVolume(), 0.0f);
  archive().SetMusicIsOn(true);
  // No event is raised here: the setter alone updates the manager's own source, and again from the
  // archive rather than from its argument.
  m->isMusicVolumeOn(false);
  EXPECT_FLOAT_EQ(m->musicAudioSource->EffectiveVolume(), 1.0f);
  EXPECT_EQ(recorder->Count("Music_MainInterface"), 1);

  m->ReduceVolume();
  EXPECT_FLOAT_EQ(m->musicAudioSource->volume, m->targetMusicVolume);
  m->RefusedVolume();
  EXPECT_TRUE(m->musicAudioSource->mute);
  EXPECT_TRUE(m->soundAudioSource->mute);
  m->ResumeVolume();
  EXPECT_FALSE(m->musicAudioSource->mute);
  EXPECT_FALSE(m->soundAudioSource->mute);
}

// Content without the clips and a manager without its sources: logged, nothing plays, no crash.
class AudioManagerWithoutContent : public audio_test::PackagedAudioTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "content"};
  }
};

TEST_F(AudioManagerWithoutContent, MissingClipsAndSourcesAreLoggedAndSkipped) {
  Template t = ManagerTemplate();
  GameObject* go = Instantiate(t);
  ASSERT_NE(go, nullptr);
  AudioManager* m = go->GetComponent<AudioManager>();
  // Three rounds repeat the same missing clip, so the single warning counted below shows that
  // later misses are silent.
  for (int i = 0; i < 3; ++i) {
    m->PlayEffect(SoundType::Sound_Button);
    m->PlayEffectAgain(SoundType::StarSound);
    m->PlayEffect(static_cast<SoundType>(42));
  }
  m->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
  EXPECT_TRUE(recorder->started.empty());
  EXPECT_TRUE(engine::Log::Contains("no clip named \"Sound_Button\"", engine::LogLevel::Warning));
  int warnings = 0;
  for (const auto& e : engine::Log::Entries())
    warnings += e.message.find("\"Sound_Button\"") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1) << "one warning per missing clip, not one per click";

  GameObject* bare = GameObject::Create("AudioManager");
  // Added while the first manager is still alive, and with no children, so both source lookups
  // fail and the instance moves to this one.
  AudioManager* lonely = bare->AddComponent<AudioManager>();
  EXPECT_TRUE(engine::Log::Contains("no child \"AudioSource_Music\"", engine::LogLevel::Error));
  EXPECT_TRUE(engine::Log::Contains("no child \"AudioSource_Sound\"", engine::LogLevel::Error));
  lonely->PlayEffect(SoundType::Sound_Button);
  lonely->PlayEffectAgain(SoundType::Sound_Button);
  lonely->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
  lonely->StopPlayGameingMusic();
  lonely->JustMuteGamingMusic(true);
  lonely->PauseBackgroundMusic();
  lonely->SetMusicAndSoundVolume();
  lonely->RefusedVolume();
  lonely->ResumeVolume();
  lonely->ReduceVolume();
  // Runs the frame updates as well, since they too must cope with the absent sources.
  Step(40);
  EXPECT_TRUE(recorder->started.empty());
  EXPECT_EQ(AudioManager::instance, lonely) << "the latest manager is the instance";
}

TEST_F(AudioManagerWithoutContent, BadFieldsInDataAreRefusedWithTheirName) {
  struct Case {
    const char* component;
    // The text the error must contain, so that whoever edits the data can find the bad value.
    const char* field;
  } cases[] = {{R"({"type": "AudioManager", "targetMusicVolume": 3})", "targetMusicVolume"},
               {R"({"type": "AudioVolumeRunTimeManager", "targetVolume": -1})", "targetVolume"},
               {R"({"type": "EnvironmentSoundEffect", "minTime": -2})", "minTime"},
               {R"({"type": "EnvironmentSoundEffect", "minTime": 10, "maxTime": 5})", "maxTime"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Without this an error from an earlier case could satisfy the check for this one.
    engine::Log::Clear();
    Template t;
    t.root = Json::parse(std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
    // One bad field refuses the whole object. In the last case 10 and 5 are each valid alone; it
    // is the order that fails, and maxTime is the one named.
    EXPECT_EQ(Instantiate(t), nullptr);
    EXPECT_TRUE(engine::Log::Contains(c.field, engine::LogLevel::Error));
  }
}

}  // namespace
}  // namespace game
