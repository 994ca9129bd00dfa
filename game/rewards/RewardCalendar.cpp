/*
 * Answers whether a daily reward was already taken by comparing stored dates with today; the
 * two-argument and three-argument checks are pure, and the others feed them the archive and clock.
 */
#include "game/rewards/RewardCalendar.h"

#include "game/core/GameUtility.h"
#include "game/persistence/ArchiveData.h"

namespace game {

int32_t RewardCalendar::DateKey(const DateTime& date) { return date.Year * 10000 + date.Month * 100 + date.Day; }

bool RewardCalendar::SignedInOn(int64_t stamp, const DateTime& today) {
  return stamp > 0 && GameUtility::TimeStampToDateTime(stamp).SameDate(today);
}

bool RewardCalendar::FreeSpinUsedOn(int32_t freeDay, int32_t freeDate, const DateTime& today) {
  if (freeDay < 0) return false;
  // With day 5 and date 20240105, 20240105 % 100 is 5, so the full date decides: on 5 February the
  // key is 20240205 and the spin is free again.
  if (freeDate > 0 && freeDate % 100 == freeDay) return freeDate == DateKey(today);
  return freeDay == today.Day;
}

bool RewardCalendar::HasSignedInToday() {
  return SignedInOn(ArchiveData::Instance().GetLastSignInTimeStamp(), GameUtility::Now());
}

bool RewardCalendar::HasUsedFreeSpinToday() {
  const ArchiveData& archive = ArchiveData::Instance();
  return FreeSpinUsedOn(archive.GetLastFreeLuckDrawDay(), archive.GetLastFreeLuckDrawDate(), GameUtility::Now());
}

void RewardCalendar::MarkFreeSpinUsedToday() {
  const DateTime today = GameUtility::Now();
  ArchiveData& archive = ArchiveData::Instance();
  archive.SetLastFreeLuckDrawDay(today.Day);
  archive.SetLastFreeLuckDrawDate(DateKey(today));
}

}  // namespace game
