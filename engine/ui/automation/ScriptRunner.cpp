/*
 * Plays a text script of UI commands against a running engine: it finds controls by name, presses,
 * drags and types through simulated input, steps frames and checks the results. Run hands the
 * whole text to Parse, which looks up each verb in the table filled by AddBuiltins and checks its
 * arguments; only then are the commands executed in order, up to the first failure. Press and Drag
 * first ask PressPoint, which refuses a control that is hidden, covered or disabled. They then
 * feed events to InputState and step frames so that the UI handles them.
 */
#include "engine/ui/automation/ScriptRunner.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UI.h"

namespace engine::ui::automation {

namespace {

// The '\r' is stripped too, so a script saved with CRLF line ends reads the same as one with LF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// One token: a "quoted string" with \" \\ \n \t escapes, or a run of non-blank characters.
bool NextToken(std::string_view& rest, std::string& out, std::string& error) {
  rest = Trim(rest);
  out.clear();
  // False with error left empty means the line has run out; false with error set means a broken
  // quote. Parse tells the two apart to choose between the usage line and the message.
  if (rest.empty()) return false;
  if (rest.front() != '"') {
    size_t end = rest.find_first_of(" \t");
    // Quotes and backslashes inside an unquoted token are plain characters; only a leading quote
    // turns escapes on.
    out = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    return true;
  }
  size_t i = 1;
  for (; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '"') break;
    // The character after a backslash is consumed here, so \" does not end the string. An unknown
    // escape such as \x yields just x, and a backslash as the last character stays literal, after
    // which the missing quote is reported.
    if (c == '\\' && i + 1 < rest.size()) {
      char n = rest[++i];
      out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
    } else {
      out += c;
    }
  }
  if (i >= rest.size()) {
    error = "a quoted string is not closed";
    return false;
  }
  // Nothing has to separate the closing quote from what follows: "a"b leaves b as the next token.
  rest = rest.substr(i + 1);
  return true;
}

// The rest of the line as TEXT: one quoted string, or the raw remainder.
bool RestAsText(std::string_view rest, std::string& out, std::string& error) {
  rest = Trim(rest);
  if (rest.empty()) {
    error = "needs TEXT (write \"\" for an empty text)";
    return false;
  }
  // Unquoted text is taken as it stands, with its inner blanks, quotes and backslashes. Text with
  // blanks at its ends or with a newline in it has to be quoted.
  if (rest.front() != '"') {
    out = std::string(rest);
    return true;
  }
  if (!NextToken(rest, out, error)) return false;
  if (!Trim(rest).empty()) {
    error = "unexpected text after the closing quote";
    return false;
  }
  return true;
}

// Accepts a string only if the whole of it is a number in range: for "12x" from_chars stops at the
// x, so r.ptr is short of the end. A leading '+' or blank is refused, and the locale plays no
// part.
bool ParseInt(const std::string& s, long long& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// from_chars also reads "inf" and "nan", hence the isfinite test; the range checks and frame
// counts built on this need a finite number.
bool ParseFloat(const std::string& s, float& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// The caller supplies the two accepted words; v is left alone when neither matches.
bool ParseBool(const std::string& s, bool& v, const char* yes, const char* no) {
  if (s == yes)
    v = true;
  else if (s == no)
    v = false;
  else
    return false;
  return true;
}

// Writes text the way NextToken reads it back, with quotes, backslashes and newlines escaped, so a
// value shown in a message can be pasted into a script.
std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string PathOf(const GameObject* go) { return go ? go->transform()->GetPath() : std::string("?"); }

// A preference as text, whatever type it was stored with.
bool PrefText(const std::string& key, std::string& out, std::string& type) {
  if (!PlayerPrefs::HasKey(key)) return false;
  // The stored type is found by asking twice with different defaults: if the default shows
  // through, the answers differ and the value is not taken as an int. The float test below works
  // the same way.
  int a = PlayerPrefs::GetInt(key, INT_MIN), b = PlayerPrefs::GetInt(key, INT_MAX);
  if (a == b) {
    out = std::to_string(a);
    type = "int";
    return true;
  }
  float fa = PlayerPrefs::GetFloat(key, -3.0e38f), fb = PlayerPrefs::GetFloat(key, 3.0e38f);
  if (fa == fb) {
    char buf[64];
    // to_chars gives the shortest text that reads back as the same float, so 0.1f prints as 0.1
    // and not as a long decimal.
    auto r = std::to_chars(buf, buf + sizeof buf, fa);
    out.assign(buf, r.ptr);
    type = "float";
    return true;
  }
  out = PlayerPrefs::GetString(key, "");
  type = "string";
  return true;
}

// The visible part of a control: its screen rectangle cut by the masks above it and the screen.
Rect2D VisibleRect(RectTransform* rt, Vector2 screen) {
  Rect2D r = rt->screenRect();
  auto cut = [&r](const Rect2D& o) {
    float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    // The rectangle shrinks to the overlap: x 0..100 cut by 80..150 leaves x 80, width 20. With no
    // overlap the width or height is held at 0, which PressPoint takes as outside the visible
    // area.
    float x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  };
  // The walk starts at the parent, so a RectMask2D on the control itself does not cut it, and
  // disabled masks are passed over.
  for (Transform* t = rt->parent(); t; t = t->parent())
    if (auto* mask = t->gameObject()->GetComponent<RectMask2D>(); mask && mask->enabled())
      if (auto* mrt = dynamic_cast<RectTransform*>(t)) cut(mrt->screenRect());
  cut({0, 0, screen.x, screen.y});
  return r;
}

// found is overwritten on the way up, so the outermost active and enabled canvas wins; the result
// is null if there is none at or above go.
Canvas* RootCanvasOf(GameObject* go) {
  Canvas* found = nullptr;
  for (Transform* t = go->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) found = c;
  return found;
}

// Depth first, the parent before its children, starting at go itself. This is the order the K in
// "name#K" counts in, and inactive objects are not filtered out here.
void Collect(GameObject* go, std::string_view name, std::vector<GameObject*>& out) {
  if (go->name == name) out.push_back(go);
  for (Transform* child : go->transform()->children()) Collect(child->gameObject(), name, out);
}

}  // namespace

// The upper limit also keeps the frame counts derived from it small enough for an int: 100000 s at
// 60 frames a second is 6000000 steps.
bool ParseScriptSeconds(const std::string& text, float& seconds) {
  return ParseFloat(text, seconds) && seconds >= 0 && seconds <= 100'000;
}

namespace {

// "name#3" -> ("name", 3); a name without a well-formed "#K" suffix is taken whole.
std::string_view SplitIndex(std::string_view name, long long& index) {
  // -1 tells FindControl that no index was given.
  index = -1;
  size_t hash = name.rfind('#');
  // A '#' at either end is part of the name, so "#3" and "Item#" are looked up whole, as is
  // "Item#x" further down.
  if (hash == std::string_view::npos || hash == 0 || hash + 1 == name.size()) return name;
  std::string digits(name.substr(hash + 1));
  long long k = 0;
  if (!ParseInt(digits, k) || k < 0) return name;
  index = k;
  return name.substr(0, hash);
}

// The prefix every time-out message shares: "after 5 s".
std::string After(float seconds) {
  char buf[32];
  // %g drops needless zeros: 5.0 prints as "after 5 s" and 2.5 as "after 2.5 s".
  std::snprintf(buf, sizeof buf, "after %g s", static_cast<double>(seconds));
  return buf;
}

// Matches of a plain name or a path below one root, in hierarchy order.
void MatchesIn(GameObject* root, std::string_view name, std::vector<GameObject*>& out) {
  size_t slash = name.find('/');
  std::string_view first = name.substr(0, slash);
  std::vector<GameObject*> heads;
  // The first path part may match at any depth, including root itself; each such head is then
  // followed on its own.
  Collect(root, first, heads);
  if (slash == std::string_view::npos) {
    out.insert(out.end(), heads.begin(), heads.end());
    return;
  }
  for (GameObject* head : heads) {
    GameObject* at = head;
    std::string_view rest = name.substr(slash + 1);
    // For "Panel/Row/Label" this takes one part a turn: Row moves at to a single object, then
    // Label, having no further slash, collects the matches below it and ends the loop. A head
    // whose path breaks off adds nothing.
    while (at && !rest.empty()) {
      size_t s = rest.find('/');
      std::string_view part = rest.substr(0, s);
      if (s == std::string_view::npos) {
        // The last step gives every match: the direct children of that name, else the descendants.
        std::vector<GameObject*> last;
        for (Transform* child : at->transform()->children())
          if (child->gameObject()->name == part) last.push_back(child->gameObject());
        // Deeper descendants count only when no direct child has the name, so a path can skip
        // levels without picking up nested namesakes.
        if (last.empty())
          for (Transform* child : at->transform()->children()) Collect(child->gameObject(), part, last);
        out.insert(out.end(), last.begin(), last.end());
        at = nullptr;
        break;
      }
      Transform* direct = at->transform()->Find(part);
      // A middle step follows one object only: a direct child if Find has one, else a deeper
      // descendant. A result equal to the starting object would make no progress, so it is not
      // taken as a direct child.
      Transform* found = direct && direct != at->transform() ? direct : at->transform()->FindDeep(part);
      at = found ? found->gameObject() : nullptr;
      // The name is compared again so that a lookup result with any other name ends this path.
      if (at && at->name != part) at = nullptr;
      rest = rest.substr(s + 1);
    }
    // at is still set here only when the name ended in a slash, as in "Panel/"; otherwise the last
    // step or a failed lookup has cleared it.
    if (at) out.push_back(at);
  }
}

std::string CheckFrames(const std::vector<std::string>& a) {
  long long n = 0;
  // An empty result means the arguments are good. The limit also lets the step command use stoi on
  // the same text without overflow.
  if (!ParseInt(a[0], n) || n < 0 || n > 10'000'000)
    return "FRAMES must be a whole number from 0 to 10000000, got '" + a[0] + "'";
  return "";
}

// i is the place of SECONDS among the arguments: 0 for wait, 1 for the commands that put a name
// first.
std::string CheckSecondsAt(const std::vector<std::string>& a, size_t i) {
  float f = 0;
  if (!ParseScriptSeconds(a[i], f)) return "SECONDS must be a number from 0 to 100000, got '" + a[i] + "'";
  return "";
}

// Reads a[1] without a size test, because Parse collects the declared number of tokens before it
// calls a check.
std::string CheckTrueFalse(const std::vector<std::string>& a) {
  bool b = false;
  return ParseBool(a[1], b, "true", "false") ? "" : "expected true or false, got '" + a[1] + "'";
}

}  // namespace

// ---- the command table ------------------------------------------------------------------------

void ScriptRunner::AddCommand(ScriptVerb verb) {
  // A verb that is already known is replaced in place, so a later registration can override a
  // builtin one and the order of the list stays.
  for (ScriptVerb& v : verbs_)
    if (v.verb == verb.verb) {
      v = std::move(verb);
      return;
    }
  verbs_.push_back(std::move(verb));
}

const ScriptVerb* ScriptRunner::FindVerb(std::string_view verb) const {
  // The result points into verbs_, so it must not be kept across a call to AddCommand, which may
  // move the elements.
  for (const ScriptVerb& v : verbs_)
    if (v.verb == verb) return &v;
  return nullptr;
}

// Each entry gives the verb, how many tokens it takes, whether the rest of the line follows as
// TEXT, the usage line, an optional check and the action. An action returns false to fail the run
// and puts the reason in error. Actions convert numbers without testing them, because the check
// has already passed them during parsing; a change to one has to be matched in the other.
void ScriptRunner::AddBuiltins() {
  using Args = std::vector<std::string>;
  // Captured by value in the actions, since they are stored in verbs_ and run after AddBuiltins
  // has returned.
  auto find = [](ScriptRunner& r, const std::string& name, std::string& error) -> GameObject* {
    std::string why;
    GameObject* go = r.FindControl(name, &why);
    if (!go) error = why;
    return go;
  };
  auto sceneName = [](ScriptRunner& r) { return r.engine_.scenes().activeScene().name; };

  AddCommand({"step", 1, false, "step FRAMES", CheckFrames, [](ScriptRunner& r, const ScriptCommand& c, std::string&) {
                r.Step(std::stoi(c.args[0]));
                return true;
              }});
  AddCommand({"wait", 1, false, "wait SECONDS", [](const Args& a) { return CheckSecondsAt(a, 0); },
              [](ScriptRunner& r, const ScriptCommand& c, std::string&) {
                // The small amount taken off before rounding up absorbs float error: 0.5 s at 1/60
                // s a frame could come out just above 30, which must give 30 frames and not 31. A
                // real fraction still rounds up, so 0.51 s takes 31.
                r.Step(static_cast<int>(std::ceil(std::stof(c.args[0]) / r.frameSeconds_ - 1e-4f)));
                return true;
              }});
  AddCommand({"clock", 1, false, "clock +SECONDS",
              [](const Args& a) -> std::string {
                float f = 0;
                if (a[0].size() < 2 || a[0][0] != '+' || !ParseScriptSeconds(a[0].substr(1), f))
                  return "expected +SECONDS (a number from 0 to 100000 after '+'), got '" + a[0] + "'";
                return "";
              },
              [](ScriptRunner&, const ScriptCommand& c, std::string&) {
                // No frame is stepped here, so code that polls the wall clock once a frame notices
                // the jump only when a later command steps.
                WallClock::Advance(std::stod(c.args[0].substr(1)));
                return true;
              }});
  AddCommand({"wait-scene", 2, false, "wait-scene NAME SECONDS", [](const Args& a) { return CheckSecondsAt(a, 1); },
              [sceneName](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
                float seconds = std::stof(c.args[1]);
                // The scene name is fetched again for each test, since stepping can switch the
                // scene.
                if (r.StepUntil([&] { return sceneName(r) == c.args[0]; }, seconds)) return true;
                error = "the active scene is still '" + sceneName(r) + "' " + After(seconds);
                return false;
              }});
  AddCommand({"wait-visible", 2, false, "wait-visible NAME SECONDS", [](const Args& a) { return CheckSecondsAt(a, 1); },
              [](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
                float seconds = std::stof(c.args[1]);
                // The control is looked up afresh before each frame, so it may be created or
                // replaced during the wait; a null result counts as not visible.
                if (r.StepUntil([&] { return IsVisible(r.FindControl(c.args[0])); }, seconds)) return true;
                std::string why;
                // One more lookup, only to explain the failure: why comes from FindControl if
                // there is no such control, otherwise from IsVisible.
                GameObject* go = r.FindControl(c.args[0], &why);
                if (go) IsVisible(go, &why);
                error = "'" + c.args[0] + "' is not visible " + After(seconds) + ": " + why;
                if (go) error += " (searched " + r.DescribeRoots() + ")";
                if (r.stacks_) error += "; stacks: " + r.stacks_();
                return false;
              }});
  AddCommand({"wait-visible-without", 3, false, "wait-visible-without NAME SECONDS OTHER",
              [](const Args& a) { return CheckSecondsAt(a, 1); },
              [](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
                bool otherSeen = false;
                bool shown = r.StepUntil(
                    [&] {
                      // Seeing OTHER also ends the wait, and it is tested first, so the command
                      // fails if both show up in the same frame.
                      otherSeen = IsVisible(r.FindControl(c.args[2]));
                      return otherSeen || IsVisible(r.FindControl(c.args[0]));
                    },
                    std::stof(c.args[1]));
                if (shown && !otherSeen) return true;
                error = otherSeen ? "'" + c.args[2] + "' became visible before '" + c.args[0] + "'"
                                  : "'" + c.args[0] + "' is not visible " + After(std::stof(c.args[1]));
                return false;
              }});
  AddCommand({"expect-scene", 1, false, "expect-scene NAME", nullptr,
              [sceneName](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
                if (sceneName(r) == c.args[0]) return true;
                error = "the active scene is '" + sceneName(r) + "'";
                return false;
              }});
  AddCommand(
      {"click", 1, false, "click NAME", nullptr, [find](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
         GameObject* go = find(r, c.args[0], error);
         return go && r.Press(go, c.args[0], error);
       }});
  AddCommand({"toggle", 2, false, "toggle NAME on|off",
              [](const Args& a) -> std::string {
                bool b = false;
                return ParseBool(a[1], b, "on", "off") ? "" : "expected on or off, got '" + a[1] + "'";
              },
              [find](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
                const auto& a = c.args;
                GameObject* go = find(r, a[0], error);
                if (!go) return false;
                auto* toggle = go->GetComponent<Toggle>();
                if (!toggle) {
                  error = "'" + a[0] + "' is not a toggle";
                  return false;
                }
                bool want = a[1] == "on";
                // Already in the wanted state: no press is made, so the command can be repeated
                // without flipping the toggle.
                if (toggle->isOn() == want) return true;
                if (!r.Press(go, a[0], error)) return false;
                // Press only reports that the touch was delivered, so the state is read again; a
                // toggle group may refuse to leave every toggle off.
                if (toggle->isOn() != want) {
                  error = "'" + a[0] + "' stayed " + (want ? "off" : "on") +
                          (toggle->group() && !want ? " (its group does not allow switching every toggle off)" : "");
                  return false;
                }
                return true;
              }});
  AddCommand({"drag", 3, false, "drag NAME DX DY",
              [](const Args& a) -> std::string {
                float f = 0;
                if (!ParseFloat(a[1], f) || !ParseFloat(a[2], f))
                  return "DX and DY must be numbers, got '" + a[1] + "' '" + a[2] + "'";
                return "";
              },
              [find](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
                GameObject* go = find(r, c.args[0], error);
                return go && r.Drag(go, c.args[0], {std::stof(c.args[1]), std::stof(c.args[2])}, error);
              }});
  AddCommand(
      {"type", 1, true, "type NAME TEXT", nullptr, [find](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
         const auto& a = c.args;
         GameObject* go = find(r, a[0], error);
         if (!go) return false;
         auto* field = go->GetComponent<InputField>();
         if (!field) {
           error = "'" + a[0] + "' is not an input field";
           return false;
         }
         // The focus is gained by a press, as a player would do it; a field that already has it is
         // not pressed again.
         if (!field->isFocused() && !r.Press(go, a[0], error)) return false;
         if (!field->isFocused()) {
           error = "'" + a[0] + "' did not take the focus";
           return false;
         }
         std::string before = field->text();
         r.engine_.Service<InputState>().TextInput(a[1]);
         r.Step(1);
         // Refused characters give a note and not a failure. A script that depends on the exact
         // content has to follow with expect-text.
         if (field->text() != before + a[1])
           r.out_ << "note: '" << a[0] << "' now holds " << Quote(field->text())
                  << " (its limit or content type refused part of " << Quote(a[1]) << ")\n";
         return true;
       }});
  AddCommand({"key", 1, false, "key KEYNAME",
              [](const Args& a) -> std::string {
                if (KeyCodeFromName(a[0]) != KeyCode::None) return "";
                return "unknown key '" + a[0] + "' (names like Return, Escape, Backspace, A, Alpha1, Space)";
              },
              [](ScriptRunner& r, const ScriptCommand& c, std::string&) {
                KeyCode k = KeyCodeFromName(c.args[0]);
                auto& input = r.engine_.Service<InputState>();
                // The key is held over one step and released for the next, so the press and the
                // release each get a frame of their own.
                input.KeyEvent(k, true);
                r.Step(1);
                input.KeyEvent(k, false);
                r.Step(1);
                return true;
              }});
  // Shared by expect-text and print-text, told apart by c.verb. a[1] exists only for expect-text,
  // so the print branch has to return before it is read.
  auto text = [find](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
    const auto& a = c.args;
    GameObject* go = find(r, a[0], error);
    if (!go) return false;
    std::string shown;
    if (!ReadText(go, shown)) {
      error = "'" + a[0] + "' has no text";
      return false;
    }
    if (c.verb == "print-text") {
      r.out_ << a[0] << ": " << shown << "\n";
      return true;
    }
    if (shown != a[1]) {
      error = "'" + a[0] + "' shows " + Quote(shown) + ", expected " + Quote(a[1]);
      return false;
    }
    return true;
  };
  AddCommand({"expect-text", 1, true, "expect-text NAME TEXT", nullptr, text});
  AddCommand({"print-text", 1, false, "print-text NAME", nullptr, text});
  AddCommand({"expect-visible", 2, false, "expect-visible NAME true|false", CheckTrueFalse,
              [](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
                bool want = c.args[1] == "true";
                std::string why;
                // A missing control counts as not visible, so expecting false also passes for a
                // name that does not exist.
                bool visible = IsVisible(r.FindControl(c.args[0]), &why);
                if (visible == want) return true;
                error = want ? "'" + c.args[0] + "' is not visible: " + why : "'" + c.args[0] + "' is visible";
                return false;
              }});
  AddCommand({"expect-interactable", 2, false, "expect-interactable NAME true|false", CheckTrueFalse,
              [find](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
                // Unlike in expect-visible, a missing control fails here whichever value is
                // expected.
                GameObject* go = find(r, c.args[0], error);
                if (!go) return false;
                auto* s = go->GetComponent<Selectable>();
                if (!s) {
                  error = "'" + c.args[0] + "' is not a control (no button, toggle, slider, scrollbar or input field)";
                  return false;
                }
                bool want = c.args[1] == "true";
                if (s->IsInteractable() == want) return true;
                error = "'" + c.args[0] + "' is " + (want ? "not interactable" : "interactable");
                return false;
              }});
  AddCommand({"expect-pref", 1, true, "expect-pref KEY VALUE", nullptr,
              [](ScriptRunner&, const ScriptCommand& c, std::string& error) {
                const auto& a = c.args;
                std::string got, type;
                if (!PrefText(a[0], got, type)) {
                  error = "no preference '" + a[0] + "'";
                  return false;
                }
                float want = 0;
                // A float also matches by value: a stored 0.5 reads as "0.5", which differs from
                // "0.50" as text but parses to the same number. Ints and strings have to match as
                // text.
                bool same =
                    got == a[1] || (type == "float" && ParseFloat(a[1], want) && want == PlayerPrefs::GetFloat(a[0]));
                if (same) return true;
                error = "preference '" + a[0] + "' is " + Quote(got) + " (" + type + "), expected " + Quote(a[1]);
                return false;
              }});
  AddCommand({"print-pref", 1, false, "print-pref KEY", nullptr,
              [](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
                std::string got, type;
                if (!PrefText(c.args[0], got, type)) {
                  error = "no preference '" + c.args[0] + "'";
                  return false;
                }
                r.out_ << c.args[0] << ": " << got << "\n";
                return true;
              }});
  AddCommand({"set-pref", 2, true, "set-pref KEY int|float|string VALUE",
              [](const Args& a) -> std::string {
                long long n = 0;
                float f = 0;
                if (a[1] == "int") {
                  // The range is tested on the wide value because the action narrows it to int;
                  // 2147483648 is refused here.
                  if (!ParseInt(a[2], n) || n < INT_MIN || n > INT_MAX) return "int: VALUE must be a whole number";
                } else if (a[1] == "float") {
                  if (!ParseFloat(a[2], f)) return "float: VALUE must be a number";
                } else if (a[1] != "string") {
                  return "the type must be int, float or string, got '" + a[1] + "'";
                }
                return "";
              },
              [](ScriptRunner&, const ScriptCommand& c, std::string&) {
                const auto& a = c.args;
                if (a[1] == "int")
                  PlayerPrefs::SetInt(a[0], static_cast<int>(std::stoll(a[2])));
                else if (a[1] == "float")
                  PlayerPrefs::SetFloat(a[0], std::stof(a[2]));
                else
                  PlayerPrefs::SetString(a[0], a[2]);
                return true;
              }});
  AddCommand(
      {"print-stacks", 0, false, "print-stacks", nullptr, [](ScriptRunner& r, const ScriptCommand&, std::string&) {
         // Without a stacks_ callback the command still passes and prints a fixed line.
         r.out_ << (r.stacks_ ? r.stacks_() : std::string("no window manager")) << "\n";
         return true;
       }});
  AddCommand({"screenshot", 0, true, "screenshot FILE",
              [](const Args& a) { return a[0].empty() ? std::string("needs FILE") : std::string(); },
              [](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
                // A run without a window passes this command with a note, so the same script works
                // in both kinds of run.
                if (!r.screenshot_) {
                  r.out_ << "screenshot " << c.args[0] << " skipped: no window (headless run)\n";
                  return true;
                }
                std::string problem = r.screenshot_(c.args[0]);
                if (problem.empty()) return true;
                error = "cannot take a screenshot: " + problem;
                return false;
              }});
}

// ---- parsing ----------------------------------------------------------------------------------

std::vector<ScriptCommand> ScriptRunner::Parse(std::string_view text, std::string_view source) const {
  std::vector<ScriptCommand> out;
  int lineNo = 0;
  size_t pos = 0;
  // After the last line pos is set to size + 1, which ends the loop. For "a\nb" it goes 0, 2, 4; a
  // text that ends in a newline gives one more line, which is blank and skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++lineNo;
    std::string_view line = Trim(raw);
    // '#' starts a comment only at the head of a line; further on it belongs to the argument, as
    // in "click Item#2". Blank and comment lines still count in lineNo.
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const std::string& what) -> ScriptError {
      return ScriptError(std::string(source) + ":" + std::to_string(lineNo) + ": " + what, lineNo);
    };
    std::string error, verb;
    std::string_view rest = line;
    NextToken(rest, verb, error);
    const ScriptVerb* spec = FindVerb(verb);
    if (!spec) {
      std::string known;
      for (const ScriptVerb& s : verbs_) known += (known.empty() ? "" : ", ") + s.verb;
      throw fail("unknown command '" + verb + "' (known: " + known + ")");
    }
    ScriptCommand cmd{lineNo, verb, {}};
    for (int i = 0; i < spec->tokens; ++i) {
      std::string token;
      if (!NextToken(rest, token, error)) throw fail(error.empty() ? "usage: " + spec->usage : error);
      cmd.args.push_back(token);
    }
    if (spec->text) {
      std::string t;
      if (!RestAsText(rest, t, error)) throw fail(verb + ": " + error + " (usage: " + spec->usage + ")");
      cmd.args.push_back(t);
    } else if (!Trim(rest).empty()) {
      throw fail("too many arguments (usage: " + spec->usage + ")");
    }
    // Check values now, so the run never stops halfway on a typo.
    if (spec->check)
      if (std::string bad = spec->check(cmd.args); !bad.empty()) throw fail(verb + ": " + bad);
    out.push_back(std::move(cmd));
  }
  return out;
}

// ---- running ----------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(Engine& engine, StepFunction step, float frameSeconds, std::ostream& out)
    : engine_(engine),
      step_(std::move(step)),
      frameSeconds_(frameSeconds > 0 ? frameSeconds : 1.0f / 60.0f),
      out_(out) {
  // frameSeconds_ is already set and above zero here, which the waits need because they divide by
  // it; a frame time of 0 or less has become 1/60 s.
  AddBuiltins();
}

// The step function keeps a reference to driver, so the driver has to outlive the runner. Its own
// frame time is passed on so that waits in seconds match the frames it steps.
ScriptRunner::ScriptRunner(Engine& engine, HeadlessDriver& driver, std::ostream& out)
    : ScriptRunner(
          engine, [&driver](int n) { driver.Step(n); }, driver.frameSeconds(), out) {}

void ScriptRunner::Step(int frames) {
  // Zero frames is a valid request, as from "wait 0", and does nothing.
  if (frames > 0 && step_) step_(frames);
}

// done is tested before each frame and once more after the last: 0.05 s at 1/60 s a frame gives 3
// frames and up to 4 tests. With 0 seconds it is tested once and nothing is stepped.
bool ScriptRunner::StepUntil(const std::function<bool()>& done, float seconds) {
  const int frames = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f));
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    Step(1);
  }
  return done();
}

std::vector<GameObject*> ScriptRunner::Roots() const {
  // A list supplied through roots_ must also run from bottom to top, because FindControl searches
  // it from the back.
  if (roots_) return roots_();
  std::vector<GameObject*> out;
  for (Canvas* c : UISystem::Get().RootCanvases()) out.push_back(c->gameObject());
  return out;
}

std::string ScriptRunner::DescribeRoots() const {
  std::string list;
  for (GameObject* r : Roots())
    if (r) list += (list.empty() ? "'" : ", '") + r->name + "'";
  return list.empty() ? std::string("no open canvas") : list;
}

GameObject* ScriptRunner::FindControl(std::string_view fullName, std::string* why) const {
  long long index = -1;
  std::string_view name = SplitIndex(fullName, index);
  std::vector<GameObject*> roots = Roots();
  GameObject* firstAny = nullptr;
  size_t most = 0;
  // Topmost root first: a later root is drawn above an earlier one.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if (!*it) continue;
    std::vector<GameObject*> matches;
    MatchesIn(*it, name, matches);
    // Kept for the message only: it tells an index that is too high from a name that is not there.
    most = std::max(most, matches.size());
    if (index >= 0) {
      // K starts at 0 and counts within one root, inactive objects included. For "Item#2" with one
      // Item in the top window and three in the one below, the top window is passed over and the
      // third Item of the lower one is returned.
      if (static_cast<size_t>(index) < matches.size()) return matches[static_cast<size_t>(index)];
      continue;
    }
    for (GameObject* m : matches)
      if (m->activeInHierarchy()) return m;
    // An inactive match is kept as a fallback while lower roots are searched for an active one.
    // Returning it at the end lets IsVisible name the object that is switched off, instead of a
    // claim that nothing has the name.
    if (!firstAny && !matches.empty()) firstAny = matches.front();
  }
  if (firstAny) return firstAny;
  if (why) {
    std::string searched = roots.empty() ? " (no canvas is open)" : " (searched " + DescribeRoots() + ")";
    if (index >= 0 && most > 0)
      *why = "no match #" + std::to_string(index) + " of '" + std::string(name) + "': the most in one window is " +
             std::to_string(most) + searched;
    else
      *why = "no control named '" + std::string(name) + "' in the open windows" + searched;
  }
  return nullptr;
}

bool ScriptRunner::ReadText(GameObject* go, std::string& out) {
  if (!go) return false;
  // An input field answers with the value it holds, ahead of any Text on or below the object.
  if (auto* field = go->GetComponent<InputField>()) {
    out = field->text();
    return true;
  }
  if (auto* text = go->GetComponent<Text>()) {
    out = text->displayedText();
    return true;
  }
  // Last resort for a control whose label is a child object, as on a button.
  if (auto* text = go->GetComponentInChildren<Text>(true)) {
    out = text->displayedText();
    return true;
  }
  return false;
}

// why gets the first test that fails. Position, masks and covering controls are not looked at
// here, so an object scrolled out of view still counts as visible; PressPoint tests those.
bool ScriptRunner::IsVisible(GameObject* go, std::string* why) {
  if (!go) {
    if (why) *why = "it does not exist";
    return false;
  }
  if (!go->activeInHierarchy()) {
    // Ends as the topmost object that is switched off, since off is overwritten on the way up;
    // turning on a lower one alone would not show the control.
    const Transform* off = go->transform();
    for (const Transform* t = go->transform(); t; t = t->parent())
      if (!t->gameObject()->activeSelf()) off = t;
    if (why) *why = "'" + off->GetPath() + "' is inactive";
    return false;
  }
  if (!RootCanvasOf(go)) {
    if (why) *why = "it is not under an active canvas";
    return false;
  }
  if (GroupAlpha(go) <= 0.0f) {
    if (why) *why = "a canvas group above it has alpha 0";
    return false;
  }
  // A disabled graphic hides the object only if it has no children, which may draw something of
  // their own.
  if (auto* g = go->GetComponent<Graphic>(); g && !g->enabled() && go->transform()->childCount() == 0) {
    if (why) *why = "its graphic is disabled";
    return false;
  }
  return true;
}

bool ScriptRunner::PressPoint(GameObject* control, const std::string& name, Vector2& point, std::string& error) {
  std::string why;
  if (!IsVisible(control, &why)) {
    error = "'" + name + "' is not visible: " + why;
    return false;
  }
  auto* rt = dynamic_cast<RectTransform*>(control->transform());
  if (!rt) {
    error = "'" + name + "' is not a UI object (no RectTransform)";
    return false;
  }
  UISystem& ui = UISystem::Get();
  // Brings the layout and the draw items up to date first; otherwise the rectangle and the raycast
  // could describe the tree as it was before the last change.
  ui.Refresh();
  Rect2D visible = VisibleRect(rt, ui.screenSize());
  if (visible.width <= 0 || visible.height <= 0) {
    error = "'" + name + "' is outside the visible area (clipped by a mask or off screen)";
    return false;
  }
  // The middle of the visible part, not of the whole control: a button from x 80 to 180 on a
  // screen 100 wide is pressed at x 90.
  point = {visible.x + visible.width * 0.5f, visible.y + visible.height * 0.5f};
  RaycastResult hit;
  char where[64];
  std::snprintf(where, sizeof where, "(%.0f, %.0f)", point.x, point.y);
  if (!ui.events().Raycast(point, hit)) {
    error = "nothing at " + std::string(where) + " takes the press: '" + name + "' has no raycast target";
    return false;
  }
  // A hit on something inside the control counts, such as the label of a button; a hit elsewhere
  // means that another object would take the touch.
  if (!hit.gameObject->transform()->IsChildOf(control->transform())) {
    error = "'" + name + "' is covered by '" + PathOf(hit.gameObject) + "' at " + where;
    return false;
  }
  // Tested last, so a control that is both covered and disabled is reported as covered.
  if (auto* s = control->GetComponent<Selectable>(); s && !s->IsInteractable()) {
    error = "'" + name + "' is not interactable";
    return false;
  }
  return true;
}

bool ScriptRunner::Press(GameObject* control, const std::string& name, std::string& error) {
  Vector2 p;
  if (!PressPoint(control, name, p, error)) return false;
  auto& input = engine_.Service<InputState>();
  // The touch begins and ends in different frames, because pointer input is routed once at the
  // start of a frame. The true returned below means that the touch was delivered, not that the
  // control reacted; toggle and type test that themselves.
  input.FingerEvent(kFingerId, p, TouchPhase::Began);
  Step(1);
  input.FingerEvent(kFingerId, p, TouchPhase::Ended);
  Step(1);
  return true;
}

bool ScriptRunner::Drag(GameObject* control, const std::string& name, Vector2 delta, std::string& error) {
  Vector2 p;
  if (!PressPoint(control, name, p, error)) return false;
  Canvas* canvas = RootCanvasOf(control);
  // DX and DY are in canvas units while touches are in screen units: with a scale factor of 1.5, a
  // DX of 100 becomes 150 on screen.
  Vector2 d = delta * (canvas ? canvas->scaleFactor() : 1.0f);
  auto& input = engine_.Service<InputState>();
  constexpr int kSteps = 8;
  input.FingerEvent(kFingerId, p, TouchPhase::Began);
  Step(1);
  // Eight moves of one frame each give drag handlers a run of movements instead of one jump: a
  // distance of 150 goes in steps of 18.75. The last move lands on p + d, where the touch then
  // ends.
  for (int i = 1; i <= kSteps; ++i) {
    input.FingerEvent(kFingerId, p + d * (static_cast<float>(i) / kSteps), TouchPhase::Moved);
    Step(1);
  }
  input.FingerEvent(kFingerId, p + d, TouchPhase::Ended);
  Step(1);
  return true;
}

int ScriptRunner::Run(std::string_view text, std::string_view source) {
  std::vector<ScriptCommand> commands;
  try {
    // The whole script is parsed before anything runs, so a mistake on the last line leaves the
    // game untouched.
    commands = Parse(text, source);
  } catch (const ScriptError& e) {
    out_ << "error: " << e.what() << "\n";
    return kBadScript;
  }
  for (const ScriptCommand& c : commands) {
    std::string error;
    bool ok = false;
    try {
      const ScriptVerb* verb = FindVerb(c.verb);
      // A std::exception thrown by an action is caught below and fails that line like any other
      // error, with the position in the script.
      ok = verb && verb->run && verb->run(*this, c, error);
      if (!verb) error = "command not implemented";
    } catch (const std::exception& e) {
      error = std::string("exception: ") + e.what();
    }
    if (!ok) {
      std::string args;
      // Only the first argument, for many commands the control's name, goes into the failure line.
      for (size_t i = 0; i < c.args.size() && i < 1; ++i) args += " " + c.args[i];
      out_ << "FAILED " << source << ":" << c.line << ": " << c.verb << args << ": " << error << "\n";
      // The run stops at the first failure, since later commands count on the state the earlier
      // ones leave.
      return kFailed;
    }
  }
  // The game's own clock since it started: a script from launch times a player's path in game time.
  char clock[96];
  std::snprintf(clock, sizeof clock, " at %.1f s of unscaled game time, frame %lld", Time::unscaledTime(),
                static_cast<long long>(Time::frameCount()));
  // Also reached by a script without commands, which counts as passed.
  out_ << source << ": " << commands.size() << " commands passed" << clock << "\n";
  return kPassed;
}

int ScriptRunner::RunFile(const std::filesystem::path& file) {
  // Read as binary so that the text reaches Parse unchanged on each platform; Trim removes the
  // '\r' of CRLF line ends.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out_ << "error: cannot read the script " << file.string() << "\n";
    return kBadScript;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Run(buffer.str(), file.string());
}

int RunScriptFile(Engine& engine, HeadlessDriver& driver, const std::filesystem::path& file, std::ostream& out) {
  // This runner lives for one script and has only the builtin commands. To use others, make a
  // ScriptRunner and call AddCommand before RunFile, because Parse refuses unknown verbs.
  ScriptRunner runner(engine, driver, out);
  return runner.RunFile(file);
}

}  // namespace engine::ui::automation
