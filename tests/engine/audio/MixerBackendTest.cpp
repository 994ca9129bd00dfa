// SDL_mixer on SDL's dummy driver (CTest sets SDL_AUDIODRIVER=dummy): opens, plays, stops and
// ends voices. Skips when SDL audio cannot open at all on this machine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class MixerBackendTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver that is already set in the environment. The variable has to be in
    // place before UseMixer opens SDL audio below.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    EngineTest::SetUp();
    audio = &engine->Service<AudioSystem>();
    // A skip inside SetUp also keeps the test body from running, so the tests can count on a
    // working mixer.
    if (!audio->UseMixer()) GTEST_SKIP() << "SDL audio cannot open here";
  }
  AudioSystem* audio = nullptr;
};

// The frame count is cut to a whole number before it is multiplied by the channels, so the buffer
// never ends in a partial frame: 0.2 s of stereo at 44100 is 8820 frames, or 17640 samples.
std::shared_ptr<AudioClip> Tone(float seconds, int channels = 1, int rate = 22050) {
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate) * channels);
  // A ramp from -5000 to 4800 in steps of 200, repeating after 50 samples.
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i % 50) * 200 - 5000);
  return AudioClip::Create("tone", channels, rate, std::move(pcm));
}

TEST_F(MixerBackendTest, PlaysStopsAndEndsVoices) {
  EXPECT_FALSE(audio->isSilent());
  auto* mixer = dynamic_cast<MixerBackend*>(&audio->backend());
  ASSERT_NE(mixer, nullptr);
  EXPECT_GT(mixer->deviceFrequency(), 0);

  VoiceHandle loop = audio->Play(Tone(0.2f, 2, 44100), {.loop = true});
  ASSERT_TRUE(loop.valid());
  EXPECT_TRUE(audio->IsPlaying(loop));
  audio->SetVoicePaused(loop, true);
  EXPECT_TRUE(audio->IsAlive(loop));
  audio->SetVoicePaused(loop, false);
  audio->Stop(loop);
  EXPECT_FALSE(audio->IsPlaying(loop));

  // A short clip ends on the device's clock; pitched, through the converted copy.
  VoiceHandle once = audio->Play(Tone(0.05f), {.pitch = 1.5f});
  ASSERT_TRUE(once.valid());
  EXPECT_TRUE(audio->IsPlaying(once));
  // The device consumes sound in real time, so the loop really sleeps, for at least 3 s before it
  // gives up. At pitch 1.5 the 0.05 s clip lasts about 33 ms.
  for (int i = 0; i < 300 && audio->IsAlive(once); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Step();
  }
  EXPECT_FALSE(audio->IsPlaying(once)) << "the dummy device never consumed the clip";
}

TEST_F(MixerBackendTest, SourcesWorkTheSameOnTheMixer) {
  auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  // Five seconds far outlasts the test, so a voice that ends was stopped and did not run out.
  s->SetClip(Tone(5.0f));
  s->Play();
  s->PlayOneShot(Tone(5.0f), 0.5f);
  EXPECT_TRUE(s->isPlaying());
  Application::SetPaused(true);
  Step();
  EXPECT_TRUE(s->isPlaying());
  Application::SetPaused(false);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // Zero covers the one-shot too: Stop ends both voices of the source.
  EXPECT_EQ(audio->activeVoices(), 0);
}

}  // namespace
}  // namespace engine
