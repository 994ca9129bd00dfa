/*
 * Hands out the reminder texts in sequence. GetNotificationInfo looks up the table for the
 * language, copies the entry at messageIndex into littleInfo and moves the index on. The index is
 * shared by all languages and nothing here sets it back, so the order of calls decides which
 * reminder a caller gets.
 */
#include "game/startup/NotificationInfo.h"

#include <algorithm>

namespace game {

namespace {

struct Texts {
  const char* ticker;
  // Title and message at the same index belong to one reminder. A row with fewer than kReminders
  // strings still compiles but leaves null pointers, which must not be assigned to a std::string.
  const char* title[NotificationInfo::kReminders];
  const char* message[NotificationInfo::kReminders];
};

// Exactly as the players read them, spaces and full-width marks included.
const Texts& TextsOf(GameLanguage language) {
  // The second message is two adjacent literals with no comma between them, which the compiler
  // joins into one entry; a comma there would make four.
  static const Texts kEnglish{" Come back and have fun!",
                              {" Daily Reward！ ", " Free Luck Draw！ ", " Heroic warrior! "},
                              {" There are many free weapons in the daily sign-in waiting for you! ",
                               " Free luck-draw are refreshed again, there are many big prizes waiting for you! come "
                               "here now! ",
                               " Come back to fight, other comrades are waiting for your support! "}};
  static const Texts kSimplified{
      " Come back and have fun!",
      {" 每日签到！ ", " 免费抽奖！ ", " 英勇战士！ "},
      {" 每日签到中有许多免费武器在等您哦！ ", " 免费抽奖再次刷新，许多大奖等着您！ 快来吧！ ",
       " 快回来战斗吧，其他战友在等待你的支援！！ "}};
  static const Texts kTraditional{
      "Come back and have fun!",
      {" 每日簽到！ ", " 免費抽獎！ ", " 英勇戰士！ "},
      {" 每日簽到中有許多免費武器在等您哦！ ", " 免費抽獎再次刷新，許多大獎等著您！ 快來吧！ ",
       " 快回來戰鬥吧，其他戰友在等待你的支援！！ "}};
  static const Texts kJapanese{"Come back and have fun!",
                               {" 毎日の報酬！ ", " 無料運抽選！", "  英雄戦士！  "},
                               {" 毎日のチェックインで多くの無料武器が待っています！ ",
                                " 無料の懸賞が再び更新され、多くの大きな賞品があなたを待っています！ さあ！",
                                "  他の仲間があなたのサポートを待っています！ ！ "}};
  static const Texts kPortuguese{
      "Come back and have fun!",
      {" Recompensa diária！ ", " Sorteio grátis！ ", " Guerreiro heróico! "},
      {" Existem muitas armas gratuitas no logon diário esperando por você! ",
       " O sorteio gratuito é atualizado novamente, há muitos grandes prêmios esperando por você! venha aqui agora! ",
       " Volte para a luta, outros camaradas estão esperando pelo seu apoio! ! "}};
  switch (language) {
    case GameLanguage::ChineseSimplified: return kSimplified;
    case GameLanguage::ChineseTraditional: return kTraditional;
    case GameLanguage::Japanese: return kJapanese;
    case GameLanguage::Portuguese: return kPortuguese;
    // English has no case of its own and is served here.
    default: return kEnglish;
  }
}

}  // namespace

NotificationInfo& NotificationInfo::GetInstance() {
  static NotificationInfo instance;
  return instance;
}

Info NotificationInfo::GetNotificationInfo(GameLanguage language) {
  // Starts from the default texts, so nothing of the previous reminder remains when the language
  // is rejected below.
  littleInfo = Info{};
  const int value = static_cast<int>(language);
  if (value < 1 || value > 5) {
    // A rejected language still uses up a turn, so the next valid call gets the following
    // reminder.
    ++messageIndex;
    return littleInfo;
  }
  // Keeps the index inside the arrays: after three calls it stands at 3, and the fourth is brought
  // back to 2 and repeats the last reminder. A negative value starts at 0.
  messageIndex = std::clamp(messageIndex, 0, kReminders - 1);
  const Texts& t = TextsOf(language);
  littleInfo.ticker = t.ticker;
  littleInfo.title = t.title[messageIndex];
  littleInfo.message = t.message[messageIndex];
  ++messageIndex;
  return littleInfo;
}

}  // namespace game
