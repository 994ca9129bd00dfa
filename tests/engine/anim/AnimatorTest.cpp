/*
 * Drives Animators through state changes, blends and clip poses, and checks the state information
 * and bone rotations that result. Most tests build a primitive character, give it a controller
 * from inline JSON, set parameters, then advance time. Time moves in two ways: the fixture's Step
 * and RunFor run engine frames, while the Animator's own Step takes exact seconds, which the tests
 * with worked numbers use. The last fixture writes controllers and templates to a temporary folder
 * to check loading, instantiating and error reports.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

using anim_test::Controller;
using anim_test::MakeCharacter;
using nlohmann::json;

// Two still poses a quarter turn apart, so a blend is easy to read off.
void RegisterTestClips() {
  // TestA writes nothing, so bones keep their rest pose, while TestB turns ArmL by 90 degrees at
  // full strength. SetUp calls this before each test, so the same names are registered repeatedly.
  RegisterProceduralClip({"TestA", 1.0f, true, [](float, float, Pose&) {}});
  RegisterProceduralClip(
      {"TestB", 1.0f, true, [](float, float a, Pose& p) { p[Bone::ArmL].rotation = Quat::Euler(-90.0f * a, 0, 0); }});
}

// Gives the size of the turn in degrees without its direction. Where direction matters, the tests
// rotate a down vector instead.
float AngleFromRest(Transform* t, const Quaternion& rest) { return Quat::Angle(rest, t->localRotation()); }

class AnimatorTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTestClips();
  }
  // During a crossfade this is the state being entered, not the one being left.
  std::string StateOf(const Animator* a) const { return std::string(a->GetCurrentAnimatorStateInfo(0).name); }
};

// Attack leaves by exit time alone. Hit has no way out except Death, and Death has none at all, so
// tests use Play to get away from them. The content fixture writes the same text to disk as a
// controller file.
constexpr const char* kLocomotion = R"({
  "parameters": [{"name": "Walk", "type": "Bool"}, {"name": "Attack", "type": "Trigger"},
                 {"name": "Die", "type": "Trigger"}, {"name": "Hit", "type": "Trigger"}],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"},
             {"name": "Attack", "clip": "Attack"}, {"name": "Hit", "clip": "Hit"}, {"name": "Death", "clip": "Death"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"param": "Walk", "mode": "If"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"param": "Walk", "mode": "IfNot"}]},
    {"from": "Idle", "to": "Attack", "conditions": [{"param": "Attack", "mode": "If"}]},
    {"from": "Attack", "to": "Idle", "exitTime": 1.0},
    {"from": "Walk", "to": "Hit", "conditions": [{"param": "Hit", "mode": "If"}]},
    {"from": "Any State", "to": "Death", "conditions": [{"param": "Die", "mode": "If"}]}]})";

TEST_F(AnimatorTest, BoolParameterSwitchesStatesBothWays) {
  auto c = MakeCharacter();
  c.animator->SetController(Controller(kLocomotion));
  Step();
  // The JSON names no default state, so the first one listed is where the animator starts.
  EXPECT_EQ(StateOf(c.animator), "Idle");
  c.animator->SetBool("Walk", true);
  EXPECT_TRUE(c.animator->GetBool("Walk"));
  Step();
  EXPECT_EQ(StateOf(c.animator), "Walk");
  c.animator->SetBool("Walk", false);
  Step();
  EXPECT_EQ(StateOf(c.animator), "Idle");
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndWaitsUntilATransitionUsesIt) {
  auto c = MakeCharacter();
  c.animator->SetController(Controller(kLocomotion));
  c.animator->SetTrigger("Attack");
  Step();
  EXPECT_EQ(StateOf(c.animator), "Attack");
  driver->RunFor(0.85f);  // Attack is 0.8 s and leaves at its end
  EXPECT_EQ(StateOf(c.animator), "Idle");
  // Attack lasts 0.8 s, so a second firing at the start of this half second would still be showing
  // at its end.
  driver->RunFor(0.5f);
  EXPECT_EQ(StateOf(c.animator), "Idle") << "the trigger fired a second time";

  // "Hit" only leaves Walk: set in Idle it stays set and fires once Walk is reached.
  c.animator->SetTrigger("Hit");
  Step(5);
  EXPECT_EQ(StateOf(c.animator), "Idle");
  c.animator->SetBool("Walk", true);
  Step();
  EXPECT_EQ(StateOf(c.animator), "Walk");
  // The trigger was already set when Walk was entered, yet it takes another frame to fire: a frame
  // does not chain from Idle through Walk to Hit.
  Step();
  EXPECT_EQ(StateOf(c.animator), "Hit");

  // ResetTrigger withdraws one that has not fired.
  c.animator->Play("Idle");
  // Walk is still true from the steps above. Left so, Idle would move to Walk and the last check
  // would fail for a reason unrelated to the trigger.
  c.animator->SetBool("Walk", false);
  c.animator->SetTrigger("Attack");
  c.animator->ResetTrigger("Attack");
  Step();
  EXPECT_EQ(StateOf(c.animator), "Idle");
}

TEST_F(AnimatorTest, FloatThresholdsAreStrict) {
  auto controller = Controller(R"({
    "parameters": [{"name": "Speed", "type": "Float"}],
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}, {"name": "Run", "clip": "Run"}],
    "transitions": [
      {"from": "Any State", "to": "Run", "conditions": [{"param": "Speed", "mode": "Greater", "threshold": 2}]},
      {"from": "Any State", "to": "Walk", "conditions": [{"param": "Speed", "mode": "Greater", "threshold": 0.1},
                                                         {"param": "Speed", "mode": "Less", "threshold": 2}]},
      {"from": "Any State", "to": "Idle", "conditions": [{"param": "Speed", "mode": "Less", "threshold": 0.1}]}]})");
  // A speed equal to a threshold satisfies neither Greater nor Less, so the state stays as it was:
  // 0.1 keeps both Walk and Idle, and 2.0 keeps Walk. The 0.1 cases also need the threshold
  // compared as a float, because 0.1f is slightly larger than the double 0.1 and Idle would
  // otherwise leave for Walk.
  struct Case {
    float speed;
    const char* from;
    const char* expected;
  } cases[] = {{0.0f, "Walk", "Idle"}, {0.1f, "Walk", "Walk"}, {0.1f, "Idle", "Idle"}, {0.5f, "Idle", "Walk"},
               {2.0f, "Walk", "Walk"}, {2.5f, "Idle", "Run"},  {1.0f, "Run", "Walk"}};
  auto c = MakeCharacter();
  c.animator->SetController(controller);
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("speed ") + std::to_string(k.speed) + " from " + k.from);
    // Sets the starting state afresh, so a case does not depend on where the previous one ended.
    c.animator->Play(k.from);
    c.animator->SetFloat("Speed", k.speed);
    EXPECT_FLOAT_EQ(c.animator->GetFloat("Speed"), k.speed);
    Step();
    EXPECT_EQ(StateOf(c.animator), k.expected);
  }
}

TEST_F(AnimatorTest, AnyStateReachesEveryStateButDoesNotRestartItself) {
  auto c = MakeCharacter();
  c.animator->SetController(Controller(kLocomotion));
  for (const char* from : {"Idle", "Walk", "Attack"}) {
    SCOPED_TRACE(from);
    c.animator->Play(from);
    c.animator->SetTrigger("Die");
    Step();
    EXPECT_EQ(StateOf(c.animator), "Death");
  }
  driver->RunFor(0.5f);
  float before = c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  c.animator->SetTrigger("Die");
  Step();
  // A restart would throw the time back towards 0, so a larger value shows that Death simply
  // played on.
  EXPECT_GT(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);

  auto self = Controller(R"({"parameters": [{"name": "Die", "type": "Trigger"}],
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Death", "clip": "Death"}],
    "transitions": [{"from": "Any State", "to": "Death", "canTransitionToSelf": true,
                     "conditions": [{"param": "Die", "mode": "If"}]}]})");
  c.animator->SetController(self);
  // Starts 60% of the way through, so that a restart is visible as a drop to 0.
  c.animator->Play("Death", 0, 0.6f);
  c.animator->SetTrigger("Die");
  c.animator->Step(0.01f);
  // Exactly 0 after a step of 0.01 s: the step that takes the transition does not also advance the
  // state it enters.
  EXPECT_FLOAT_EQ(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, StateLengthAndNormalizedTimeFollowSpeeds) {
  auto c = MakeCharacter();
  c.animator->SetController(Controller(R"({
    "parameters": [{"name": "Mul", "type": "Float", "default": 1}],
    "states": [{"name": "Fast", "clip": "TestA", "speed": 2, "speedParameter": "Mul"}, {"name": "Once", "clip": "Attack"}]})"));
  AnimatorStateInfo info = c.animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Fast"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Fast"));
  // TestA is 1 s long and plays at 2 x 1 (state speed times the default of "Mul"), giving 0.5 s.
  EXPECT_FLOAT_EQ(info.length, 0.5f);
  // 0.25 s of a 0.5 s state is 0.5. The following 0.5 s adds one whole pass, making 1.5.
  c.animator->Step(0.25f);
  EXPECT_NEAR(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
  c.animator->Step(0.5f);
  EXPECT_NEAR(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-5f);  // loops count on

  c.animator->SetFloat("Mul", 0.5f);  // the multiplier parameter changes the length too
  // The rate is now 2 x 0.5 = 1, so the length is back to 1 s. It is read without a step in
  // between, so the change shows at once.
  EXPECT_FLOAT_EQ(c.animator->GetCurrentAnimatorStateInfo(0).length, 1.0f);

  // The Animator's speed scales progress in frames, not the state's length.
  c.animator->Play("Once");
  c.animator->speed = 0.5f;
  driver->RunFor(0.4f);
  info = c.animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.length, 0.8f);
  // 0.4 s at half speed is 0.2 s of the clip, and 0.2 / 0.8 = 0.25. The tolerance covers 16 ms of
  // clip time.
  EXPECT_NEAR(info.normalizedTime, 0.25f, 0.02f);
  c.animator->speed = 0.0f;
  Step(10);
  EXPECT_NEAR(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, info.normalizedTime, 1e-6f);
}

// An exit time fires when it is crossed, not whenever the time is beyond it. TestA lasts 1 s, so
// seconds and normalized time are the same number here.
TEST_F(AnimatorTest, ExitTimeOnALoopWaitsForTheNextPass) {
  auto c = MakeCharacter();
  c.animator->SetController(Controller(R"({
    "parameters": [{"name": "Go", "type": "Bool"}],
    "states": [{"name": "Loop", "clip": "TestA"}, {"name": "Next", "clip": "TestB"}],
    "transitions": [{"from": "Loop", "to": "Next", "exitTime": 0.5, "conditions": [{"param": "Go", "mode": "If"}]}]})"));
  c.animator->Step(0.7f);
  // Set only after 0.5 has gone by, so the first crossing found the condition unmet.
  c.animator->SetBool("Go", true);
  c.animator->Step(0.2f);  // 0.9: past 0.5 of this pass, so wait for 1.5
  EXPECT_EQ(StateOf(c.animator), "Loop");
  c.animator->Step(0.5f);  // 1.4
  EXPECT_EQ(StateOf(c.animator), "Loop");
  c.animator->Step(0.2f);  // 1.6 crosses 1.5
  EXPECT_EQ(StateOf(c.animator), "Next");
}

TEST_F(AnimatorTest, ProceduralClipMovesNamedBonesAndLeavesOthersAlone) {
  auto c = MakeCharacter();
  Transform* tail = c.Bone("Tail");
  Transform* hat = c.Bone("Hat");
  // A rest rotation other than identity, so that an animator resetting unknown bones would be
  // caught as well.
  tail->SetLocalEulerAngles({0, 0, 30});
  Quaternion tailRest = tail->localRotation(), hatRest = hat->localRotation();
  Vector3 tailPos = tail->localPosition();
  // Rest values have to be read before the controller is set and stepped, or later angles would be
  // measured from an animated pose.
  Quaternion legRest = c.Bone("LegL")->localRotation();
  Vector3 hipsRest = c.Bone("Hips")->localPosition();

  c.animator->SetController(Controller(R"({"states": [{"name": "Walk", "clip": "Walk"}]})"));
  c.animator->Step(0.25f);  // a quarter cycle: the left leg is fully forward
  // Turning a down vector by the bone's rotation gives the direction the limb points in. A z of
  // 0.3 means a swing of about 17 degrees.
  Vector3 legL = c.Bone("LegL")->localRotation() * Vec3::down;
  Vector3 legR = c.Bone("LegR")->localRotation() * Vec3::down;
  EXPECT_GT(legL.z, 0.3f) << "left leg should swing forward (+Z)";
  EXPECT_LT(legR.z, -0.3f) << "right leg should swing back";
  Vector3 armL = c.Bone("ArmL")->localRotation() * Vec3::down;
  EXPECT_LT(armL.z, 0.0f) << "arms swing against the legs";
  EXPECT_GT(AngleFromRest(c.Bone("LegL"), legRest), 20.0f);
  EXPECT_NE(c.Bone("Hips")->localPosition(), hipsRest);  // the gait bobs the hips

  // Compared exactly, without tolerance, because bones that the clip does not name must not be
  // written at all.
  EXPECT_EQ(tail->localRotation(), tailRest);
  EXPECT_EQ(tail->localPosition(), tailPos);
  EXPECT_EQ(hat->localRotation(), hatRest);

  // Offsets are from the rest pose, not cumulative: a full cycle brings the leg back.
  c.animator->Play("Walk");
  // Play restarts the state that is already running. Had it gone on from 0.25, this step would end
  // at 1.25, with the leg fully forward again.
  c.animator->Step(1.0f);
  EXPECT_LT(AngleFromRest(c.Bone("LegL"), legRest), 0.5f);
}

TEST_F(AnimatorTest, EveryBuiltInClipRunsOnACharacterMissingMostBones) {
  auto c = MakeCharacter(/*withBones=*/false);
  json states = json::array();
  // State and clip share a name, so the loop below can play a clip by its own name.
  for (const char* clip : {"Idle", "Walk", "Run", "StraightRun", "Attack", "Jump01", "Jump02", "Jump03",
                           "Walk Backwards", "Faint", "Death", "Hit"})
    states.push_back({{"name", clip}, {"clip", clip}});
  c.animator->SetController(AnimatorController::Parse({{"states", states}}, "all.controller"));
  Quaternion rest = c.Bone("LegL")->localRotation();
  bool legMoved = false;
  for (const auto& s : states) {
    c.animator->Play(s["name"].get<std::string>());
    // Ten steps of 0.05 s sample half a second of the clip.
    for (int i = 0; i < 10; ++i) c.animator->Step(0.05f);
    legMoved = legMoved || AngleFromRest(c.Bone("LegL"), rest) > 1.0f;
    Quaternion q = c.Bone("LegL")->localRotation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x)) << s["name"];
  }
  // One clip that moves the leg is enough, as some may leave it nearly still. Without this check
  // the test would pass even if no pose were applied.
  EXPECT_TRUE(legMoved);
  EXPECT_EQ(c.Bone("Pelvis")->localPosition(), Vector3(0, 0.9f, 0));  // not a bone name: untouched
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesPoseAndState) {
  auto c = MakeCharacter();
  c.animator->SetController(Controller(R"({"states": [{"name": "Run", "clip": "Run"}]})"));
  Step(7);
  Transform* arm = c.Bone("ArmL");
  Quaternion frozen = arm->localRotation();
  float time = c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  c.animator->SetEnabled(false);
  Step(13);
  EXPECT_EQ(arm->localRotation(), frozen);
  EXPECT_FLOAT_EQ(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, time);
  c.animator->SetEnabled(true);
  Step(3);
  // Three frames from a fresh start would give less than the seven played before the pause, so the
  // state resumed where it stopped.
  EXPECT_GT(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, time);

  c.root->SetActive(false);  // so does deactivating the character
  time = c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  Step(5);
  EXPECT_FLOAT_EQ(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, time);
}

TEST_F(AnimatorTest, CrossfadeBlendsRotationsOverItsDuration) {
  auto c = MakeCharacter();
  c.animator->SetController(Controller(R"({
    "parameters": [{"name": "Raise", "type": "Bool"}],
    "states": [{"name": "Down", "clip": "TestA"}, {"name": "Up", "clip": "TestB"}],
    "transitions": [{"from": "Down", "to": "Up", "duration": 0.2, "conditions": [{"param": "Raise", "mode": "If"}]}]})"));
  Transform* arm = c.Bone("ArmL");
  Quaternion rest = arm->localRotation();
  c.animator->Step(0.1f);
  c.animator->SetBool("Raise", true);
  // A step of zero length takes the transition without using up blend time, so the steps below
  // count from the very start of the 0.2 s.
  c.animator->Step(0.0f);  // the transition starts
  EXPECT_TRUE(c.animator->IsInTransition(0));
  EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName("Up"));
  EXPECT_TRUE(c.animator->GetPreviousAnimatorStateInfo(0).IsName("Down"));
  c.animator->Step(0.05f);
  // 0.05 of 0.2 s is a quarter of the blend, and a quarter of 90 degrees is 22.5. The next step
  // reaches half, 45.
  EXPECT_NEAR(AngleFromRest(arm, rest), 22.5f, 0.5f);
  c.animator->Step(0.05f);
  EXPECT_NEAR(AngleFromRest(arm, rest), 45.0f, 0.5f);
  // Brings the total to 0.21 s, just past the duration, so rounding cannot leave the blend
  // unfinished.
  c.animator->Step(0.11f);
  EXPECT_FALSE(c.animator->IsInTransition(0));
  EXPECT_NEAR(AngleFromRest(arm, rest), 90.0f, 0.5f);

  // CrossFade from code: same blend, back down.
  c.animator->CrossFade("Down", 0.2f);
  c.animator->Step(0.1f);
  EXPECT_NEAR(AngleFromRest(arm, rest), 45.0f, 0.5f);
}

TEST_F(AnimatorTest, UnknownParametersWarnOnceAndChangeNothing) {
  auto c = MakeCharacter();
  c.animator->SetController(Controller(kLocomotion));
  for (int i = 0; i < 3; ++i) c.animator->SetBool("Wlak", true);
  c.animator->SetFloat("Walk", 1.0f);  // wrong type
  c.animator->Play("Nowhere");
  // Reading an unknown Bool gives false. This lookup uses the misspelt name too, and the count
  // below must still be one.
  EXPECT_FALSE(c.animator->GetBool("Wlak"));
  EXPECT_FALSE(c.animator->GetBool("Walk"));
  int warnings = 0;
  for (const auto& e : Log::Entries())
    if (e.level == LogLevel::Warning && e.message.find("\"Wlak\"") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(Log::Contains("\"Walk\" is of another type", LogLevel::Warning));
  EXPECT_TRUE(Log::Contains("no state named \"Nowhere\"", LogLevel::Warning));
  EXPECT_EQ(StateOf(c.animator), "Idle");

  // With nothing to run, both setting a trigger and stepping a frame must get through, leaving a
  // warning.
  auto bare = MakeCharacter();  // no controller at all
  bare.animator->SetTrigger("Attack");
  Step();
  EXPECT_TRUE(Log::Contains("no controller", LogLevel::Warning));
}

class AnimatorContentTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    root = testing_support::MakeTempDir("anim-content");
    std::filesystem::create_directories(root / "Anim");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // folder is handed over as a content root.
    std::ofstream(root / "Anim/Zombie.controller") << kLocomotion;
    std::ofstream(root / "Anim/Broken.controller") << R"({"states": [{"name": "A", "clip": "Nope"}]})";
    std::ofstream(root / "Zombie.prefab") << R"({"name": "Zombie", "components": [
        {"type": "Animator", "controller": "Anim/Zombie", "speed": 1.5}],
      "children": [{"name": "Hips", "children": [{"name": "LegL"}, {"name": "LegR"}]}]})";
    // The JSON is well formed and only the type of "speed" is wrong, so the fault does not show
    // until the component is built.
    std::ofstream(root / "Bad.prefab") << R"({"name": "Bad", "components": [{"type": "Animator", "speed": "fast"}]})";
    return {root};
  }
  void TearDown() override {
    // The engine goes down first, while its content folder still exists.
    EngineTest::TearDown();
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
};

TEST_F(AnimatorContentTest, TemplatesLoadTheControllerAndBadFilesAreReported) {
  // The templates name their component as "Animator", so the type has to be registered before they
  // are instantiated.
  RegisterAnimComponents();
  auto tmpl = Resources::Load<Template>("Zombie");
  ASSERT_TRUE(tmpl);
  GameObject* zombie = Instantiate(*tmpl);
  ASSERT_NE(zombie, nullptr);
  auto* animator = zombie->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_FLOAT_EQ(animator->speed, 1.5f);
  ASSERT_TRUE(animator->controller);
  animator->SetBool("Walk", true);
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  Step(10);
  // The template gives LegL no rotation, so its rest is identity and the angle from identity is
  // the swing itself.
  EXPECT_GT(Quat::Angle(Quat::identity, zombie->transform()->Find("Hips/LegL")->localRotation()), 1.0f);

  // The controller parser throws on such data, but loading through Resources turns that into a
  // null result and a logged error.
  EXPECT_EQ(Resources::Load<AnimatorController>("Anim/Broken"), nullptr);
  EXPECT_TRUE(Log::Contains("Broken.controller", LogLevel::Error));
  EXPECT_TRUE(Log::Contains("no clip named \"Nope\"", LogLevel::Error));

  auto bad = Resources::Load<Template>("Bad");
  // Loading the template succeeds. The bad field is found by Instantiate, which returns null
  // instead of a half-built object.
  ASSERT_TRUE(bad);
  EXPECT_EQ(Instantiate(*bad), nullptr);
  EXPECT_TRUE(Log::Contains("speed", LogLevel::Error));
}

}  // namespace
}  // namespace engine
