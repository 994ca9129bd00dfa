#pragma once
// UI automation for headless runs: a script of commands, one a line, run against a live engine.
// Controls are found by object name at any depth below the open windows, or by a path
// "Window/child/child" (each step a direct child, else any descendant). Presses go in through the
// engine's InputState as a touch, so the real routing decides what is hit: a control that is
// hidden, covered or not interactable is not pressed, and the command fails saying so.
//
//   # comment                  lines starting with '#' are skipped, blank lines too
//   step FRAMES                run that many frames
//   wait SECONDS               run frames until that much game time has passed
//   click NAME                 press and release at the control's centre
//   toggle NAME on|off         click a toggle unless it is already in that state
//   drag NAME DX DY            press on the control, move by (DX, DY) canvas units over 8 frames, release
//   type NAME TEXT             focus an input field (clicking it) and type TEXT (no Return: use `key Return`)
//   key KEYNAME                press and release a key ("Return", "Escape", "A"...)
//   expect-text NAME TEXT      the control's text (its own Text, its InputField, or the first Text below it)
//   expect-visible NAME true|false   active in the hierarchy, under an active canvas, not faded out by a group
//   expect-interactable NAME true|false
//   expect-pref KEY VALUE      a stored preference (int, float or string) compared as text
//   print-text NAME            writes "NAME: text"
//   print-stacks               the window stacks, from the game's provider
//   screenshot FILE            through the renderer's provider; without one (headless) it is skipped
// TEXT and VALUE are the rest of the line, or one "quoted" string (\" \\ \n inside).
// The first failing command ends the run: "<file>:<line>: <command>: <what went wrong>".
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
  std::vector<std::string> args;
};

/// A line that cannot be run; `what()` names the file and line.
struct ScriptError : std::runtime_error {
  ScriptError(const std::string& message, int lineNumber) : std::runtime_error(message), line(lineNumber) {}
  int line;
};

/// Parses a whole script first, so a typo on line 40 fails before line 1 runs.
std::vector<ScriptCommand> ParseScript(std::string_view text, std::string_view sourceName);

class ScriptRunner {
 public:
  static constexpr int kPassed = 0;       ///< every command passed
  static constexpr int kFailed = 1;       ///< a command or expectation failed
  static constexpr int kBadScript = 2;    ///< the script could not be read or parsed
  static constexpr int kFingerId = 9000;  ///< the touch the runner presses with

  using StepFunction = std::function<void(int frames)>;
  ScriptRunner(Engine& engine, StepFunction step, float frameSeconds, std::ostream& out);
  ScriptRunner(Engine& engine, HeadlessDriver& driver, std::ostream& out);

  /// The objects whose subtrees hold the open windows; default: the active root canvases, bottom first.
  void SetRootsProvider(std::function<std::vector<GameObject*>()> provider) { roots_ = std::move(provider); }
  /// Text for print-stacks; default: "no window manager".
  void SetStacksProvider(std::function<std::string()> provider) { stacks_ = std::move(provider); }
  /// Writes a screenshot to the file; returns "" on success, else what went wrong.
  void SetScreenshotProvider(std::function<std::string(const std::filesystem::path&)> provider) {
    screenshot_ = std::move(provider);
  }

  int RunFile(const std::filesystem::path& file);
  int Run(std::string_view text, std::string_view sourceName = "script");

  /// The control a NAME or path stands for (topmost active match first), or nullptr with `why` filled.
  GameObject* FindControl(std::string_view nameOrPath, std::string* why = nullptr) const;
  /// The text a control shows; false when it has none.
  static bool ReadText(GameObject* control, std::string& out);
  /// Whether the player can see it; `why` says what hides it.
  static bool IsVisible(GameObject* control, std::string* why = nullptr);

 private:
  bool Execute(const ScriptCommand& c, std::string& error);
  bool Press(GameObject* control, const std::string& name, std::string& error);
  bool PressPoint(GameObject* control, const std::string& name, Vector2& point, std::string& error);
  bool Drag(GameObject* control, const std::string& name, Vector2 delta, std::string& error);
  std::vector<GameObject*> Roots() const;
  void Step(int frames);

  Engine& engine_;
  StepFunction step_;
  float frameSeconds_;
  std::ostream& out_;
  std::function<std::vector<GameObject*>()> roots_;
  std::function<std::string()> stacks_;
  std::function<std::string(const std::filesystem::path&)> screenshot_;
};

/// What `outbreak --headless --script FILE` runs: the script against the engine, stepping `driver`.
int RunScriptFile(Engine& engine, HeadlessDriver& driver, const std::filesystem::path& file, std::ostream& out);

}  // namespace engine::ui::automation
