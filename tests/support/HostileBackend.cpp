#include "support/HostileBackend.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTrickle = std::chrono::milliseconds(40);  // one piece of the slow answer this often
constexpr char kNoise[] = "{[\"\\:,0x\xff";
constexpr const char* kHead = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1048576\r\n\r\n";

int BoundSocket(sockaddr_in& addr) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  std::memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

constexpr const char* kLogin = "POST /Client/LoginWithCustomID ";
constexpr const char* kLoginBody =
    R"({"code":200,"status":"OK","data":{"SessionTicket":"hostile-ticket","PlayFabId":"H05711E","NewlyCreated":true}})";

struct Peer {
  int fd = -1;
  size_t sent = 0;  // bytes of the answer written so far (SlowGarbage)
  Clock::time_point next{};
  std::string request;  // what came since the last answer (LoginThenHanging)
};

}  // namespace

const char* HostileModeName(HostileMode mode) {
  switch (mode) {
    case HostileMode::Refusing: return "refusing";
    case HostileMode::Down: return "down";
    case HostileMode::Hanging: return "hanging";
    case HostileMode::SlowGarbage: return "slow-garbage";
    case HostileMode::LoginThenHanging: return "login-then-hanging";
  }
  return "?";
}

HostileBackend::HostileBackend(HostileMode mode) : mode_(mode) {
  sockaddr_in addr{};
  listen_ = BoundSocket(addr);
  if (listen_ < 0) return;
  url_ = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  // A bound socket that never listens keeps the port ours and refuses every connect.
  if (mode_ == HostileMode::Refusing) return;
  if (mode_ == HostileMode::Down) {
    // The smallest accept queue, filled by our own connects and never accepted: the kernel drops
    // every further SYN, so a client's connect waits for its own timeout.
    listen(listen_, 0);
    for (int i = 0; i < 3; ++i) {
      const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd < 0) continue;
      connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
      fillers_.push_back(fd);
    }
    return;
  }
  listen(listen_, 64);
  if (pipe2(wake_, O_CLOEXEC) != 0) {
    url_.clear();
    return;
  }
  thread_ = std::thread([this] { Serve(); });
}

HostileBackend::~HostileBackend() {
  if (wake_[1] >= 0) {
    const char c = 0;
    [[maybe_unused]] ssize_t n = write(wake_[1], &c, 1);
  }
  if (thread_.joinable()) thread_.join();
  for (int fd : fillers_) close(fd);
  for (int fd : wake_)
    if (fd >= 0) close(fd);
  if (listen_ >= 0) close(listen_);
}

void HostileBackend::Serve() {
  std::vector<Peer> peers;
  char buffer[4096];
  const std::string head = kHead;
  for (;;) {
    std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
    for (const Peer& p : peers) fds.push_back({p.fd, POLLIN, 0});
    poll(fds.data(), fds.size(), 20);
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      const int fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd >= 0) {
        peers.push_back({fd, 0, Clock::now()});
        accepted_.fetch_add(1);
      }
    }
    // Read whatever the client sends (only a login's head is ever answered); a closed peer goes.
    for (size_t i = 0; i < peers.size(); ++i) {
      if (!(fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Peer& p = peers[i];
      const ssize_t n = recv(p.fd, buffer, sizeof buffer, 0);
      if (n == 0 || (fds[i + 2].revents & (POLLHUP | POLLERR))) {
        close(p.fd);
        p.fd = -1;
        continue;
      }
      if (mode_ != HostileMode::LoginThenHanging || n < 0 || p.request.size() > (64u << 10)) continue;
      p.request.append(buffer, static_cast<size_t>(n));
      if (p.request.starts_with(kLogin) && p.request.find("\r\n\r\n") != std::string::npos) {
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                  std::to_string(std::strlen(kLoginBody)) + "\r\n\r\n" + kLoginBody;
        send(p.fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        p.request.clear();
      }
    }
    std::erase_if(peers, [](const Peer& p) { return p.fd < 0; });
    if (mode_ != HostileMode::SlowGarbage) continue;
    // A few bytes to each peer at every tick: first the head of a reply, then noise.
    const auto now = Clock::now();
    for (Peer& p : peers) {
      if (now < p.next) continue;
      p.next = now + kTrickle;
      char piece[3];
      for (size_t k = 0; k < sizeof piece; ++k) {
        const size_t at = p.sent + k;
        piece[k] = at < head.size() ? head[at] : kNoise[at % (sizeof kNoise - 1)];
      }
      if (const ssize_t n = send(p.fd, piece, sizeof piece, MSG_NOSIGNAL); n > 0) p.sent += static_cast<size_t>(n);
    }
  }
  for (const Peer& p : peers) close(p.fd);
}

}  // namespace testing_support
