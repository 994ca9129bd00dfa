/*
 * Turns a parsed JSON state machine into tables linked by index, and looks entries up in them.
 * Parse works in a fixed order, parameters, states, default state, then transitions, because each
 * part resolves names against the tables filled before it. Names become vector indices, with -1
 * for none, so entries of a finished controller can't be reordered or erased without renumbering
 * those links. A rejected field throws through Fail and the half-built controller is dropped.
 * RegisterAnimResources ties Parse to the resource store.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <set>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/JsonFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Never returns, so code after a check may rely on it: Parse indexes c->parameters right after
// testing an index for -1.
[[noreturn]] void Fail(const std::string& where, const std::string& why) { throw ResourceError(where + ": " + why); }

// Run on an object before its fields are read, since the readers below take it for granted that j
// is an object. A misspelt optional key would otherwise quietly leave its default in force; here
// "exittime" in the first transition fails as "transitions[0].exittime: unknown field".
void CheckKeys(const Json& j, const std::string& where, std::initializer_list<const char*> known) {
  if (!j.is_object()) Fail(where, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) Fail(where + "." + it.key(), "unknown field");
  }
}

// Gives an empty string only when an optional key is absent. A key that is present but empty is an
// error, so callers can use empty() to mean "not given".
std::string Str(const Json& j, const char* key, const std::string& where, bool required) {
  if (!j.contains(key)) {
    if (required) Fail(where + "." + key, "missing");
    return {};
  }
  if (!j[key].is_string() || j[key].get<std::string>().empty()) Fail(where + "." + key, "expected a name");
  return j[key].get<std::string>();
}

// Both bounds are inclusive: with 0 to 60, a value of 60 passes and 61 throws. The fallback is
// returned as it is, without the range check.
float Num(const Json& j, const char* key, const std::string& where, float fallback, float lo, float hi) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) Fail(where + "." + key, "expected a number");
  double v = j[key].get<double>();
  // Written as a negated "inside" test so that NaN, which fails every comparison, is rejected too.
  if (!(v >= lo && v <= hi)) {
    std::ostringstream s;
    s << "must be between " << lo << " and " << hi << ", got " << v;
    Fail(where + "." + key, s.str());
  }
  return static_cast<float>(v);
}

bool Flag(const Json& j, const char* key, const std::string& where, bool fallback) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_boolean()) Fail(where + "." + key, "expected true or false");
  return j[key].get<bool>();
}

// Returns a reference into j, so j must outlive it. The empty list is static because a missing key
// must also yield a reference that stays valid after the return.
const Json& List(const Json& j, const char* key, const std::string& where) {
  static const Json empty = Json::array();
  if (!j.contains(key)) return empty;
  if (!j[key].is_array()) Fail(where + "." + key, "expected a list");
  return j[key];
}

}  // namespace

// Each nested element extends the path in `at` with its zero-based index, so an error in the third
// state starts with what + ".states[2]". Only the top level accepts a "comment" key, which is then
// ignored.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const Json& data, const std::string& what) {
  CheckKeys(data, what, {"parameters", "defaultState", "states", "transitions", "comment"});
  auto c = std::make_shared<AnimatorController>();

  const Json& params = List(data, "parameters", what);
  for (size_t i = 0; i < params.size(); ++i) {
    std::string at = what + ".parameters[" + std::to_string(i) + "]";
    CheckKeys(params[i], at, {"name", "type", "default"});
    AnimatorParameter p;
    p.name = Str(params[i], "name", at, true);
    p.hash = Animator::StringToHash(p.name);
    std::string type = Str(params[i], "type", at, true);
    if (type == "Float")
      p.type = AnimatorParameterType::Float;
    else if (type == "Int")
      p.type = AnimatorParameterType::Int;
    else if (type == "Bool")
      p.type = AnimatorParameterType::Bool;
    else if (type == "Trigger")
      p.type = AnimatorParameterType::Trigger;
    else
      Fail(at + ".type", "unknown type \"" + type + "\" (Float, Int, Bool or Trigger)");
    if (params[i].contains("default")) {
      const Json& d = params[i]["default"];
      // A Float accepts whole numbers as well, so 0 is fine, but an Int refuses 1.0 because JSON
      // holds that as a floating-point number. A Trigger takes a boolean, like a Bool.
      bool ok = p.type == AnimatorParameterType::Float ? d.is_number()
                : p.type == AnimatorParameterType::Int ? d.is_number_integer()
                                                       : d.is_boolean();
      if (!ok) Fail(at + ".default", "does not match the type " + type);
      if (p.type == AnimatorParameterType::Float)
        p.defaultFloat = d.get<float>();
      else if (p.type == AnimatorParameterType::Int)
        p.defaultInt = d.get<int>();
      else
        p.defaultBool = d.get<bool>();
    }
    // Compared by hash, because parameters are looked up by hash alone. Two different names
    // sharing a hash are therefore refused as well, and each hash finds one parameter at most.
    if (c->FindParameter(p.hash) >= 0) Fail(at + ".name", "parameter \"" + p.name + "\" is declared twice");
    c->parameters.push_back(std::move(p));
  }

  const Json& states = List(data, "states", what);
  if (states.empty()) Fail(what + ".states", "a controller needs at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    std::string at = what + ".states[" + std::to_string(i) + "]";
    CheckKeys(states[i], at, {"name", "clip", "loop", "speed", "speedParameter", "amplitude", "length"});
    AnimatorStateDef s;
    s.name = Str(states[i], "name", at, true);
    // Transitions use this name in "from" to mean every state, so a real state called that could
    // never be told apart.
    if (s.name == "Any State") Fail(at + ".name", "\"Any State\" is reserved");
    s.hash = Animator::StringToHash(s.name);
    if (c->FindState(s.name) >= 0) Fail(at + ".name", "state \"" + s.name + "\" is declared twice");
    std::string clip = Str(states[i], "clip", at, false);
    if (!clip.empty()) {
      s.clip = FindProceduralClip(clip);
      if (!s.clip) {
        std::string known;
        for (const auto& n : ProceduralClipNames()) known += (known.empty() ? "" : ", ") + n;
        Fail(at + ".clip", "no clip named \"" + clip + "\" (known: " + known + ")");
      }
      // The clip's own length and loop become the fallbacks for the optional fields read next.
      // "Run" brings 0.6 s, which "length": 0.3 would override; without a clip the struct's 1 s
      // and looping apply. They are copied here, so a later change to the clip's length doesn't
      // reach this state.
      s.length = s.clip->length;
      s.loop = s.clip->loop;
    }
    s.length = Num(states[i], "length", at, s.length, 0.01f, 3600.0f);
    s.loop = Flag(states[i], "loop", at, s.loop);
    s.speed = Num(states[i], "speed", at, 1.0f, -100.0f, 100.0f);
    s.amplitude = Num(states[i], "amplitude", at, 1.0f, 0.0f, 10.0f);
    std::string speedParam = Str(states[i], "speedParameter", at, false);
    if (!speedParam.empty()) {
      // Stored as an index, which is why the parameters have to be complete before the first state
      // is read.
      s.speedParameter = c->FindParameter(Animator::StringToHash(speedParam));
      if (s.speedParameter < 0 || c->parameters[s.speedParameter].type != AnimatorParameterType::Float)
        Fail(at + ".speedParameter", "\"" + speedParam + "\" is not a declared Float parameter");
    }
    c->states.push_back(std::move(s));
  }

  // Without this key defaultState stays 0, the first state in the file, which exists because an
  // empty list was refused above.
  if (data.contains("defaultState")) {
    std::string name = Str(data, "defaultState", what, true);
    c->defaultState = c->FindState(name);
    if (c->defaultState < 0) Fail(what + ".defaultState", "no state named \"" + name + "\"");
  }

  const Json& transitions = List(data, "transitions", what);
  for (size_t i = 0; i < transitions.size(); ++i) {
    std::string at = what + ".transitions[" + std::to_string(i) + "]";
    const Json& tj = transitions[i];
    CheckKeys(tj, at, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorTransition t;
    std::string from = Str(tj, "from", at, true), to = Str(tj, "to", at, true);
    // FindState's "not found" and kAnyState are both -1. The check inside this branch keeps a
    // misspelt source from turning into an Any State transition.
    if (from != "Any State") {
      t.from = c->FindState(from);
      if (t.from < 0) Fail(at + ".from", "no state named \"" + from + "\"");
    }
    t.to = c->FindState(to);
    if (t.to < 0) Fail(at + ".to", "no state named \"" + to + "\"");
    // The presence of the key decides, not its value: "exitTime": 0 still counts as having an exit
    // time.
    t.hasExitTime = tj.contains("exitTime");
    t.exitTime = Num(tj, "exitTime", at, 1.0f, 0.0f, 1000.0f);
    t.duration = Num(tj, "duration", at, 0.0f, 0.0f, 60.0f);
    t.canTransitionToSelf = Flag(tj, "canTransitionToSelf", at, false);
    const Json& conds = List(tj, "conditions", at);
    for (size_t k = 0; k < conds.size(); ++k) {
      std::string cat = at + ".conditions[" + std::to_string(k) + "]";
      CheckKeys(conds[k], cat, {"param", "mode", "threshold"});
      AnimatorCondition cond;
      std::string param = Str(conds[k], "param", cat, true);
      cond.parameter = c->FindParameter(Animator::StringToHash(param));
      if (cond.parameter < 0) Fail(cat + ".param", "no parameter named \"" + param + "\"");
      std::string mode = Str(conds[k], "mode", cat, true);
      AnimatorParameterType type = c->parameters[cond.parameter].type;
      bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
      if (mode == "If")
        cond.mode = AnimatorConditionMode::If;
      else if (mode == "IfNot")
        cond.mode = AnimatorConditionMode::IfNot;
      else if (mode == "Greater")
        cond.mode = AnimatorConditionMode::Greater;
      else if (mode == "Less")
        cond.mode = AnimatorConditionMode::Less;
      else if (mode == "Equals")
        cond.mode = AnimatorConditionMode::Equals;
      else if (mode == "NotEqual")
        cond.mode = AnimatorConditionMode::NotEqual;
      else
        Fail(cat + ".mode", "unknown mode \"" + mode + "\" (If, IfNot, Greater, Less, Equals, NotEqual)");
      // The mode must suit the parameter's type in both directions: If and IfNot go with Bool and
      // Trigger and nothing else does. Equals on a Float passes the first half of the test but
      // fails the second, while Greater on a Float passes both.
      bool wantsBool = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
      bool wantsInt = cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual;
      if (wantsBool != boolish || (wantsInt && type != AnimatorParameterType::Int))
        Fail(cat + ".mode", "\"" + mode + "\" does not apply to the parameter \"" + param + "\"");
      // If and IfNot compare with nothing, so only the other modes must name a threshold rather
      // than fall back to 0.
      if (!wantsBool && !conds[k].contains("threshold")) Fail(cat + ".threshold", "missing");
      cond.threshold = Num(conds[k], "threshold", cat, 0.0f, -1e9f, 1e9f);
      t.conditions.push_back(cond);
    }
    if (t.conditions.empty() && !t.hasExitTime) Fail(at, "a transition needs conditions, an exit time or both");
    // Taken before the push_back below, so it is the position this transition is about to get.
    // Both index lists grow in file order, which sets the priority among transitions that could
    // fire together.
    int index = static_cast<int>(c->transitions.size());
    if (t.from == AnimatorTransition::kAnyState)
      c->anyStateTransitions.push_back(index);
    else
      c->states[t.from].transitions.push_back(index);
    c->transitions.push_back(std::move(t));
  }
  return c;
}

// Linear search for an exact, case-sensitive match. Parse also calls it on the partly filled list,
// where it sees just the states read so far; that is how duplicates are caught.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// State hashes, unlike parameter hashes, aren't checked for collisions in Parse; the first state
// in file order wins.
int AnimatorController::FindStateByHash(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].hash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

// The static's initialiser runs on the first call only, so later calls don't register the type
// again.
void RegisterAnimResources() {
  static bool done = [] {
    ResourceStore::RegisterType<AnimatorController>({".controller"}, [](const std::filesystem::path& file) {
      const JsonFile json = JsonFile::Read(file);
      return AnimatorController::Parse(json.data(), json.name());
    });
    return true;
  }();
  (void)done;
}

}  // namespace engine
