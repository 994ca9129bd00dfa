#pragma once
// A backend that never serves, on a loopback port, for the game's offline paths. Each mode is one
// way a real backend fails a player:
//   Refusing     nothing listens: every connect is refused at once
//   Down         the port takes no new connections: connects wait until the client gives up
//   Hanging      accepts and reads every request, never answers
//   SlowGarbage  answers a "200" reply byte by byte, then a body of noise at a trickle, forever
//   LoginThenHanging  lets the game log in, then never answers another call (so every online
//                step after the login waits: profile, save, title data, leaderboards, uploads)
// Runs on its own thread; the destructor closes everything within one poll tick (20 ms).
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

enum class HostileMode { Refusing, Down, Hanging, SlowGarbage, LoginThenHanging };

const char* HostileModeName(HostileMode mode);

class HostileBackend {
 public:
  explicit HostileBackend(HostileMode mode);
  ~HostileBackend();
  HostileBackend(const HostileBackend&) = delete;
  HostileBackend& operator=(const HostileBackend&) = delete;

  /// "http://127.0.0.1:PORT"; empty when the socket could not be set up.
  const std::string& url() const { return url_; }
  /// Connections accepted so far (Hanging and SlowGarbage).
  int accepted() const { return accepted_.load(); }

 private:
  void Serve();

  HostileMode mode_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  std::vector<int> fillers_;  // Down: our own connections that keep the accept queue full
  std::string url_;
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

}  // namespace testing_support
