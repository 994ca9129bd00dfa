#pragma once
// Small pieces the server's safety rests on: unguessable tokens, one-way hashes for what must
// never be stored in clear, content keys that cannot leave their folder, a per-session rate limit.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace backend {

/// `bytes` bytes from the kernel's CSPRNG (getrandom), as lowercase hex. Throws if none is available.
std::string RandomHex(size_t bytes);

/// SHA-256 of `data`, lowercase hex.
std::string Sha256Hex(std::string_view data);

/// A content key names a file under the content folder and nothing else: 1 to 256 characters of
/// [A-Za-z0-9_.-/], segments separated by single '/', no segment empty or starting with '.'
/// (so no "..", no hidden files), no leading '/'.
bool IsSafeContentKey(std::string_view key);

/// Valid UTF-8 (no overlongs, no surrogates); `codePoints` gets the count when it is.
bool Utf8CodePoints(std::string_view text, size_t& codePoints);

/// Token bucket per key: `burst` requests at once, refilled at `perSecond`. perSecond <= 0 turns it off.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  RateLimiter(double burst, double perSecond) : burst_(burst), perSecond_(perSecond) {}
  bool Allow(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point last;
  };
  double burst_;
  double perSecond_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace backend
