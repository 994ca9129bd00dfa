#include "engine/ui/automation/ScriptRunner.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UI.h"

namespace engine::ui::automation {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// One token: a "quoted string" with \" \\ \n \t escapes, or a run of non-blank characters.
bool NextToken(std::string_view& rest, std::string& out, std::string& error) {
  rest = Trim(rest);
  out.clear();
  if (rest.empty()) return false;
  if (rest.front() != '"') {
    size_t end = rest.find_first_of(" \t");
    out = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    return true;
  }
  size_t i = 1;
  for (; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '"') break;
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

bool ParseInt(const std::string& s, long long& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

bool ParseBool(const std::string& s, bool& v, const char* yes, const char* no) {
  if (s == yes)
    v = true;
  else if (s == no)
    v = false;
  else
    return false;
  return true;
}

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

struct Spec {
  const char* verb;
  int names;  ///< leading tokens
  bool text;  ///< then the rest of the line as TEXT
  const char* usage;
};
constexpr Spec kSpecs[] = {
    {"step", 1, false, "step FRAMES"},
    {"wait", 1, false, "wait SECONDS"},
    {"click", 1, false, "click NAME"},
    {"toggle", 2, false, "toggle NAME on|off"},
    {"drag", 3, false, "drag NAME DX DY"},
    {"type", 1, true, "type NAME TEXT"},
    {"key", 1, false, "key KEYNAME"},
    {"expect-text", 1, true, "expect-text NAME TEXT"},
    {"expect-visible", 2, false, "expect-visible NAME true|false"},
    {"expect-interactable", 2, false, "expect-interactable NAME true|false"},
    {"expect-pref", 1, true, "expect-pref KEY VALUE"},
    {"print-text", 1, false, "print-text NAME"},
    {"print-stacks", 0, false, "print-stacks"},
    {"screenshot", 0, true, "screenshot FILE"},
};

// A preference as text, whatever type it was stored with.
bool PrefText(const std::string& key, std::string& out, std::string& type) {
  if (!PlayerPrefs::HasKey(key)) return false;
  int a = PlayerPrefs::GetInt(key, INT_MIN), b = PlayerPrefs::GetInt(key, INT_MAX);
  if (a == b) {
    out = std::to_string(a);
    type = "int";
    return true;
  }
  float fa = PlayerPrefs::GetFloat(key, -3.0e38f), fb = PlayerPrefs::GetFloat(key, 3.0e38f);
  if (fa == fb) {
    char buf[64];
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
    float x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  };
  for (Transform* t = rt->parent(); t; t = t->parent())
    if (auto* mask = t->gameObject()->GetComponent<RectMask2D>(); mask && mask->enabled())
      if (auto* mrt = dynamic_cast<RectTransform*>(t)) cut(mrt->screenRect());
  cut({0, 0, screen.x, screen.y});
  return r;
}

Canvas* RootCanvasOf(GameObject* go) {
  Canvas* found = nullptr;
  for (Transform* t = go->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) found = c;
  return found;
}

void Collect(GameObject* go, std::string_view name, std::vector<GameObject*>& out) {
  if (go->name == name) out.push_back(go);
  for (Transform* child : go->transform()->children()) Collect(child->gameObject(), name, out);
}

}  // namespace

std::vector<ScriptCommand> ParseScript(std::string_view text, std::string_view source) {
  std::vector<ScriptCommand> out;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++lineNo;
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const std::string& what) -> ScriptError {
      return ScriptError(std::string(source) + ":" + std::to_string(lineNo) + ": " + what, lineNo);
    };
    std::string error, verb;
    std::string_view rest = line;
    NextToken(rest, verb, error);
    const Spec* spec = nullptr;
    for (const Spec& s : kSpecs)
      if (verb == s.verb) spec = &s;
    if (!spec) {
      std::string known;
      for (const Spec& s : kSpecs) known += std::string(known.empty() ? "" : ", ") + s.verb;
      throw fail("unknown command '" + verb + "' (known: " + known + ")");
    }
    ScriptCommand cmd{lineNo, verb, {}};
    for (int i = 0; i < spec->names; ++i) {
      std::string token;
      if (!NextToken(rest, token, error)) throw fail(error.empty() ? std::string("usage: ") + spec->usage : error);
      cmd.args.push_back(token);
    }
    if (spec->text) {
      std::string t;
      if (!RestAsText(rest, t, error)) throw fail(verb + ": " + error + " (usage: " + spec->usage + ")");
      cmd.args.push_back(t);
    } else if (!Trim(rest).empty()) {
      throw fail("too many arguments (usage: " + std::string(spec->usage) + ")");
    }
    // Check values now, so the run never stops halfway on a typo.
    const auto& a = cmd.args;
    long long n = 0;
    float f = 0;
    bool b = false;
    if (verb == "step" && (!ParseInt(a[0], n) || n < 0 || n > 10'000'000))
      throw fail("step: FRAMES must be a whole number from 0 to 10000000, got '" + a[0] + "'");
    if (verb == "wait" && (!ParseFloat(a[0], f) || f < 0 || f > 100'000))
      throw fail("wait: SECONDS must be a number from 0 to 100000, got '" + a[0] + "'");
    if (verb == "toggle" && !ParseBool(a[1], b, "on", "off"))
      throw fail("toggle: expected on or off, got '" + a[1] + "'");
    if (verb == "drag" && (!ParseFloat(a[1], f) || !ParseFloat(a[2], f)))
      throw fail("drag: DX and DY must be numbers, got '" + a[1] + "' '" + a[2] + "'");
    if ((verb == "expect-visible" || verb == "expect-interactable") && !ParseBool(a[1], b, "true", "false"))
      throw fail(verb + ": expected true or false, got '" + a[1] + "'");
    if (verb == "key" && KeyCodeFromName(a[0]) == KeyCode::None)
      throw fail("key: unknown key '" + a[0] + "' (names like Return, Escape, Backspace, A, Alpha1, Space)");
    if (verb == "screenshot" && a[0].empty()) throw fail("screenshot: needs FILE");
    out.push_back(std::move(cmd));
  }
  return out;
}

ScriptRunner::ScriptRunner(Engine& engine, StepFunction step, float frameSeconds, std::ostream& out)
    : engine_(engine),
      step_(std::move(step)),
      frameSeconds_(frameSeconds > 0 ? frameSeconds : 1.0f / 60.0f),
      out_(out) {}

ScriptRunner::ScriptRunner(Engine& engine, HeadlessDriver& driver, std::ostream& out)
    : ScriptRunner(
          engine, [&driver](int n) { driver.Step(n); }, driver.frameSeconds(), out) {}

void ScriptRunner::Step(int frames) {
  if (frames > 0) step_(frames);
}

std::vector<GameObject*> ScriptRunner::Roots() const {
  if (roots_) return roots_();
  std::vector<GameObject*> out;
  for (Canvas* c : UISystem::Get().RootCanvases()) out.push_back(c->gameObject());
  return out;
}

GameObject* ScriptRunner::FindControl(std::string_view name, std::string* why) const {
  std::vector<GameObject*> roots = Roots();
  std::vector<GameObject*> matches;
  size_t slash = name.find('/');
  std::string_view first = name.substr(0, slash);
  std::vector<GameObject*> heads;
  for (GameObject* r : roots)
    if (r) Collect(r, first, heads);
  if (slash == std::string_view::npos) {
    matches = heads;
  } else {
    for (GameObject* head : heads) {
      GameObject* at = head;
      std::string_view rest = name.substr(slash + 1);
      while (at && !rest.empty()) {
        size_t s = rest.find('/');
        std::string_view part = rest.substr(0, s);
        Transform* direct = at->transform()->Find(part);
        at = direct && direct != at->transform() ? direct->gameObject() : FindDeep(at, part);
        if (at && at->name != part) at = nullptr;
        rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
      }
      if (at) matches.push_back(at);
    }
  }
  // Several windows may hold the same name: the topmost active one is the one a player sees.
  for (auto it = matches.rbegin(); it != matches.rend(); ++it)
    if ((*it)->activeInHierarchy()) return *it;
  if (!matches.empty()) return matches.back();
  if (why) {
    std::string list;
    for (GameObject* r : roots)
      if (r) list += (list.empty() ? "'" : ", '") + r->name + "'";
    *why = "no control named '" + std::string(name) + "' in the open windows" +
           (list.empty() ? std::string(" (no canvas is open)") : " (searched " + list + ")");
  }
  return nullptr;
}

bool ScriptRunner::ReadText(GameObject* go, std::string& out) {
  if (!go) return false;
  if (auto* field = go->GetComponent<InputField>()) {
    out = field->text();
    return true;
  }
  if (auto* text = go->GetComponent<Text>()) {
    out = text->displayedText();
    return true;
  }
  if (auto* text = go->GetComponentInChildren<Text>(true)) {
    out = text->displayedText();
    return true;
  }
  return false;
}

bool ScriptRunner::IsVisible(GameObject* go, std::string* why) {
  if (!go) {
    if (why) *why = "it does not exist";
    return false;
  }
  if (!go->activeInHierarchy()) {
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
  ui.Refresh();
  Rect2D visible = VisibleRect(rt, ui.screenSize());
  if (visible.width <= 0 || visible.height <= 0) {
    error = "'" + name + "' is outside the visible area (clipped by a mask or off screen)";
    return false;
  }
  point = {visible.x + visible.width * 0.5f, visible.y + visible.height * 0.5f};
  RaycastResult hit;
  char where[64];
  std::snprintf(where, sizeof where, "(%.0f, %.0f)", point.x, point.y);
  if (!ui.events().Raycast(point, hit)) {
    error = "nothing at " + std::string(where) + " takes the press: '" + name + "' has no raycast target";
    return false;
  }
  if (!hit.gameObject->transform()->IsChildOf(control->transform())) {
    error = "'" + name + "' is covered by '" + PathOf(hit.gameObject) + "' at " + where;
    return false;
  }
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
  Vector2 d = delta * (canvas ? canvas->scaleFactor() : 1.0f);
  auto& input = engine_.Service<InputState>();
  constexpr int kSteps = 8;
  input.FingerEvent(kFingerId, p, TouchPhase::Began);
  Step(1);
  for (int i = 1; i <= kSteps; ++i) {
    input.FingerEvent(kFingerId, p + d * (static_cast<float>(i) / kSteps), TouchPhase::Moved);
    Step(1);
  }
  input.FingerEvent(kFingerId, p + d, TouchPhase::Ended);
  Step(1);
  return true;
}

bool ScriptRunner::Execute(const ScriptCommand& c, std::string& error) {
  const std::string& v = c.verb;
  const auto& a = c.args;
  auto find = [&](const std::string& name) {
    std::string why;
    GameObject* go = FindControl(name, &why);
    if (!go) error = why;
    return go;
  };
  if (v == "step") {
    Step(std::stoi(a[0]));
    return true;
  }
  if (v == "wait") {
    float seconds = std::stof(a[0]);
    Step(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f)));
    return true;
  }
  if (v == "click") {
    GameObject* go = find(a[0]);
    return go && Press(go, a[0], error);
  }
  if (v == "toggle") {
    GameObject* go = find(a[0]);
    if (!go) return false;
    auto* toggle = go->GetComponent<Toggle>();
    if (!toggle) {
      error = "'" + a[0] + "' is not a toggle";
      return false;
    }
    bool want = a[1] == "on";
    if (toggle->isOn() == want) return true;
    if (!Press(go, a[0], error)) return false;
    if (toggle->isOn() != want) {
      error = "'" + a[0] + "' stayed " + (want ? "off" : "on") +
              (toggle->group() && !want ? " (its group does not allow switching every toggle off)" : "");
      return false;
    }
    return true;
  }
  if (v == "drag") {
    GameObject* go = find(a[0]);
    return go && Drag(go, a[0], {std::stof(a[1]), std::stof(a[2])}, error);
  }
  if (v == "type") {
    GameObject* go = find(a[0]);
    if (!go) return false;
    auto* field = go->GetComponent<InputField>();
    if (!field) {
      error = "'" + a[0] + "' is not an input field";
      return false;
    }
    if (!field->isFocused() && !Press(go, a[0], error)) return false;
    if (!field->isFocused()) {
      error = "'" + a[0] + "' did not take the focus";
      return false;
    }
    std::string before = field->text();
    engine_.Service<InputState>().TextInput(a[1]);
    Step(1);
    if (field->text() != before + a[1])
      out_ << "note: '" << a[0] << "' now holds " << Quote(field->text())
           << " (its limit or content type refused part of " << Quote(a[1]) << ")\n";
    return true;
  }
  if (v == "key") {
    KeyCode k = KeyCodeFromName(a[0]);
    auto& input = engine_.Service<InputState>();
    input.KeyEvent(k, true);
    Step(1);
    input.KeyEvent(k, false);
    Step(1);
    return true;
  }
  if (v == "expect-text" || v == "print-text") {
    GameObject* go = find(a[0]);
    if (!go) return false;
    std::string text;
    if (!ReadText(go, text)) {
      error = "'" + a[0] + "' has no text";
      return false;
    }
    if (v == "print-text") {
      out_ << a[0] << ": " << text << "\n";
      return true;
    }
    if (text != a[1]) {
      error = "'" + a[0] + "' shows " + Quote(text) + ", expected " + Quote(a[1]);
      return false;
    }
    return true;
  }
  if (v == "expect-visible") {
    bool want = a[1] == "true";
    GameObject* go = FindControl(a[0]);
    std::string why;
    bool visible = IsVisible(go, &why);
    if (visible != want) {
      error = want ? "'" + a[0] + "' is not visible: " + why : "'" + a[0] + "' is visible";
      return false;
    }
    return true;
  }
  if (v == "expect-interactable") {
    GameObject* go = find(a[0]);
    if (!go) return false;
    auto* s = go->GetComponent<Selectable>();
    if (!s) {
      error = "'" + a[0] + "' is not a control (no button, toggle, slider, scrollbar or input field)";
      return false;
    }
    bool want = a[1] == "true";
    if (s->IsInteractable() != want) {
      error = "'" + a[0] + "' is " + (want ? "not interactable" : "interactable");
      return false;
    }
    return true;
  }
  if (v == "expect-pref") {
    std::string got, type;
    if (!PrefText(a[0], got, type)) {
      error = "no preference '" + a[0] + "'";
      return false;
    }
    float want = 0;
    bool same = got == a[1] || (type == "float" && ParseFloat(a[1], want) && want == PlayerPrefs::GetFloat(a[0]));
    if (!same) {
      error = "preference '" + a[0] + "' is " + Quote(got) + " (" + type + "), expected " + Quote(a[1]);
      return false;
    }
    return true;
  }
  if (v == "print-stacks") {
    out_ << (stacks_ ? stacks_() : std::string("no window manager")) << "\n";
    return true;
  }
  if (v == "screenshot") {
    if (!screenshot_) {
      out_ << "screenshot " << a[0] << " skipped: no window (headless run)\n";
      return true;
    }
    std::string problem = screenshot_(a[0]);
    if (!problem.empty()) {
      error = "cannot take a screenshot: " + problem;
      return false;
    }
    return true;
  }
  error = "command not implemented";
  return false;
}

int ScriptRunner::Run(std::string_view text, std::string_view source) {
  std::vector<ScriptCommand> commands;
  try {
    commands = ParseScript(text, source);
  } catch (const ScriptError& e) {
    out_ << "error: " << e.what() << "\n";
    return kBadScript;
  }
  for (const ScriptCommand& c : commands) {
    std::string error;
    bool ok = false;
    try {
      ok = Execute(c, error);
    } catch (const std::exception& e) {
      error = std::string("exception: ") + e.what();
    }
    if (!ok) {
      std::string args;
      for (size_t i = 0; i < c.args.size() && i < 1; ++i) args += " " + c.args[i];
      out_ << "FAILED " << source << ":" << c.line << ": " << c.verb << args << ": " << error << "\n";
      return kFailed;
    }
  }
  out_ << source << ": " << commands.size() << " commands passed\n";
  return kPassed;
}

int ScriptRunner::RunFile(const std::filesystem::path& file) {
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
  ScriptRunner runner(engine, driver, out);
  return runner.RunFile(file);
}

}  // namespace engine::ui::automation
