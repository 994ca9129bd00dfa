#include "game/persistence/GamePlayData.h"

#include "game/persistence/ArchiveData.h"

namespace game {

void GamePlayData::AddLocalDataVersion() {
  auto& archive = ArchiveData::Instance();
  archive.SetLocalSavedVersion(archive.GetLocalSavedVersion() + 1);
}

}  // namespace game
