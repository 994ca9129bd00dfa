/*
 * Runs the ambience component from JSON data and judges it by which clips the recording backend
 * starts and at what time. Waits are drawn from a seeded range, so the tests check bounds and
 * repeatability rather than exact moments. They also cover time scale, empty lists and
 * deactivation.
 */
#include "game/audio/EnvironmentSoundEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "AudioTestSupport.h"
#include "engine/core/Instantiate.h"

namespace game {
namespace {

class EnvironmentSoundEffectTest : public audio_test::PackagedAudioTest {
 protected:
  // An ambience object as a level scene holds it.
  EnvironmentSoundEffect* Create(const std::string& clips, uint32_t seed, float minTime = 5, float maxTime = 15) {
    // The clips argument is pasted in as JSON text, so it must be a whole array such as "[]", not
    // a clip name.
    Template t;
    t.root = Json::parse(R"({"name": "Ambience", "components": [{"type": "AudioSource", "playOnAwake": false},
        {"type": "EnvironmentSoundEffect", "effectSoundClipList": )" +
                         clips + R"(, "randomSeed": )" + std::to_string(seed) + R"(, "minTime": )" +
                         std::to_string(minTime) + R"(, "maxTime": )" + std::to_string(maxTime) + "}]}");
    GameObject* go = Instantiate(t);
    return go ? go->GetComponent<EnvironmentSoundEffect>() : nullptr;
  }
};

TEST_F(EnvironmentSoundEffectTest, PlaysRandomClipsOfItsListAtRandomWaitsWithinBounds) {
  EnvironmentSoundEffect* ambience = Create(R"(["Music/Alert", "Music/XinTiao"])", 7);
  ASSERT_NE(ambience, nullptr);
  ASSERT_EQ(ambience->effectSoundClipList.size(), 2u);
  const double start = Time::unscaledTime();
  driver->RunFor(200.0f);
  ASSERT_TRUE(ambience->audioSources);

  const auto& plays = recorder->started;
  // 200 s of waits between 5 and 15 s.
  ASSERT_GE(plays.size(), 13u);
  // The longest waits give 200 / 15, so at least 13 plays, and the shortest 200 / 5 = 40 at most.
  ASSERT_LE(plays.size(), 40u);
  const double frame = driver->frameSeconds();
  double previous = start;
  std::set<std::string> heard;
  for (const auto& p : plays) {
    // The first gap is measured from creation, so the initial wait must keep to the range too.
    // Plays fall on frames, hence the slack of a frame or two.
    double gap = p.time - previous;
    EXPECT_GE(gap, 5.0 - frame);
    EXPECT_LE(gap, 15.0 + 2 * frame);
    previous = p.time;
    heard.insert(p.clip);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"Alert", "XinTiao"}));

  // The same seed gives the same ambience.
  auto first = plays;
  // The earlier plays were copied first, because plays refers to this very vector.
  recorder->started.clear();
  // The old ambience must go, or its plays would mix with those of the second run.
  engine->world().DestroyImmediate(ambience->gameObject());
  EnvironmentSoundEffect* again = Create(R"(["Music/Alert", "Music/XinTiao"])", 7);
  const double restart = Time::unscaledTime();
  driver->RunFor(200.0f);
  ASSERT_EQ(recorder->started.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(recorder->started[i].clip, first[i].clip);
    EXPECT_NEAR(recorder->started[i].time - restart, first[i].time - start, 2 * frame);
  }
  (void)again;
}

TEST_F(EnvironmentSoundEffectTest, WaitsFollowTheRangeAndScaledTime) {
  EnvironmentSoundEffect* ambience = Create("[]", 3, 2, 3);
  ASSERT_NE(ambience, nullptr);
  for (int i = 0; i < 200; ++i) {
    float w = ambience->NextWait();
    ASSERT_GE(w, 2.0f);
    ASSERT_LE(w, 3.0f);
  }
  // Ranges set from code that data would refuse still give a usable wait.
  struct Case {
    float minTime, maxTime, lo, hi;
  } cases[] = {{4, 4, 4, 4}, {6, 2, 2, 6}, {-3, 1, 0, 1}, {NAN, 15, 5, 15}};
  // Reversed limits 6 and 2 must give a wait in 2..6, a minimum of -3 counts as 0, and a NaN
  // minimum with 15 must land in 5..15.
  for (const Case& c : cases) {
    ambience->minTime = c.minTime;
    ambience->maxTime = c.maxTime;
    float w = ambience->NextWait();
    EXPECT_GE(w, c.lo) << c.minTime << ".." << c.maxTime;
    EXPECT_LE(w, c.hi) << c.minTime << ".." << c.maxTime;
  }

  // The waits are game time: a paused mission has no ambience.
  EnvironmentSoundEffect* paused = Create(R"(["Music/Alert"])", 5, 1, 1);
  Time::SetTimeScale(0.0f);
  driver->RunFor(5.0f);
  EXPECT_TRUE(recorder->started.empty());
  Time::SetTimeScale(1.0f);
  // Both limits are 1 s, so 1.1 s of running time holds exactly one play; the first ambience has
  // no clips to add.
  driver->RunFor(1.1f);
  EXPECT_EQ(recorder->Count("Alert"), 1);
  (void)paused;
}

TEST_F(EnvironmentSoundEffectTest, AnEmptyListPlaysNothingAndReactivationResumes) {
  EnvironmentSoundEffect* empty = Create("[]", 1, 0.5f, 1.0f);
  ASSERT_NE(empty, nullptr);
  driver->RunFor(10.0f);
  EXPECT_TRUE(recorder->started.empty());

  EnvironmentSoundEffect* ambience = Create(R"(["Music/Alert"])", 2, 1, 2);
  driver->RunFor(2.1f);
  EXPECT_GE(recorder->Count("Alert"), 1);
  ambience->gameObject()->SetActive(false);
  recorder->started.clear();
  driver->RunFor(5.0f);
  EXPECT_TRUE(recorder->started.empty());
  ambience->gameObject()->SetActive(true);
  // The longest wait is 2 s, so 2.1 s must contain a play if waiting resumes on activation.
  driver->RunFor(2.1f);
  EXPECT_GE(recorder->Count("Alert"), 1) << "a re-activated ambience plays again";
}

}  // namespace
}  // namespace game
