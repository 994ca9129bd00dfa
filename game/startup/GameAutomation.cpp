/*
 * Adds the game's own commands to a UI script runner, on top of the window commands: checks on the
 * newest toast and the last opened link, a mission start and a switch for the mission bot. A
 * command has an action that returns true on success or fills `error`, and some also check their
 * arguments beforehand. The wanted bot mode is kept for the whole process, and a scene-loaded
 * listener applies it again after each load, which is how the bot reaches missions that start
 * later.
 */
#include "game/startup/GameAutomation.h"

#include "engine/core/Engine.h"
#include "game/mission/GameManager.h"
#include "game/mission/bot/MissionBot.h"
#include "game/mission/bot/MissionRun.h"
#include "game/ui/Tips.h"
#include "game/ui/UIAutomation.h"

namespace game {

namespace {

using engine::ui::automation::ScriptCommand;
using engine::ui::automation::ScriptRunner;
using engine::ui::automation::ScriptVerb;

// On and Idle both keep a bot object in the mission and differ only in its idle flag; Off removes
// the object.
enum class BotMode { Off, On, Idle };

// The bot the scripts asked for; kept for the process, so a mission that starts later gets it.
struct ScriptBot {
  BotMode mode = BotMode::Off;
  // 0 means that no scene-loaded listener is registered.
  int subscription = 0;
  // The engine that `subscription` belongs to; it is only compared by address, to notice that
  // another one is current.
  engine::Engine* engine = nullptr;
};
ScriptBot& Bot() {
  static ScriptBot bot;
  return bot;
}

constexpr const char* kBotObjectName = "MissionBot";

// Puts the bot into the running mission, or changes or removes the one there.
void ApplyBot() {
  const BotMode mode = Bot().mode;
  // Looked up by name each time instead of keeping a pointer, which could outlive the object when
  // its scene goes.
  GameObject* existing = GameObject::Find(kBotObjectName);
  // Without a GameManager there is no mission to play, so a leftover bot is removed. The mode
  // itself is kept, and the next scene load tries again.
  if (mode == BotMode::Off || !mission::GameManager::Instance) {
    if (existing) Component::Destroy(existing);
    return;
  }
  // An existing object and component are reused, so going from "on" to "idle" changes the flag and
  // does not add a second bot.
  if (!existing) existing = GameObject::Create(kBotObjectName);
  auto* bot = existing->GetComponent<mission::MissionBot>();
  if (!bot) bot = existing->AddComponent<mission::MissionBot>();
  bot->idle = mode == BotMode::Idle;
}

void SetBotMode(BotMode mode) {
  ScriptBot& b = Bot();
  engine::Engine& e = engine::Engine::Current();
  // Must happen before the subscription test below; a stale number would look like a live listener
  // and the new engine would never get one.
  if (b.engine != &e) b.subscription = 0;  // another engine (tests): its listeners went with it
  b.engine = &e;
  b.mode = mode;
  // Registers once, so repeated "bot on" or "bot idle" commands share a single listener.
  if (mode != BotMode::Off && !b.subscription)
    b.subscription = e.scenes().AddSceneLoaded([](const engine::Scene&) { ApplyBot(); });
  if (mode == BotMode::Off && b.subscription) {
    e.scenes().RemoveSceneLoaded(b.subscription);
    b.subscription = 0;
  }
  // The listener acts only on later loads, so the mission already running is handled here.
  ApplyBot();
}

}  // namespace

void AttachGameAutomation(ScriptRunner& runner) {
  AttachWindowAutomation(runner);

  runner.AddCommand({"expect-toast", 0, true, "expect-toast TEXT", nullptr,
                     [](ScriptRunner& r, const ScriptCommand& c, std::string& error) {
                       const double now = r.engine().time().unscaledTime;
                       const Tips::Shown* newest = nullptr;
                       // Each match overwrites the last, so the final entry inside the window
                       // wins; this counts on the list running from oldest to newest. At time 10,
                       // stamps from 7 to 10 qualify.
                       for (const Tips::Shown& s : Tips::RecentlyShown())
                         if (s.unscaledTime <= now && now - s.unscaledTime <= kToastWindowSeconds) newest = &s;
                       if (newest && newest->text == c.args[0]) return true;
                       error = newest ? "the newest toast says \"" + newest->text + "\""
                                      : std::string("no toast was shown in the last 3 s");
                       return false;
                     }});

  runner.AddCommand({"expect-url", 0, true, "expect-url TEXT", nullptr,
                     [](ScriptRunner&, const ScriptCommand& c, std::string& error) {
                       const auto& opened = engine::Application::openedUrls();
                       // Only the last link counts, and a prefix is enough, so a script can leave
                       // out a changing tail.
                       if (!opened.empty() && opened.back().starts_with(c.args[0])) return true;
                       error = opened.empty() ? std::string("the game opened no link")
                                              : "the last link the game opened is " + opened.back();
                       return false;
                     }});

  // A level started as --mission starts it, from wherever the script is (the boot object and its
  // online client stay); "bot on" puts the bot in.
  runner.AddCommand({"mission", 2, false, "mission MAP LEVEL",
                     [](const std::vector<std::string>& a) -> std::string {
                       // One to three digits only, so "12" passes while "-1", "1000" and an empty
                       // argument are refused. The std::stoi calls in the action therefore cannot
                       // throw.
                       for (const std::string& n : a)
                         if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos)
                           return "MAP and LEVEL are whole numbers, got '" + n + "'";
                       return "";
                     },
                     [](ScriptRunner&, const ScriptCommand& c, std::string& error) {
                       mission::MissionOptions o;
                       o.map = std::stoi(c.args[0]);
                       o.level = std::stoi(c.args[1]);
                       o.bot = false;
                       // BeginMission reports through its text: empty means it started, anything
                       // else becomes the script's error.
                       error = mission::BeginMission(o);
                       return error.empty();
                     }});

  runner.AddCommand({"bot", 1, false, "bot on|idle|off",
                     [](const std::vector<std::string>& a) -> std::string {
                       if (a[0] == "on" || a[0] == "idle" || a[0] == "off") return "";
                       return "expected on, idle or off, got '" + a[0] + "'";
                     },
                     [](ScriptRunner&, const ScriptCommand& c, std::string&) {
                       // The check above lets only three words through, so the last branch can
                       // only mean "off".
                       SetBotMode(c.args[0] == "on" ? BotMode::On : c.args[0] == "idle" ? BotMode::Idle : BotMode::Off);
                       return true;
                     }});
}

}  // namespace game
