#pragma once
// Gameplay constants, weapon descriptions and loading tips (filled at boot from the text tables),
// and the two map-progress queries answered from the local archive.
#include <cstdint>
#include <functional>
#include <map>

#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

/// One weapon's description in the five languages.
struct WeaponMessage {
  std::string weaponName;
  std::string chinese_Des;
  std::string chinese_Des_Tra;
  std::string english_Des;
  std::string japanese_Des;
  std::string portuguese_Des;
  bool operator==(const WeaponMessage&) const = default;
};

/// One loading-screen tip in the five languages.
struct TipsMessage {
  std::string chinese_Des;
  std::string chinese_Des_Tra;
  std::string english_Des;
  std::string japanese_Des;
  std::string portuguese_Des;
  bool operator==(const TipsMessage&) const = default;
};

class GameConst {
 public:
  /// The one instance, made on first use; lives for the process.
  static GameConst& GetInstance();

  int32_t enemyMaxCount = 200;                             ///< upper bound on the enemies of a level
  int32_t killPerEnemyReward = 100;                        ///< cash per kill that is not a head shot
  int32_t headShotPerEnemyReward = 150;                    ///< cash per head-shot kill
  std::map<std::string, WeaponMessage> weaponMessageDeci;  ///< by weapon name
  std::vector<TipsMessage> listTips;

  /// Adds the description unless its weapon name is present already: the first entry wins.
  void AddWeaponMessageDeci(const WeaponMessage& wm);
  const std::map<std::string, WeaponMessage>& WeaponMessageDeci() const { return weaponMessageDeci; }
  /// Appends the tip unless an equal tip is in the list already.
  void AddTipsMessage(const TipsMessage& tip);
  /// A random tip in the current game language; "" when there are no tips.
  std::string GetTipMessage() const;
  std::string GetTipMessage(GameLanguage language) const;

  /// The current game language. The boot object owns it and installs the source at start-up;
  /// until then it is English.
  static void SetLanguageSource(std::function<GameLanguage()> source);
  static GameLanguage CurrentLanguage();

  // Map progress, read from the local archive and the map table. Defined with the archive, so
  // callers link game_persistence.
  /// True when the map at `mapIndex` is open (its unlocked flag is non-zero); false for an index
  /// outside the map table.
  bool CheckIsLocked(int mapIndex) const;
  /// (mapIndex + 1) plus the stored levels of the open maps up to and including `mapIndex`.
  int32_t DownMapIndexUnlockLevelNum(int mapIndex) const;

 private:
  GameConst() = default;
};

/// The text of `tip` (or a description) for `language`; English for any other value.
std::string TextFor(const TipsMessage& tip, GameLanguage language);
std::string TextFor(const WeaponMessage& message, GameLanguage language);

}  // namespace game
