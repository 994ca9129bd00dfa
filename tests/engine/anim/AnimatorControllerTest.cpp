/*
 * Checks how controller JSON becomes states, parameters and transitions, and how faulty JSON is
 * refused. One test parses a valid controller and reads the resolved indices, clip data and flags.
 * The other feeds in a table of faulty ones and compares the text of the ResourceError. No
 * character or engine fixture is needed, because only parsing is exercised.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimatorController.h"

namespace engine {
namespace {

using nlohmann::json;

TEST(AnimatorControllerTest, ParsesStatesParametersAndTransitions) {
  auto c = anim_test::Controller(R"({
    "parameters": [{"name": "Walk", "type": "Bool"}, {"name": "Speed", "type": "Float", "default": 1.5}],
    "defaultState": "Walk",
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk", "speed": 2, "speedParameter": "Speed"},
               {"name": "Death", "clip": "Death"}, {"name": "Wait", "length": 0.5}],
    "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"param": "Walk", "mode": "If"}], "duration": 0.2},
                    {"from": "Any State", "to": "Death", "exitTime": 0.5}]})");
  ASSERT_EQ(c->states.size(), 4u);
  // The name is resolved to an index in declaration order: "Walk" is the second state, hence 1.
  EXPECT_EQ(c->defaultState, 1);
  EXPECT_FLOAT_EQ(c->parameters[1].defaultFloat, 1.5f);
  EXPECT_FLOAT_EQ(c->states[0].length, 2.0f);  // the clip's own length and looping
  EXPECT_TRUE(c->states[0].loop);
  EXPECT_FALSE(c->states[2].loop);
  // "Wait" names no clip, so the pointer stays null and the length comes from the JSON.
  EXPECT_EQ(c->states[3].clip, nullptr);
  EXPECT_FLOAT_EQ(c->states[3].length, 0.5f);
  // An index into `parameters`, where "Speed" is the second entry.
  EXPECT_EQ(c->states[1].speedParameter, 1);
  ASSERT_EQ(c->states[0].transitions.size(), 1u);
  // The "Any State" transition gets a list of its own, while `transitions` holds both in file
  // order, which the next two checks rely on.
  ASSERT_EQ(c->anyStateTransitions.size(), 1u);
  EXPECT_TRUE(c->transitions[1].hasExitTime);
  EXPECT_FALSE(c->transitions[0].hasExitTime);
}

// The inputs are all well-formed JSON, so what fails is the controller's own validation. Where a
// fragment holds a path such as states[0].clip, the message must lead to the exact field.
TEST(AnimatorControllerTest, BadDataNamesTheField) {
  struct Case {
    const char* json;
    const char* fragment;
  } cases[] = {
      {R"({"states": []})", "at least one state"},
      {R"({"states": [{"name": "A", "clip": "Wallk"}]})", "states[0].clip: no clip named \"Wallk\""},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "declared twice"},
      {R"({"states": [{"name": "A", "lenght": 1}]})", "states[0].lenght: unknown field"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: no state named \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
       "transitions[0].to: no state named \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "needs conditions, an exit time"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "Run", "mode": "If"}]}]})",
       "conditions[0].param: no parameter named \"Run\""},
      {R"({"parameters": [{"name": "S", "type": "Float"}], "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "S", "mode": "If"}]}]})",
       "does not apply"},
      {R"({"parameters": [{"name": "S", "type": "Float"}], "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "S", "mode": "Greater"}]}]})",
       "threshold: missing"},
      {R"({"parameters": [{"name": "S", "type": "Float"}], "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "S", "mode": "Above", "threshold": 1}]}]})",
       "unknown mode \"Above\""},
      {R"({"parameters": [{"name": "S", "type": "Number"}], "states": [{"name": "A"}]})", "unknown type \"Number\""},
      {R"({"parameters": [{"name": "S", "type": "Bool", "default": 1.5}], "states": [{"name": "A"}]})",
       "does not match"},
      {R"({"states": [{"name": "A", "speed": "fast"}]})", "states[0].speed: expected a number"},
      {R"({"states": [{"name": "A", "speedParameter": "Nope"}]})", "not a declared Float parameter"},
      {R"({"states": [{"name": "Any State"}]})", "reserved"},
      {R"([1, 2])", "expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      anim_test::Controller(c.json);
      // Reached only when parsing succeeded. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "no error";
    } catch (const ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
      // Naming the field is not enough: the message must also carry the source name that the
      // helper passed in.
      EXPECT_NE(std::string(e.what()).find("test.controller"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
