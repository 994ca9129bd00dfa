#pragma once
// Plays one mission headless from the current save: selects the map and level, loads the tables
// and the level scene, puts the bot in and steps fixed frames until the end sequence has run.
// The game's `--mission` flag, the end-to-end tests and the benchmark all go through here.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "game/core/GameEnums.h"

namespace engine {
class HeadlessDriver;
}

namespace game::mission {

struct MissionOptions {
  int32_t map = 0;                   ///< 0..3, as the map table counts them
  int32_t level = 0;                 ///< 0..eachMapLevelCount-1
  bool bot = true;                   ///< put the bot in
  bool idle = false;                 ///< the bot stands still
  std::string scene;                 ///< "" = the map's level scene
  int64_t maxFrames = 60 * 60 * 30;  ///< give up after this many frames (30 min at 60 fps)
  /// Where the frame-by-frame log goes (MissionLogLine per frame); nullptr: none. Not owned.
  std::ostream* log = nullptr;
};

struct MissionOutcome {
  bool ended = false;  ///< the end sequence ran
  GameResult result = GameResult::Draw;
  int32_t kills = 0;
  int32_t headshots = 0;
  int64_t frames = 0;    ///< frames from the scene load to the end sequence
  int32_t peakLive = 0;  ///< most enemies alive at once
  std::string error;     ///< why it could not start or finish; "" when it ended
};

/// Registers every component type a mission scene uses (engine, kits and game). Safe to call again.
void RegisterMissionRuntime();
/// The options' fault in words, or "" when they are usable.
std::string ValidateMissionOptions(const MissionOptions& options);
/// Selection, tables, scene, controller and bot, on the current engine. "" or the error.
std::string BeginMission(const MissionOptions& options);
/// Live enemies in the running mission.
int32_t LiveEnemyCount();
/// BeginMission, then frames until the end sequence has run (or maxFrames).
MissionOutcome RunMission(engine::HeadlessDriver& driver, const MissionOptions& options);
/// "result: Win kills=N headshots=N frames=N".
std::string FormatOutcome(const MissionOutcome& outcome);
/// One line of the mission log for the frame just run: game time, the player's pose, health and
/// weapon, the mission's counters and a digest of every live enemy's position and health. Two
/// runs with the same seed and input give the same lines; the first line that differs says when
/// they parted.
std::string MissionLogLine(int64_t frame);

}  // namespace game::mission
