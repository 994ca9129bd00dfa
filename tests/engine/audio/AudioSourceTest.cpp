/*
 * Plays sounds through AudioSource components and AudioSystem in a headless engine, then checks
 * what the SilentBackend reports. The fixture writes a WAV and three templates to a temporary
 * folder, and most tests use clips from Tone instead, whose lengths are easy to reason about. Time
 * moves only when a test calls driver->RunFor or Step, so the checks sit just before and just
 * after the moment a sound should end. Component fields such as volume and mute are plain values
 * that reach a playing voice on the next Step.
 */
#include <gtest/gtest.h>

#include "WavBytes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

using audio_test::MakeWav;

// Makes a mono clip at 1000 Hz, so each millisecond is one sample: 0.5 s gives 500 samples. Zero
// seconds gives an empty clip, which the last test uses as input that can't be played.
std::shared_ptr<AudioClip> Tone(float seconds, const char* name = "tone") {
  return AudioClip::Create(name, 1, 1000, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 1000));
}

// Content: a generated WAV (the clip under test) and templates that use it.
class AudioSourceTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    root = testing_support::MakeTempDir("audio-content");
    audio_test::WriteFile(root / "Music/Half.wav", MakeWav({1, 1, 22050, 16, 11025}));
    // Each temporary stream closes at the end of its statement, so the file is fully written
    // before the roots are returned.
    std::ofstream(root / "Speaker.prefab") << R"({"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Music/Half", "volume": 0.5, "loop": false}]})";
    // A volume of 2 is above the allowed range, so this template must fail to instantiate.
    std::ofstream(root / "Loud.prefab") << R"({"name": "Loud", "components": [
        {"type": "AudioSource", "clip": "Music/Half", "volume": 2}]})";
    std::ofstream(root / "Missing.prefab") << R"({"name": "Missing", "components": [
        {"type": "AudioSource", "clip": "Music/Nothing"}]})";
    return {root};
  }
  void SetUp() override {
    EngineTest::SetUp();
    // Comes before any template is instantiated, as the templates name AudioSource by its type
    // string.
    RegisterAudioComponents();
    audio = &engine->Service<AudioSystem>();
    // Both pointers are borrowed from the engine and must not be used after EngineTest::TearDown.
    // A failed assertion here keeps the test body from running with a null backend.
    silent = dynamic_cast<SilentBackend*>(&audio->backend());
    ASSERT_NE(silent, nullptr) << "headless engines play silently";
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(root);
  }
  // The component is added without a clip and gets one afterwards, so a test starts the sound
  // itself with Play.
  AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    s->loop = loop;
    return s;
  }
  // Returns the lowest slot the backend reports as playing, or -1 when all are idle. The result
  // belongs to the given source only while a single voice is active, as in the volume test.
  int Slot(const AudioSource*) const {
    for (int i = 0; i < AudioSystem::kVoiceCount; ++i)
      if (silent->IsPlaying(i)) return i;
    return -1;
  }

  std::filesystem::path root;
  AudioSystem* audio = nullptr;
  SilentBackend* silent = nullptr;
};

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipFromAGeneratedWav) {
  auto clip = Resources::Load<AudioClip>("Music/Half");
  ASSERT_TRUE(clip);
  AudioSource* s = Source(clip);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // The WAV lasts 11025 / 22050 = 0.5 s, so 0.45 s falls inside it and the next 0.1 s passes its
  // end.
  driver->RunFor(0.45f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.45f, 0.02f);
  driver->RunFor(0.1f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->activeVoices(), 0);

  s->Play();  // plays again from the start
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
  AudioSource* s = Source(Tone(0.3f), true);
  s->Play();
  driver->RunFor(2.0f);
  EXPECT_TRUE(s->isPlaying());
  // time() is the position within the clip, so it wraps: 2.0 s is six rounds of 0.3 s and about
  // 0.2 s more.
  EXPECT_LT(s->time(), 0.3f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->activeVoices(), 0);
}

TEST_F(AudioSourceTest, OneShotsCountAsPlayingAndStopEndsThem) {
  struct Case {
    const char* name;
    float main;  // 0: no Play()
    float oneShot;
    float playingUntil;
  } cases[] = {{"one-shot alone", 0.0f, 0.4f, 0.4f},
               {"one-shot outlasts the clip", 0.2f, 0.6f, 0.6f},
               {"clip outlasts the one-shot", 0.8f, 0.3f, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case has no clip at all, which shows that PlayOneShot doesn't depend on the
    // source's own clip.
    AudioSource* s = Source(c.main > 0 ? Tone(c.main) : nullptr);
    if (c.main > 0) s->Play();
    s->PlayOneShot(Tone(c.oneShot), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    // playingUntil is the longer of the two sounds. The checks fall 0.05 s before and 0.05 s after
    // it.
    driver->RunFor(c.playingUntil - 0.05f);
    EXPECT_TRUE(s->isPlaying());
    driver->RunFor(0.1f);
    EXPECT_FALSE(s->isPlaying());
  }
  AudioSource* s = Source(Tone(1.0f));
  s->Play();
  s->PlayOneShot(Tone(1.0f));
  s->PlayOneShot(Tone(1.0f));
  // The clip and both one-shots hold a voice each, and a single Stop must release all three.
  EXPECT_EQ(audio->activeVoices(), 3);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->activeVoices(), 0);
}

TEST_F(AudioSourceTest, VolumeMuteAndMasterReachTheBackendButNotIsPlaying) {
  AudioSource* s = Source(Tone(1.0f));
  s->volume = 0.8f;
  s->Play();
  int slot = Slot(s);
  ASSERT_GE(slot, 0);
  // Play hands the volume over at once, without a Step. The later changes to the fields need one.
  EXPECT_FLOAT_EQ(silent->VolumeOf(slot), 0.8f);
  s->mute = true;
  Step();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(silent->VolumeOf(slot), 0.0f);
  s->mute = false;
  s->volume = 0.0f;
  Step();
  EXPECT_TRUE(s->isPlaying());
  s->volume = 0.5f;
  AudioListener::SetVolume(0.5f);
  Step();
  // The source's 0.5 times the listener's 0.5 gives 0.25.
  EXPECT_FLOAT_EQ(silent->VolumeOf(slot), 0.25f);
  AudioListener::SetVolume(7.0f);  // clamped
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  driver->RunFor(1.0f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PausesHoldTheClockAndTimeScaleDoesNot) {
  AudioSource* s = Source(Tone(0.5f));

  // Time scale 0 (a game pause) leaves sounds running on real time.
  Time::SetTimeScale(0.0f);
  s->Play();
  driver->RunFor(0.55f);
  EXPECT_FALSE(s->isPlaying());
  Time::SetTimeScale(1.0f);

  // The application and listener pauses freeze the position but still count as playing, while
  // pausing the source itself does not. Every row ends with the hold released and the clip
  // finished, so the next row can start afresh.
  struct Case {
    const char* name;
    std::function<void(bool)> hold;
    bool playingWhileHeld;
  } cases[] = {
      {"application pause", [](bool on) { Application::SetPaused(on); }, true},
      {"listener pause", [](bool on) { AudioListener::SetPause(on); }, true},
      {"source pause", [s](bool on) { on ? s->Pause() : s->UnPause(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->Play();
    driver->RunFor(0.3f);
    c.hold(true);
    driver->RunFor(1.0f);
    EXPECT_EQ(s->isPlaying(), c.playingWhileHeld);
    EXPECT_NEAR(s->time(), 0.3f, 0.02f);
    c.hold(false);
    // The clip stands at 0.3 s of 0.5 s on release, so 0.15 s more reaches 0.45 s and the
    // following 0.1 s ends it.
    driver->RunFor(0.15f);
    EXPECT_TRUE(s->isPlaying());
    driver->RunFor(0.1f);
    EXPECT_FALSE(s->isPlaying()) << "the rest of the clip was 0.2 s";
  }
}

TEST_F(AudioSourceTest, FullPoolStealsTheOldestOneShotButNeverALoop) {
  std::vector<AudioSource*> loops;
  // Leaves two voices free, for first and second. The loops start earlier than either, so age
  // alone would pick one of them to steal.
  for (int i = 0; i < AudioSystem::kVoiceCount - 2; ++i) {
    loops.push_back(Source(Tone(0.5f), true));
    loops.back()->Play();
  }
  AudioSource* first = Source(Tone(1.0f));
  first->Play();
  // Puts a frame between the two starts, so first is clearly older than second when third needs a
  // voice.
  Step();
  AudioSource* second = Source(Tone(1.0f));
  second->Play();
  AudioSource* third = Source(Tone(1.0f));
  third->Play();
  EXPECT_FALSE(first->isPlaying()) << "the oldest one-shot gives its voice";
  EXPECT_TRUE(second->isPlaying());
  EXPECT_TRUE(third->isPlaying());
  for (auto* l : loops) EXPECT_TRUE(l->isPlaying());

  second->loop = third->loop = true;  // now every voice loops
  // Playing again applies the new loop flag. Every voice then loops, so extra finds none to take
  // and stays silent with a warning.
  second->Play();
  third->Play();
  AudioSource* extra = Source(Tone(1.0f));
  extra->Play();
  EXPECT_FALSE(extra->isPlaying());
  EXPECT_TRUE(Log::Contains("voices are looping", LogLevel::Warning));
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsVoices) {
  AudioSource* s = Source(Tone(5.0f));
  s->Play();
  s->PlayOneShot(Tone(5.0f));
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->activeVoices(), 0);

  s->SetEnabled(true);  // playOnAwake: plays again
  EXPECT_TRUE(s->isPlaying());
  s->PlayOneShot(Tone(5.0f));
  Component::Destroy(s->gameObject());
  // Voices are counted after a Step has processed the destruction, and s is not touched again
  // because its object is gone.
  Step();
  EXPECT_EQ(audio->activeVoices(), 0);
}

TEST_F(AudioSourceTest, TemplatesPlayOnAwakeAndBadFieldsAreReported) {
  auto speaker = Resources::Load<Template>("Speaker");
  ASSERT_TRUE(speaker);
  GameObject* go = Instantiate(*speaker);
  ASSERT_NE(go, nullptr);
  auto* s = go->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->clip.path, "Music/Half");
  EXPECT_FLOAT_EQ(s->volume, 0.5f);
  EXPECT_TRUE(s->isPlaying());

  // One bad field rejects the whole object, in contrast to the missing clip below.
  EXPECT_EQ(Instantiate(*Resources::Load<Template>("Loud")), nullptr);
  EXPECT_TRUE(Log::Contains("volume: must be between 0 and 1", LogLevel::Error));

  GameObject* missing = Instantiate(*Resources::Load<Template>("Missing"));
  ASSERT_NE(missing, nullptr);  // a missing clip is a warning, not a failure
  EXPECT_FALSE(missing->GetComponent<AudioSource>()->isPlaying());
  missing->GetComponent<AudioSource>()->Play();
  EXPECT_TRUE(Log::Contains("has no clip", LogLevel::Warning));
}

TEST_F(AudioSourceTest, PitchChangesTheLengthAndSpatialBlendTheVolume) {
  AudioSource* s = Source(Tone(1.0f));
  s->pitch = 2.0f;
  s->Play();
  driver->RunFor(0.45f);
  EXPECT_TRUE(s->isPlaying());
  // time() counts seconds of the clip, not of playback: 0.45 s at pitch 2 is 0.9 s. The whole clip
  // is over after 0.5 s.
  EXPECT_NEAR(s->time(), 0.9f, 0.04f);
  driver->RunFor(0.1f);
  EXPECT_FALSE(s->isPlaying());

  GameObject* ear = GameObject::Create("Camera");
  ear->AddComponent<AudioListener>();
  s->gameObject()->transform()->SetPosition({0, 0, 10});
  s->spatialBlend = 1.0f;
  s->minDistance = 2.0f;
  // Full blend scales the volume by minDistance / distance, here 2 / 10 = 0.2. A blend of 0.5 lies
  // halfway between that and 1, so 0.6. Inside minDistance the volume stays at 1.
  EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.2f);
  s->spatialBlend = 0.5f;
  EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.6f);
  s->gameObject()->transform()->SetPosition({0, 0, 1});
  EXPECT_FLOAT_EQ(s->EffectiveVolume(), 1.0f);
}

TEST_F(AudioSourceTest, StaleHandlesNeverReachANewVoice) {
  VoiceHandle a = audio->PlayClip(Tone(0.1f));
  // Lets the clip end so that its slot becomes free for reuse. A slot number alone can't tell the
  // two handles apart afterwards.
  driver->RunFor(0.2f);
  EXPECT_FALSE(audio->IsPlaying(a));
  VoiceHandle b = audio->PlayClip(Tone(1.0f));
  EXPECT_EQ(a.slot, b.slot);  // the same slot comes back ...
  audio->Stop(a);             // ... but the old handle no longer controls it
  EXPECT_TRUE(audio->IsPlaying(b));
  EXPECT_FALSE(audio->Play(nullptr, {}).valid());
  EXPECT_FALSE(audio->Play(Tone(0.0f), {}).valid());
}

}  // namespace
}  // namespace engine
