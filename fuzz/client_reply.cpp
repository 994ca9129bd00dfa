// The game's client reading backend replies: any status and body, for every call's result.
// Input: byte 0 picks the result type and the HTTP status; the rest is the body.
#include <cstdint>
#include <string_view>

#include "kits/backend/ProtocolJson.h"

namespace {
using namespace kits::backend;

template <class Result>
void Decode(int status, std::string_view body) {
  auto out = DecodeReply<Result>(status, body, "/Client/Fuzz");
  // A success only comes from a 2xx status.
  if (std::holds_alternative<Result>(out) && (status < 200 || status > 299)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const int kStatuses[] = {200, 200, 200, 201, 400, 401, 404, 429, 500, 302, 0, 999};
  const int status = kStatuses[(data[0] >> 4) % 12];
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 10) {
    case 0: Decode<LoginResult>(status, body); break;
    case 1: Decode<GetPlayerProfileResult>(status, body); break;
    case 2: Decode<UpdateUserTitleDisplayNameResult>(status, body); break;
    case 3: Decode<GetUserDataResult>(status, body); break;
    case 4: Decode<UpdateUserDataResult>(status, body); break;
    case 5: Decode<GetTitleDataResult>(status, body); break;
    case 6: Decode<UpdatePlayerStatisticsResult>(status, body); break;
    case 7: Decode<GetLeaderboardResult>(status, body); break;
    case 8: Decode<GetLeaderboardAroundPlayerResult>(status, body); break;
    default: Decode<GetContentDownloadUrlResult>(status, body); break;
  }
  return 0;
}
