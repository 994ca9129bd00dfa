#pragma once
// The campaign bot: a test and balance aid that plays the game from the save in the data folder
// the way a player does, through the real screens and the real economy. It takes the daily
// sign-in, shops between missions on the weapon screen and in the shop, starts each level from the
// main screen and the map screen, lets the mission bot fight, takes the doubled reward on the
// result screen when a video is offered, and goes on to the next level after a win or tries again
// after a loss. Every press goes through the script runner (the real input routing), every
// decision reads the save.
//
//   game::campaign::CampaignOptions options;       // the whole campaign
//   int code = game::campaign::RunCampaign(engine, driver, options, std::cout);
//
// It prints one line per mission and a summary line "campaign: levels=N/48 missions=M ...".
// Headless only (the driver steps fixed 1/60 s frames); the engine must be at the boot scene.
#include <cstdint>
#include <ostream>
#include <string>

namespace engine {
class Engine;
class HeadlessDriver;
}  // namespace engine

namespace game::campaign {

struct CampaignOptions {
  int32_t untilMap = -1;      ///< stop once this map's level `untilLevel` is won; -1: the whole campaign
  int32_t untilLevel = -1;    ///< 0-based, with untilMap
  int32_t maxAttempts = 6;    ///< a level lost this many times in a row ends the run (a wall)
  int32_t maxMissions = 400;  ///< a guard against a run that never ends
};

/// The options' fault in words, or "" when they are usable (maps and levels of the map table).
std::string ValidateCampaignOptions(const CampaignOptions& options);

/// Plays the campaign; 0 when it ran to its end (the last level, the `until` level or a wall),
/// 1 when a screen did not do what a player expects (the message says which step), written to `out`.
int RunCampaign(engine::Engine& engine, engine::HeadlessDriver& driver, const CampaignOptions& options,
                std::ostream& out);

}  // namespace game::campaign
