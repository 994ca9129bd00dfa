// The promotion title data as the online manager reads it: any text as either message.
// Input: byte 0 picks the message; the rest is its text.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/online/PlayFabManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  if (size < 1) return 0;
  game::PlayFabManager manager;
  const std::string message(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2)
    manager.DealHighlyPromotionMessages(message);
  else
    manager.DealCommonPromotionMessages(message);
  engine::Log::Clear();
  return 0;
}
