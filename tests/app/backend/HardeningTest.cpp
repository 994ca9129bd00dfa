// The server against clients that do not play fair: sizes past every bound, compressed and chunked
// bodies, pipelines, ranges, forged hosts, floods from one address, clients that never finish.
// Raw sockets, so the bytes on the wire are exactly the attacker's.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "ServerFixture.h"
#include "app/backend/Store.h"
#include "engine/core/Log.h"

namespace backend_test {
namespace {

// One TCP connection from `source` (any 127.x address) to the server.
class Wire {
 public:
  Wire(int port, const char* source = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~Wire() { close(fd_); }
  Wire(const Wire&) = delete;
  Wire& operator=(const Wire&) = delete;

  bool Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }
  // One reply (its Content-Length tells where it ends), or what came before the server closed or
  // `quietMs` passed without a byte.
  std::string Receive(int quietMs = 2000) {
    std::string out;
    char buffer[65536];
    pollfd p{fd_, POLLIN, 0};
    while (!Complete(out) && poll(&p, 1, quietMs) > 0) {
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
    }
    return out;
  }
  static bool Complete(const std::string& reply) {
    const size_t end = reply.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    size_t at = reply.find("Content-Length: ");
    if (at == std::string::npos || at > end) at = reply.find("content-length: ");
    if (at == std::string::npos || at > end) return false;
    return reply.size() >= end + 4 + std::strtoull(reply.c_str() + at + 16, nullptr, 10);
  }
  // Reads until `count` replies' status lines are in (or the server stops sending).
  std::vector<int> Statuses(size_t count) {
    std::string all;
    std::vector<int> statuses;
    char buffer[65536];
    pollfd p{fd_, POLLIN, 0};
    while (statuses.size() < count && poll(&p, 1, 3000) > 0) {
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      all.append(buffer, static_cast<size_t>(n));
      statuses.clear();
      for (size_t at = all.find("HTTP/1.1 "); at != std::string::npos; at = all.find("HTTP/1.1 ", at + 1))
        statuses.push_back(std::atoi(all.c_str() + at + 9));
    }
    return statuses;
  }
  bool connected() const { return connected_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

int StatusOf(const std::string& reply) { return reply.size() > 12 ? std::atoi(reply.c_str() + 9) : 0; }

std::string Post(const std::string& call, const std::string& body, const std::string& ticket = {},
                 const std::string& headers = {}) {
  std::string r = "POST /Client/" + call + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  if (!ticket.empty()) r += "X-Authorization: " + ticket + "\r\n";
  return r + headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class HardeningTest : public ServerTest {};

TEST_F(HardeningTest, EverySizeIsBoundedBeforeItIsBuffered) {
  config.maxBodyBytes = 4096;
  RestartServer();
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  const std::string head = "POST /Client/GetTitleData HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
  std::string manyHeaders = head;
  for (int i = 0; i < 100; ++i) manyHeaders += "X-Field-" + std::to_string(i) + ": v\r\n";
  const std::string chunk = std::string(1000, 'a');
  std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
  for (int i = 0; i < 8; ++i) chunked += "3e8\r\n" + chunk + "\r\n";
  const Case cases[] = {
      // Refused from the header alone: the body is never sent.
      {"announced body past the cap", head + "Content-Length: 100000000\r\n\r\n", 413},
      {"chunked body past the cap", chunked + "0\r\n\r\n", 413},
      {"compressed body", head + "Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\n{}", 415},
      {"too many header fields", manyHeaders + "Content-Length: 2\r\n\r\n{}", 431},
      {"headers past the connection's memory", head + "X-Big: " + std::string(100000, 'h') + "\r\n\r\n", 431},
      {"nesting past the limit", Post("GetTitleData", std::string(1000, '[')), 400},
  };
  for (const auto& c : cases) {
    Wire wire(server->port());
    wire.Send(c.request);
    EXPECT_EQ(StatusOf(wire.Receive()), c.status) << c.what;
  }
  // The server carries on, and a body of exactly the cap is taken.
  Player p = Login("after");
  const std::string fits = json({{"Keys", {std::string(4096 - 32, 'k')}}}).dump();
  ASSERT_LE(fits.size(), 4096u);
  EXPECT_EQ(Raw("GetTitleData", fits, p.ticket).status, 200);
}

// The documented limits at their worst: ten full values whose every byte needs a six-byte escape.
TEST_F(HardeningTest, TenFullValuesThatNeedEscapingFit) {
  Player p = Login("escapes");
  json data = json::object();
  for (int i = 0; i < 10; ++i) data["key" + std::to_string(i)] = std::string(300000, '\x01');
  Reply r = Call("UpdateUserData", {{"Data", data}}, p.ticket);
  EXPECT_EQ(r.status, 200) << r.body.dump().substr(0, 200);
  // Past the player's storage bound (ten full values and their keys), nothing more is kept.
  Reply more = Call("UpdateUserData", {{"Data", {{"one-more", std::string(300000, 'x')}}}}, p.ticket);
  EXPECT_EQ(more.error(), "DataLengthExceeded");
  EXPECT_EQ(Call("GetUserData", {{"Keys", {"one-more"}}}, p.ticket).data()["Data"].size(), 0u);
}

TEST_F(HardeningTest, PipelinedRequestsAreAnsweredInOrder) {
  Player p = Login("pipe");
  std::string burst;
  for (int i = 0; i < 10; ++i) burst += Post("GetTitleData", "{}", p.ticket);
  burst += Post("GetTitleData", "{}", "forged");
  Wire wire(server->port());
  wire.Send(burst);
  const std::vector<int> statuses = wire.Statuses(11);
  ASSERT_EQ(statuses.size(), 11u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(statuses[static_cast<size_t>(i)], 200) << i;
  EXPECT_EQ(statuses[10], 401);
}

TEST_F(HardeningTest, RangesGetOnePartAtMostAndApiCallsIgnoreThem) {
  WriteFile(root / "content" / "Downloads" / "ten.bin", "0123456789");
  struct Case {
    const char* range;
    int status;
    std::string body;
  };
  const Case cases[] = {
      {"bytes=2-4", 206, "234"},
      {"bytes=7-", 206, "789"},
      {"bytes=-2", 206, "89"},
      {"bytes=0-0,0-0,0-0,0-9", 200, "0123456789"},  // several ranges: the file once, not each of them
      {"bytes=20-30", 416, ""},
      {"lines=1-2", 200, "0123456789"},
  };
  for (const auto& c : cases) {
    auto r = http->Get("/content/ten.bin", {{"Range", c.range}});
    ASSERT_TRUE(r) << c.range;
    EXPECT_EQ(r->status, c.status) << c.range;
    EXPECT_EQ(r->body, c.body) << c.range;
  }
  Player p = Login("range");
  httplib::Headers h = {{"X-Authorization", p.ticket}, {"Range", "bytes=0-3"}};
  auto api = http->Post("/Client/GetTitleData", h, "{}", "application/json");
  ASSERT_TRUE(api);
  EXPECT_EQ(api->status, 200);
  EXPECT_EQ(json::parse(api->body)["status"], "OK");  // the envelope, not a part of it
}

TEST_F(HardeningTest, ContentUrlsComeFromTheConfiguredAddressNotTheHostHeader) {
  Player p = Login("host");
  Wire wire(server->port());
  std::string request = Post("GetContentDownloadUrl", R"({"Key":"Promotion/icon.png"})", p.ticket);
  request.replace(request.find("Host: 127.0.0.1"), 15, "Host: evil.example");
  wire.Send(request);
  const std::string reply = wire.Receive();
  EXPECT_NE(reply.find(server->baseUrl() + "/content/Promotion/icon.png"), std::string::npos) << reply;
  EXPECT_EQ(reply.find("evil"), std::string::npos);

  config.publicUrl = "http://192.0.2.7:8787";
  RestartServer();
  Player q = Login("host2");
  Reply r = Call("GetContentDownloadUrl", {{"Key", "Promotion/icon.png"}}, q.ticket);
  EXPECT_EQ(r.data()["URL"], "http://192.0.2.7:8787/content/Promotion/icon.png");
}

TEST_F(HardeningTest, LoginsAndNewAccountsAreLimitedPerAddress) {
  config.limits.accountBurstPerAddress = 3;
  config.limits.accountsPerSecondPerAddress = 0.001;
  config.limits.loginBurstPerAddress = 6;
  config.limits.loginsPerSecondPerAddress = 0.001;
  RestartServer();
  for (int i = 0; i < 3; ++i) Login("device-" + std::to_string(i));
  Reply fourth = Call("LoginWithCustomID", {{"TitleId", "OUTBRK"}, {"CustomId", "device-3"}, {"CreateAccount", true}});
  EXPECT_EQ(fourth.status, 429);
  EXPECT_EQ(fourth.error(), "APIClientRequestRateLimitExceeded");
  // An existing account still logs in: only the making of accounts has run out...
  EXPECT_FALSE(Login("device-0").ticket.empty());
  EXPECT_FALSE(Login("device-1").ticket.empty());
  // ...until the address has used its logins too.
  EXPECT_EQ(Call("LoginWithCustomID", {{"TitleId", "OUTBRK"}, {"CustomId", "device-2"}}).status, 429);

  // Another address has its own allowance.
  Wire other(server->port(), "127.0.0.9");
  other.Send(Post("LoginWithCustomID", R"({"TitleId":"OUTBRK","CustomId":"device-9","CreateAccount":true})"));
  EXPECT_EQ(StatusOf(other.Receive()), 200);
}

TEST_F(HardeningTest, TheStoreIsReadableByItsOwnerOnly) {
  Player p = Login("private");
  ASSERT_EQ(Call("UpdateUserData", {{"Data", {{"save", "secret"}}}}, p.ticket).status, 200);
  struct stat st {};
  ASSERT_EQ(stat(config.dataDir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string file = (config.dataDir / "OUTBRK.sqlite3").string() + suffix;
    ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
  }
}

// A folder an older server left open to others is tightened at start when it holds only store
// files; one that holds anything else (a home folder given as the data folder) is left alone.
TEST_F(HardeningTest, AnOpenDataFolderIsTightenedOnlyWhenItHoldsNothingButTheStore) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    mode_t after;
  };
  const Case cases[] = {
      {"empty", {}, 0700},
      {"an older store", {"OUTBRK.sqlite3", "OUTBRK.sqlite3-wal", "OTHER.sqlite3"}, 0700},
      {"someone's other files", {"OUTBRK.sqlite3", "notes.txt"}, 0755},
  };
  for (const Case& c : cases) {
    const std::filesystem::path dir = root / ("open-" + std::to_string(&c - cases));
    std::filesystem::create_directories(dir);
    for (const std::string& f : c.files) WriteFile(dir / f, "");
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    engine::Log::Clear();
    { backend::Store store(dir / "OUTBRK.sqlite3"); }
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.after) << c.what;
    EXPECT_EQ(engine::Log::Contains("can be read by other users", engine::LogLevel::Warning), c.after != 0700)
        << c.what;
    ASSERT_EQ(stat((dir / "OUTBRK.sqlite3").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
  }
}

// Clients that hold connections without finishing anything cannot keep others out, nor the
// server from stopping.
TEST_F(HardeningTest, StalledClientsNeitherStarveOthersNorHoldUpStop) {
  std::vector<std::unique_ptr<Wire>> stalled;
  for (int i = 0; i < 20; ++i) {
    // From other addresses, as other machines on the network would be.
    const std::string from = "127.0.3." + std::to_string(i + 1);
    auto wire = std::make_unique<Wire>(server->port(), from.c_str());
    ASSERT_TRUE(wire->connected());
    if (i % 2) wire->Send("POST /Client/GetTitleData HTTP/1.1\r\nHost: x\r\n");  // headers begun, never ended
    stalled.push_back(std::move(wire));
  }
  Wire announced(server->port(), "127.0.3.100");
  announced.Send(Post("GetTitleData", "").substr(0, 80) + "Content-Length: 100\r\n\r\n{");
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Login("meanwhile-" + std::to_string(i)).ticket.empty());

  // One address gets its share of connections and no more.
  std::vector<std::unique_ptr<Wire>> greedy;
  for (int i = 0; i < config.maxConnectionsPerAddress + 5; ++i)
    greedy.push_back(std::make_unique<Wire>(server->port(), "127.0.4.1"));
  Wire last(server->port(), "127.0.4.1");
  last.Send(Post("GetTitleData", "{}"));
  EXPECT_EQ(last.Receive(1000), "");  // closed without an answer
  EXPECT_FALSE(Login("still-served").ticket.empty());

  http.reset();
  server->Stop();  // returns although every stalled client is still connected
  EXPECT_FALSE(server->running());
}

}  // namespace
}  // namespace backend_test
