/*
 * Pins each enumerator to an explicit number, so reordering a list leaves the integers unchanged;
 * renumbering would change the meaning of values already stored. As scoped enums they convert to
 * and from integers just by a cast, which does not check that the number is listed.
 */
#pragma once
// Enumerations shared by several subsystems; the values are stored and compared as integers.
#include "game/core/GameCommon.h"

namespace game {

enum class GameState : int { GameStart = 0, Gaming = 1, Pause = 2, GameEnd = 3 };
enum class GameResult : int { Win = 0, Fail = 1, Draw = 2 };
enum class WeaponType : int { Knife = 0, Pistola = 1, Rifle = 2, MachineGun = 3, Sniper = 4, Grenade = 5 };

enum class UIType : int {
  UnKnown = 0,
  UIMain = 1,
  StartGame = 2,
  GameMenu = 3,
  Loading = 4,
  UIMap = 5,
  UIWeapon = 6,
  UIShop = 7,
  Setting = 8,
  MoreGame = 9,
  LeaderBoard = 10,
  SelfProfile = 11,
  Settlement = 12,
  UIBattle = 13,
  RatePlane = 14,
  SignInPlane = 15,
  LuckDrawPlane = 16,
  QuitGame = 17
};

enum class SoundType : int {
  Sound_Button = 0,
  Sound_HeadShoot = 1,
  Let_Us_Go = 2,
  WinSound = 3,
  LoseSound = 4,
  Alert = 5,
  BombTeXiao = 6,
  XinTiao = 7,
  ButtonTip = 8,
  StarSound = 9,
  Explosion_One_Shot = 10,
  Sound_GetCoin = 11,
  Sound_FireInTheHole = 12
};
enum class MusicType : int { Music_MainInterface = 0 };

// Starts at 1, so a zero value is no listed language: TextFor then gives the English text and
// ToString gives an empty one.
enum class GameLanguage : int {
  English = 1,
  ChineseSimplified = 2,
  ChineseTraditional = 3,
  Japanese = 4,
  Portuguese = 5
};

// GetSignInRewardIcon uses the text of these values as the asset name.
enum class SignInGiftType : int { Coin = 0, Grenade = 1, MedicalBag = 2, Gun = 3 };
enum class LuckyDrawType : int { Common = 0, Uncommon = 1 };
enum class LeaderBoardType : int { Null = 0, HeadShot = 1, Kill = 2 };
// The text of a value completes the path of its effect template, so it has to match the asset.
enum class HitEffect : int {
  Effect_Blood = 0,
  Effect_Wood = 1,
  Effect_Iron = 2,
  Effect_Ground = 3,
  Effect_IceWall = 4
};
enum class EnemyState : int { Wander = 0, Seek = 1, Jump = 2, Chase = 3, Attack = 4, Dead = 5 };
enum class PromotionType : int { Common = 0, Highly = 1 };
enum class PromotionTextureFrom : int { Local = 0, Playfab = 1, Internet = 2 };

/// Value names as they appear in resource paths ("Effect_Blood", "Coin"); "" for a value outside the enum.
std::string_view ToString(HitEffect value);
std::string_view ToString(SignInGiftType value);
std::string_view ToString(GameLanguage value);

}  // namespace game
