#pragma once
// UI automation: a script of commands, one a line, run against a live engine (headless, or in a
// real window that steps a fixed 1/60 s a frame). Controls are found by object name at any depth
// below the open windows, or by a path "Window/child/child" (each step a direct child, else any
// descendant). Presses go in through the engine's InputState as a touch, so the real routing
// decides what is hit: a control that is hidden, covered or not interactable is not pressed, and
// the command fails saying so.
//
//   # comment                  lines starting with '#' are skipped, blank lines too
//   step FRAMES                run that many frames
//   wait SECONDS               run frames until that much unscaled game time has passed
//   clock +SECONDS             move the game's wall clock (engine::WallClock) forward
//   wait-scene NAME SECONDS    run frames until scene NAME is the active scene; on time-out fail
//                              naming the scene that is active instead
//   wait-visible NAME SECONDS  run frames until NAME is visible (as expect-visible); on time-out
//                              fail saying what hides it, or which windows are open instead
//   wait-visible-without NAME SECONDS OTHER   as wait-visible, failing as soon as OTHER is
//                              visible first (NAME must come without OTHER ever showing)
//   expect-scene NAME          the active scene is NAME
//   click NAME                 press and release at the control's centre
//   toggle NAME on|off         click a toggle unless it is already in that state
//   drag NAME DX DY            press on the control, move by (DX, DY) canvas units over 8 frames, release
//   type NAME TEXT             focus an input field (clicking it) and type TEXT (no Return: use `key Return`)
//   key KEYNAME                press and release a key ("Return", "Escape", "A"...)
//   expect-text NAME TEXT      the control's text (its own Text, its InputField, or the first Text below it)
//   expect-visible NAME true|false   active in the hierarchy, under an active canvas, not faded out by a group
//   expect-interactable NAME true|false
//   expect-pref KEY VALUE      a stored preference (int, float or string) compared as text
//   set-pref KEY int|float|string VALUE   store a preference (VALUE is the rest of the line)
//   print-pref KEY             writes "KEY: value" (a missing preference fails)
//   print-text NAME            writes "NAME: text"
//   print-stacks               the window stacks, from the game's provider
//   screenshot FILE            through the screenshot provider; without one (headless) it is skipped
// TEXT and VALUE are the rest of the line, or one "quoted" string (\" \\ \n inside).
//
// Names. Roots are searched topmost first (the provider lists them bottom first, as drawn).
//   NAME      the first match that is active in the hierarchy (topmost root first, hierarchy
//             order within a root), else the first match at all
//   NAME#K    the K-th match (0-based, hierarchy order, active or not) inside the topmost root
//             that has more than K matches; works for paths too ("Grid/Toggle_Map#3")
//
// The game adds its own commands with AddCommand (toasts, the mission bot, ...); the runner knows
// nothing of the game. The first failing command ends the run:
// "FAILED <file>:<line>: <command>: <what went wrong>"; a script that cannot be parsed fails before
// its first command runs.
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"

namespace engine::ui::automation {

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;  ///< the leading tokens, then the TEXT when the verb takes one
};

/// A line that cannot be run; `what()` names the file and line.
struct ScriptError : std::runtime_error {
  ScriptError(const std::string& message, int lineNumber) : std::runtime_error(message), line(lineNumber) {}
  int line;
};

class ScriptRunner;

/// One command of the language: its shape, a check made when the script is parsed, and the run.
struct ScriptVerb {
  std::string verb;
  int tokens = 0;     ///< leading arguments, each one token or "quoted string"
  bool text = false;  ///< then the rest of the line as TEXT
  std::string usage;  ///< "wait-scene NAME SECONDS"
  /// Checks the arguments at parse time: "" when usable, else what is wrong (no prefix needed).
  std::function<std::string(const std::vector<std::string>& args)> check;
  /// Runs it: true when it passed; else `error` says why.
  std::function<bool(ScriptRunner& runner, const ScriptCommand& command, std::string& error)> run;
};

class ScriptRunner {
 public:
  static constexpr int kPassed = 0;       ///< every command passed
  static constexpr int kFailed = 1;       ///< a command or expectation failed
  static constexpr int kBadScript = 2;    ///< the script could not be read or parsed
  static constexpr int kFingerId = 9000;  ///< the touch the runner presses with

  using StepFunction = std::function<void(int frames)>;
  /// `step` runs that many frames of `frameSeconds` each (headless driver or a window's loop).
  ScriptRunner(Engine& engine, StepFunction step, float frameSeconds, std::ostream& out);
  ScriptRunner(Engine& engine, HeadlessDriver& driver, std::ostream& out);

  /// The objects whose subtrees hold the open windows, bottom first; default: the active root canvases.
  void SetRootsProvider(std::function<std::vector<GameObject*>()> provider) { roots_ = std::move(provider); }
  /// Text for print-stacks and time-out messages; default: "no window manager".
  void SetStacksProvider(std::function<std::string()> provider) { stacks_ = std::move(provider); }
  /// Writes a screenshot to the file; returns "" on success, else what went wrong.
  void SetScreenshotProvider(std::function<std::string(const std::filesystem::path&)> provider) {
    screenshot_ = std::move(provider);
  }
  /// Adds a command (or replaces the one with the same verb). Call before Run.
  void AddCommand(ScriptVerb verb);
  const std::vector<ScriptVerb>& Commands() const { return verbs_; }

  int RunFile(const std::filesystem::path& file);
  int Run(std::string_view text, std::string_view sourceName = "script");
  /// Parses with this runner's commands. Throws ScriptError.
  std::vector<ScriptCommand> Parse(std::string_view text, std::string_view sourceName) const;

  /// The control a NAME, NAME#K or path stands for (see above), or nullptr with `why` filled.
  GameObject* FindControl(std::string_view nameOrPath, std::string* why = nullptr) const;
  /// The text a control shows; false when it has none.
  static bool ReadText(GameObject* control, std::string& out);
  /// Whether the player can see it; `why` says what hides it.
  static bool IsVisible(GameObject* control, std::string* why = nullptr);

  // For commands that the game adds.
  Engine& engine() { return engine_; }
  std::ostream& out() { return out_; }
  float frameSeconds() const { return frameSeconds_; }
  void Step(int frames);
  /// Steps frames until `done` holds or `seconds` of unscaled game time have passed; true when it held.
  bool StepUntil(const std::function<bool()>& done, float seconds);
  /// "'UIMain', 'UIMapPanel'": the roots searched, for failure messages.
  std::string DescribeRoots() const;

 private:
  void AddBuiltins();
  const ScriptVerb* FindVerb(std::string_view verb) const;
  bool Press(GameObject* control, const std::string& name, std::string& error);
  bool PressPoint(GameObject* control, const std::string& name, Vector2& point, std::string& error);
  bool Drag(GameObject* control, const std::string& name, Vector2 delta, std::string& error);
  std::vector<GameObject*> Roots() const;

  Engine& engine_;
  StepFunction step_;
  float frameSeconds_;
  std::ostream& out_;
  std::vector<ScriptVerb> verbs_;
  std::function<std::vector<GameObject*>()> roots_;
  std::function<std::string()> stacks_;
  std::function<std::string(const std::filesystem::path&)> screenshot_;
};

/// The same script language's argument checks, for commands that the game adds.
bool ParseScriptSeconds(const std::string& text, float& seconds);  ///< 0..100000, finite

/// What `outbreak --headless --script FILE` runs: the script against the engine, stepping `driver`.
int RunScriptFile(Engine& engine, HeadlessDriver& driver, const std::filesystem::path& file, std::ostream& out);

}  // namespace engine::ui::automation
