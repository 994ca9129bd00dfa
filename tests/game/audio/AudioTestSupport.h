#pragma once
// Shared by the audio tests: an engine over the packaged content (the sound clips are generated
// into the build tree) and a silent backend that records every voice it starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "support/EngineFixture.h"

namespace game::audio_test {

/// Plays silently like the headless backend and remembers what started and when.
class RecordingBackend : public engine::SilentBackend {
 public:
  struct Started {
    std::string clip;
    float volume;
    double time;  ///< unscaled seconds since the engine started
  };
  explicit RecordingBackend(int voices) : SilentBackend(voices) {}
  bool Start(int voice, const std::shared_ptr<const engine::AudioClip>& clip,
             const engine::VoiceStart& start) override {
    bool ok = SilentBackend::Start(voice, clip, start);
    if (ok) started.push_back({clip->name, start.volume, engine::Time::unscaledTime()});
    return ok;
  }
  int Count(std::string_view clip) const {
    int n = 0;
    for (const auto& s : started) n += s.clip == clip ? 1 : 0;
    return n;
  }
  std::vector<Started> started;
};

class PackagedAudioTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {OUTBREAK_TEST_CONTENT_DIR, OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGameAudioComponents();
    auto backend = std::make_unique<RecordingBackend>(engine::AudioSystem::kVoiceCount);
    recorder = backend.get();
    engine->Service<engine::AudioSystem>().UseBackend(std::move(backend));
  }
  void TearDown() override {
    EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
    EngineTest::TearDown();
  }
  RecordingBackend* recorder = nullptr;
};

}  // namespace game::audio_test
