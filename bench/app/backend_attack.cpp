// backend_attack: runs the hostile-client scenarios against a real outbreak-backend process on
// loopback and prints what each one did to the service. Every scenario starts a fresh server, is
// bounded in connections and time, and sends traffic only to 127.0.0.x.
//
//   backend_attack --server build/ci/app/backend/outbreak-backend [--only NAME[,NAME...]] [--seconds N]
//
// Scenarios: idle, slow, load50, load200, memory, sigterm, pipeline, login, host.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// ---- the server under attack ------------------------------------------------------------------

struct Server {
  pid_t pid = -1;
  int port = 0;
  fs::path dir;
  std::string out;  // what it printed

  static std::optional<Server> Start(const std::string& binary, const std::string& name) {
    Server s;
    s.dir = fs::temp_directory_path() / ("outbreak-attack-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(s.dir);
    fs::create_directories(s.dir / "content" / "Downloads");
    fs::create_directories(s.dir / "content" / "TitleData");
    std::ofstream(s.dir / "content" / "Downloads" / "file.bin", std::ios::binary) << std::string(10000, 'x');
    std::ofstream(s.dir / "content" / "TitleData" / "Promotion.json") << R"({"games":[]})";
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    s.pid = fork();
    if (s.pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      const std::string data = (s.dir / "data").string(), content = (s.dir / "content").string();
      execl(binary.c_str(), binary.c_str(), "--port", "0", "--data", data.c_str(), "--content", content.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The first line names the base URL: "... at http://127.0.0.1:PORT ...".
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline && s.out.find('\n') == std::string::npos) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char b[512];
        ssize_t n = read(fds[0], b, sizeof b);
        if (n <= 0) break;
        s.out.append(b, static_cast<size_t>(n));
      }
    }
    close(fds[0]);
    auto at = s.out.find("http://127.0.0.1:");
    if (at == std::string::npos) {
      std::fprintf(stderr, "server did not start: %s\n", s.out.c_str());
      s.Kill();
      return std::nullopt;
    }
    s.port = std::atoi(s.out.c_str() + at + 17);
    return s;
  }

  long RssKb(const char* field = "VmRSS:") const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
  }
  void ResetPeak() const { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }

  // SIGTERM and the time until the process is gone (SIGKILL after `cap`).
  double Terminate(std::chrono::seconds cap = std::chrono::seconds(20)) {
    if (pid <= 0) return -1;
    const auto t0 = Clock::now();
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() - t0 > cap) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
        return -Ms(Clock::now() - t0);  // negative: did not stop by itself
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = -1;
    return Ms(Clock::now() - t0);
  }
  void Kill() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    pid = -1;
  }
  ~Server() {
    Kill();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  Server() = default;
  Server(Server&& o) noexcept : pid(std::exchange(o.pid, -1)), port(o.port), dir(std::move(o.dir)), out(o.out) {
    o.dir.clear();
  }
};

// ---- raw HTTP over a socket -----------------------------------------------------------------------

int Connect(int port, const char* source = "127.0.0.1", int timeoutMs = 3000) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in src{};
  src.sin_family = AF_INET;
  inet_pton(AF_INET, source, &src.sin_addr);
  bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  fcntl(fd, F_SETFL, O_NONBLOCK);
  int rc = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
  if (rc != 0 && errno != EINPROGRESS) {
    close(fd);
    return -1;
  }
  pollfd p{fd, POLLOUT, 0};
  if (poll(&p, 1, timeoutMs) <= 0) {
    close(fd);
    return -1;
  }
  int err = 0;
  socklen_t len = sizeof err;
  getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
  if (err) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, 0);
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

struct Response {
  int status = 0;  // 0: none (closed, timed out)
  std::map<std::string, std::string> headers;
  std::string body;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reads one response (Content-Length bodies, or to the close) with a deadline. `buffer` keeps
// bytes read past it, for pipelined replies.
Response ReadResponse(int fd, std::string& buffer, int timeoutMs) {
  Response r;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto fill = [&]() {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char b[65536];
    ssize_t n = recv(fd, b, sizeof b, 0);
    if (n <= 0) return false;
    buffer.append(b, static_cast<size_t>(n));
    return true;
  };
  size_t end;
  while ((end = buffer.find("\r\n\r\n")) == std::string::npos)
    if (!fill()) return r;
  std::istringstream head(buffer.substr(0, end));
  std::string line;
  std::getline(head, line);
  if (line.size() > 12) r.status = std::atoi(line.c_str() + 9);
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    r.headers[Lower(line.substr(0, colon))] = value;
  }
  buffer.erase(0, end + 4);
  if (auto it = r.headers.find("content-length"); it != r.headers.end()) {
    const size_t length = std::strtoull(it->second.c_str(), nullptr, 10);
    while (buffer.size() < length)
      if (!fill()) {
        r.status = 0;
        return r;
      }
    r.body = buffer.substr(0, length);
    buffer.erase(0, length);
  } else {
    while (fill()) {
    }
    r.body = std::move(buffer);
    buffer.clear();
  }
  return r;
}

std::string PostText(const std::string& call, const std::string& body, const std::string& ticket = {},
                     const std::string& extra = {}) {
  std::string req = "POST /Client/" + call + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  if (!ticket.empty()) req += "X-Authorization: " + ticket + "\r\n";
  req += extra;
  req += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  return req;
}

// A client like the game's: one kept-alive connection, reopened when the server closed it.
class Client {
 public:
  Client(int port, std::string source = "127.0.0.1") : port_(port), source_(std::move(source)) {}
  ~Client() {
    if (fd_ >= 0) close(fd_);
  }
  Response Call(const std::string& call, const json& body, int timeoutMs = 10000) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (fd_ < 0) fd_ = Connect(port_, source_.c_str(), timeoutMs);
      if (fd_ < 0) return {};
      buffer_.clear();
      if (SendAll(fd_, PostText(call, body.dump(), ticket_))) {
        Response r = ReadResponse(fd_, buffer_, timeoutMs);
        if (r.status != 0) {
          if (Lower(r.headers["connection"]) == "close") Drop();
          return r;
        }
      }
      Drop();
      // A kept-alive connection the server closed while idle: one retry on a new one.
    }
    return {};
  }
  bool Login(const std::string& customId) { return Login(10000, customId); }
  bool Login(int timeoutMs, const std::string& customId) {
    Response r =
        Call("LoginWithCustomID", {{"TitleId", "OUTBRK"}, {"CustomId", customId}, {"CreateAccount", true}}, timeoutMs);
    if (r.status != 200) return false;
    json j = json::parse(r.body, nullptr, false);
    if (j.is_discarded()) return false;
    ticket_ = j["data"]["SessionTicket"].get<std::string>();
    return true;
  }
  void Drop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  const std::string& ticket() const { return ticket_; }

 private:
  int port_;
  std::string source_;
  int fd_ = -1;
  std::string buffer_;
  std::string ticket_;
};

// One fresh login on a new connection; its wall time in ms, or -1 when it failed.
double ProbeLogin(int port, int timeoutMs = 10000) {
  static std::atomic<int> serial{0};
  const auto t0 = Clock::now();
  Client c(port);
  if (!c.Login(timeoutMs, "probe-" + std::to_string(getpid()) + "-" + std::to_string(serial++))) return -1;
  return Ms(Clock::now() - t0);
}

// Opens `n` connections from `source` and keeps them until destroyed; `onOpen` may send bytes.
struct Crowd {
  std::vector<int> fds;
  Crowd(int port, int n, const char* source, const std::function<void(int)>& onOpen = {}) {
    for (int i = 0; i < n; ++i) {
      int fd = Connect(port, source, 1000);
      if (fd < 0) continue;
      if (onOpen) onOpen(fd);
      fds.push_back(fd);
    }
  }
  ~Crowd() {
    for (int fd : fds) close(fd);
  }
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// ---- scenarios ----------------------------------------------------------------------------------

void Idle(const std::string& binary) {
  std::printf("\n== idle: silent TCP connections, then one login on a new connection ==\n");
  for (int n : {0, 4, 8, 16, 64, 256, 1000}) {
    auto s = Server::Start(binary, "idle");
    if (!s) return;
    for (const char* source : {"127.0.0.1", "127.0.0.2"}) {
      Crowd crowd(s->port, n, source);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const double ms = ProbeLogin(s->port);
      std::printf("  %4d idle from %s (%zu open): login %s\n", n, source, crowd.fds.size(),
                  ms < 0 ? "FAILED" : (std::to_string(static_cast<int>(ms)) + " ms").c_str());
    }
  }
}

void Slow(const std::string& binary, int seconds) {
  std::printf("\n== slow: 100 clients trickling a header line every 2 s, meanwhile 10 logins from 127.0.0.1 ==\n");
  // One attacking host, a hundred of them, and the attacker on the probing client's own address.
  for (const char* source : {"127.0.0.2", "127.0.2.x", "127.0.0.1"}) {
    auto s = Server::Start(binary, "slow");
    if (!s) return;
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
      std::vector<std::unique_ptr<Crowd>> crowds;
      for (int i = 0; i < 100; ++i) {
        const std::string from = std::string_view(source).back() == 'x' ? "127.0.2." + std::to_string(i + 1) : source;
        crowds.push_back(std::make_unique<Crowd>(s->port, 1, from.c_str(), [](int fd) {
          SendAll(fd, "POST /Client/GetTitleData HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        }));
      }
      for (int tick = 0; !stop && tick < seconds * 10; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (tick % 20 == 19)
          for (auto& crowd : crowds)
            for (int fd : crowd->fds) SendAll(fd, "X-Slow-" + std::to_string(tick) + ": a\r\n");
      }
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    int ok = 0;
    std::vector<double> times;
    for (int i = 0; i < 10; ++i) {
      double ms = ProbeLogin(s->port, 5000);
      if (ms >= 0) {
        ++ok;
        times.push_back(ms);
      }
    }
    stop = true;
    trickle.join();
    std::printf("  100 slow clients from %s: %d/10 logins answered, slowest %.0f ms\n", source, ok,
                times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()));
  }
}

void Load(const std::string& binary, int clients, int seconds) {
  std::printf("\n== load: %d clients with kept-alive connections for %d s (think 0-100 ms) ==\n", clients, seconds);
  auto s = Server::Start(binary, "load");
  if (!s) return;
  std::mutex m;
  std::vector<double> all;
  int errors = 0, waitedOver2s = 0, requests = 0;
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  const auto end = start + std::chrono::seconds(seconds);
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&, i] {
      // Each client a device of its own, as players on a LAN are.
      Client c(s->port, "127.0.1." + std::to_string(i % 250 + 1));
      std::mt19937 rng(static_cast<unsigned>(i));
      std::vector<double> mine;
      int myErrors = 0;
      bool waited = false;
      auto once = [&](const std::function<bool()>& call) {
        const auto t0 = Clock::now();
        const bool ok = call();
        const double ms = Ms(Clock::now() - t0);
        mine.push_back(ms);
        if (!ok) ++myErrors;
        if (ms > 2000) waited = true;
      };
      once([&] { return c.Login("load-" + std::to_string(i)); });
      while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 100));
        if (rng() % 2)
          once([&] {
            return c.Call("UpdatePlayerStatistics",
                          {{"Statistics", {{{"StatisticName", "Kills"}, {"Value", static_cast<int>(rng() % 1000)}}}}})
                       .status == 200;
          });
        else
          once([&] {
            return c.Call("GetLeaderboard", {{"StatisticName", "Kills"}, {"MaxResultsCount", 10}}).status == 200;
          });
      }
      std::lock_guard lock(m);
      all.insert(all.end(), mine.begin(), mine.end());
      errors += myErrors;
      waitedOver2s += waited ? 1 : 0;
      requests += static_cast<int>(mine.size());
    });
  }
  for (auto& t : threads) t.join();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf(
      "  %d requests, %.0f/s, p50 %.1f ms, p99 %.1f ms, max %.0f ms, errors %d, clients that waited > 2 s: %d\n",
      requests, requests / wall, Percentile(all, 0.5), Percentile(all, 0.99),
      all.empty() ? 0.0 : *std::max_element(all.begin(), all.end()), errors, waitedOver2s);
}

std::string Gzip64MB() {
  std::string zeros(64u << 20, '{');
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, zeros.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(zeros.data());
  z.avail_in = static_cast<uInt>(zeros.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

void Memory(const std::string& binary) {
  std::printf("\n== memory: one hostile request (or 8 at once), server peak RSS growth ==\n");
  const std::string chunk(1 << 20, 'a');
  struct Attack {
    const char* name;
    int parallel;
    std::function<void(int fd)> send;
  };
  const std::string gz = Gzip64MB();
  std::vector<Attack> attacks = {
      {"64 MB chunked body", 1,
       [&](int fd) {
         SendAll(fd,
                 "POST /Client/GetTitleData HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                 "Transfer-Encoding: chunked\r\n\r\n");
         char size[32];
         std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
         for (int i = 0; i < 64; ++i)
           if (!SendAll(fd, size + chunk + "\r\n")) return;
         SendAll(fd, "0\r\n\r\n");
       }},
      {"64 MB body without a length", 1,
       [&](int fd) {
         SendAll(fd,
                 "POST /Client/GetTitleData HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                 "Connection: close\r\n\r\n");
         for (int i = 0; i < 64; ++i)
           if (!SendAll(fd, chunk)) return;
         shutdown(fd, SHUT_WR);
       }},
      {"63 kB gzip inflating to 64 MB", 1,
       [&](int fd) {
         SendAll(fd,
                 "POST /Client/GetTitleData HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                 "Content-Encoding: gzip\r\nContent-Length: " +
                     std::to_string(gz.size()) + "\r\n\r\n" + gz);
       }},
      {"64 MB of headers", 1,
       [&](int fd) {
         SendAll(fd, "POST /Client/GetTitleData HTTP/1.1\r\nHost: x\r\n");
         const std::string line = "X-Filler: " + std::string(1000, 'h') + "\r\n";
         std::string block;
         for (int i = 0; i < 1000; ++i) block += line;
         for (int i = 0; i < 64; ++i)
           if (!SendAll(fd, block)) return;
         SendAll(fd, "Content-Length: 2\r\n\r\n{}");
       }},
      {"4 MB of '[' (x8 at once)", 8,
       [&](int fd) { SendAll(fd, PostText("GetTitleData", std::string((4u << 20) - 64, '['))); }},
      {"2,700 ranges on /content/", 1,
       [&](int fd) {
         std::string ranges = "bytes=0-";
         for (int i = 1; i < 2700; ++i) ranges += ",0-";  // each the whole file, in about 8 kB
         SendAll(fd, "GET /content/file.bin HTTP/1.1\r\nHost: x\r\nRange: " + ranges + "\r\n\r\n");
       }},
  };
  for (const auto& a : attacks) {
    auto s = Server::Start(binary, "memory");
    if (!s) return;
    ProbeLogin(s->port);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    s->ResetPeak();
    const long before = s->RssKb();
    std::vector<std::thread> senders;
    std::vector<std::string> replies(static_cast<size_t>(a.parallel));
    for (int i = 0; i < a.parallel; ++i)
      senders.emplace_back([&, i] {
        int fd = Connect(s->port, "127.0.0.1", 3000);
        if (fd < 0) return;
        a.send(fd);
        std::string buffer;
        Response r = ReadResponse(fd, buffer, 15000);
        replies[static_cast<size_t>(i)] = std::to_string(r.status) + " (" + std::to_string(r.body.size()) + " bytes)";
        close(fd);
      });
    for (auto& t : senders) t.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long peak = s->RssKb("VmHWM:");
    std::printf("  %-32s peak RSS +%ld MB, reply %s%s\n", a.name, (peak - before) / 1024, replies[0].c_str(),
                ProbeLogin(s->port) < 0 ? ", server not answering afterwards" : "");
  }

  // A body announced and never sent: how long until the server lets the connection go.
  auto s = Server::Start(binary, "memory");
  if (!s) return;
  int fd = Connect(s->port);
  SendAll(fd,
          "POST /Client/GetTitleData HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
          "100\r\n\r\n{");
  const auto t0 = Clock::now();
  std::string buffer;
  Response r = ReadResponse(fd, buffer, 30000);
  std::printf("  %-32s held %.1f s, reply %d\n", "announced body never sent", Ms(Clock::now() - t0) / 1000, r.status);
  close(fd);

  // Ten maximum values that all need escaping.
  Client c(s->port);
  c.Login("escape");
  json data = json::object();
  for (int i = 0; i < 10; ++i) data["k" + std::to_string(i)] = std::string(300000, '\x01');
  Response big = c.Call("UpdateUserData", {{"Data", data}});
  std::printf("  %-32s %d\n", "10 x 300,000 escaped bytes", big.status);
}

void Sigterm(const std::string& binary) {
  std::printf("\n== sigterm: time to exit with clients connected ==\n");
  struct Case {
    const char* name;
    std::function<void(int)> onOpen;
  };
  const Case cases[] = {{"no clients", nullptr},
                        {"50 idle", [](int) {}},
                        {"50 trickling headers", [](int fd) { SendAll(fd, "POST /Client/GetTitleData HTTP/1.1\r\n"); }},
                        {"50 in an announced body", [](int fd) {
                           SendAll(fd, PostText("GetTitleData", "").substr(0, 90) + "Content-Length: 1000\r\n\r\n{");
                         }}};
  for (const auto& c : cases) {
    auto s = Server::Start(binary, "sigterm");
    if (!s) return;
    std::atomic<bool> stop{false};
    Crowd crowd(s->port, c.onOpen ? 50 : 0, "127.0.0.1", c.onOpen);
    std::thread trickle([&] {
      while (!stop) {
        for (int fd : crowd.fds) SendAll(fd, "X: y\r\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double ms = s->Terminate();
    stop = true;
    trickle.join();
    if (ms < 0)
      std::printf("  %-26s did not exit in %.0f s (killed)\n", c.name, -ms / 1000);
    else
      std::printf("  %-26s exited in %.0f ms\n", c.name, ms);
  }
}

void Pipeline(const std::string& binary) {
  std::printf("\n== pipeline: 20 requests in one write on one connection ==\n");
  auto s = Server::Start(binary, "pipeline");
  if (!s) return;
  Client c(s->port);
  c.Login("pipe");
  std::string burst;
  for (int i = 0; i < 20; ++i)
    burst += PostText("GetUserData", json{{"Keys", {"k" + std::to_string(i)}}}.dump(), c.ticket());
  int fd = Connect(s->port);
  SendAll(fd, burst);
  std::string buffer;
  int answered = 0;
  for (int i = 0; i < 20; ++i) {
    Response r = ReadResponse(fd, buffer, 3000);
    if (r.status == 0) break;
    ++answered;
  }
  close(fd);
  std::printf("  %d of 20 answered\n", answered);
}

void LoginFlood(const std::string& binary, int seconds) {
  std::printf("\n== login: new accounts from one address on one connection ==\n");
  auto s = Server::Start(binary, "login");
  if (!s) return;
  Client c(s->port);
  int created = 0, limited = 0, other = 0;
  const auto t0 = Clock::now();
  for (int i = 0; Clock::now() - t0 < std::chrono::seconds(seconds); ++i) {
    Response r = c.Call("LoginWithCustomID",
                        {{"TitleId", "OUTBRK"}, {"CustomId", "flood-" + std::to_string(i)}, {"CreateAccount", true}});
    if (r.status == 200)
      ++created;
    else if (r.status == 429)
      ++limited;
    else
      ++other;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  std::error_code ec;
  uintmax_t bytes = 0;
  for (const auto& e : fs::recursive_directory_iterator(s->dir / "data", ec))
    if (e.is_regular_file(ec)) bytes += e.file_size(ec);
  std::printf("  %.0f accounts/s (%d made, %d limited, %d other) in %.1f s; store %.1f MB\n", created / wall, created,
              limited, other, wall, static_cast<double>(bytes) / 1e6);
  for (const auto& e : fs::recursive_directory_iterator(s->dir / "data", ec))
    std::printf("  mode %o %s\n", static_cast<unsigned>(fs::status(e.path()).permissions()) & 0777u,
                e.path().filename().c_str());
  std::printf("  mode %o data folder\n", static_cast<unsigned>(fs::status(s->dir / "data").permissions()) & 0777u);
}

void Host(const std::string& binary) {
  std::printf("\n== host: content URL under a forged Host header ==\n");
  auto s = Server::Start(binary, "host");
  if (!s) return;
  Client c(s->port);
  c.Login("host");
  int fd = Connect(s->port);
  std::string req = PostText("GetContentDownloadUrl", R"({"Key":"file.bin"})", c.ticket());
  req.replace(req.find("Host: 127.0.0.1"), 15, "Host: evil.example");
  SendAll(fd, req);
  std::string buffer;
  Response r = ReadResponse(fd, buffer, 3000);
  close(fd);
  std::printf("  reply %d: %s\n", r.status, r.body.c_str());
  fd = Connect(s->port);
  SendAll(fd, PostText("GetTitleData", "{}", c.ticket(), "Range: bytes=0-5\r\n"));
  buffer.clear();
  r = ReadResponse(fd, buffer, 3000);
  close(fd);
  std::printf("  API call with a Range header: %d, %s\n", r.status, r.body.substr(0, 60).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string binary, only;
  int seconds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--server")
      binary = argv[i + 1];
    else if (a == "--only")
      only = argv[i + 1];
    else if (a == "--seconds")
      seconds = std::max(1, std::min(60, std::atoi(argv[i + 1])));
  }
  if (binary.empty()) {
    std::fprintf(stderr, "usage: backend_attack --server PATH [--only idle,slow,...] [--seconds N]\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  setvbuf(stdout, nullptr, _IOLBF, 0);
  auto want = [&](const char* name) {
    return only.empty() || ("," + only + ",").find(std::string(",") + name + ",") != std::string::npos;
  };
  if (want("idle")) Idle(binary);
  if (want("slow")) Slow(binary, seconds);
  if (want("load50")) Load(binary, 50, seconds);
  if (want("load200")) Load(binary, 200, seconds);
  if (want("memory")) Memory(binary);
  if (want("sigterm")) Sigterm(binary);
  if (want("pipeline")) Pipeline(binary);
  if (want("login")) LoginFlood(binary, std::min(seconds, 3));
  if (want("host")) Host(binary);
  return 0;
}
