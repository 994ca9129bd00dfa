/*
 * Puts an HTTP server, built on libmicrohttpd, in front of BackendApi. Start opens the store,
 * loads title data files into it, binds the socket, builds the API on both, and last starts the
 * event threads and the watchdog. A POST under /Client/ passes from Serve to Begin, gathers its
 * body piece by piece and ends in Answer, while a GET or HEAD under /content/ is answered from a
 * file straight out of Begin. Event threads and watchdog share the connection records under one
 * mutex; the bytes held for bodies are counted in an atomic. Stop ends the threads before the
 * state they use is freed.
 */
#include "app/backend/BackendServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <unordered_set>

#include "app/backend/Security.h"
#include "engine/core/Log.h"

namespace backend {
namespace fs = std::filesystem;

namespace {

// The title id becomes the database's file name, so only ASCII letters and digits pass: no
// separator or dot can change the path. An empty id, or one over 32 characters, fails.
bool ValidTitle(const std::string& t) {
  if (t.empty() || t.size() > 32) return false;
  for (char c : t)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Picks the type from the extension alone, ignoring case, so "A.PNG" gives image/png. The cast to
// unsigned char matters because tolower is undefined for negative char values. An unknown or
// absent extension falls back to plain bytes.
std::string MimeType(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".svg") return "image/svg+xml";
  return "application/octet-stream";
}

// Compares path components, not characters: /a/bc is not inside /a/b, though the text begins the
// same. Both paths must already be canonical, since ".." and symlinks are not resolved here. A
// path equal to the root counts as inside.
bool Inside(const fs::path& root, const fs::path& p) {
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q)
    if (q == p.end() || *r != *q) return false;
  return true;
}

// Reads a whole file of at most `cap` bytes. The count check at the end catches a file that shrank
// after its size was taken; `out` may already have been changed when that returns false.
bool ReadFile(const fs::path& p, size_t cap, std::string& out) {
  std::error_code ec;
  auto size = fs::file_size(p, ec);
  if (ec || size > cap) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.resize(static_cast<size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  return static_cast<size_t>(in.gcount()) == size;
}

}  // namespace

namespace {
using Clock = std::chrono::steady_clock;

// The client address without the port, for per-address limits.
std::string AddressText(const sockaddr* a) {
  // Stays empty for a null address or a family other than IPv4 and IPv6. The IPv6 length is enough
  // for both text forms.
  char text[INET6_ADDRSTRLEN] = "";
  if (a && a->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
  else if (a && a->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
  return text;
}

// Tells whether `fd` still leads to the peer recorded at connect. The storage is zeroed first, as
// the recorded one was, so the bytes can be compared directly; a closed descriptor makes
// getpeername fail and gives false.
bool SamePeer(int fd, const sockaddr_storage& want, socklen_t wantLength) {
  sockaddr_storage now{};
  socklen_t length = sizeof now;
  return getpeername(fd, reinterpret_cast<sockaddr*>(&now), &length) == 0 && length == wantLength &&
         std::memcmp(&now, &want, length) == 0;
}

bool ValidCallName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // The sizes must be compared first: this form of std::equal reads as many characters from `b` as
  // `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A slice of a file as offset and byte count, not first and last: "bytes=0-499" becomes first 0,
// length 500.
struct ByteRange {
  uint64_t first = 0, length = 0;
};
// Content answers these with 200, 206 and 416 in turn. ParseRange leaves its output untouched for
// Whole, so the caller must fill in the full range itself.
enum class RangeAsk { Whole, Part, Unsatisfiable };

// One range of the form a-b, a- or -n. Several ranges, or anything malformed, mean the whole file:
// a server may always answer a Range with the full content, and several would multiply the reply.
RangeAsk ParseRange(const char* header, uint64_t size, ByteRange& out) {
  if (!header) return RangeAsk::Whole;
  std::string_view h(header);
  if (h.substr(0, 6) != "bytes=" || h.find(',') != std::string_view::npos) return RangeAsk::Whole;
  h.remove_prefix(6);
  const size_t dash = h.find('-');
  if (dash == std::string_view::npos) return RangeAsk::Whole;
  // At most 18 digits are taken, so the value stays below 10^18 and cannot overflow 64 bits. A
  // longer number counts as malformed.
  auto number = [](std::string_view t, uint64_t& v) {
    if (t.empty() || t.size() > 18) return false;
    v = 0;
    for (char c : t) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
  };
  uint64_t a = 0, b = 0;
  const std::string_view left = h.substr(0, dash), right = h.substr(dash + 1);
  // The form -n asks for the last n bytes. With size 1000, "-200" gives first 800, length 200, and
  // "-5000" is clamped to the whole 1000 bytes, still as a Part. "-0" and an empty file have
  // nothing to give.
  if (left.empty()) {
    if (!number(right, b)) return RangeAsk::Whole;
    if (b == 0) return RangeAsk::Unsatisfiable;
    out.length = std::min(b, size);
    out.first = size - out.length;
    return size == 0 ? RangeAsk::Unsatisfiable : RangeAsk::Part;
  }
  if (!number(left, a)) return RangeAsk::Whole;
  // An open end means up to the last byte: with size 1000, "900-" gives b = 999. For an empty file
  // b is just 0, as the test of `a` against the size then rejects every start.
  if (right.empty())
    b = size ? size - 1 : 0;
  else if (!number(right, b) || b < a)
    return RangeAsk::Whole;
  if (a >= size) return RangeAsk::Unsatisfiable;
  // An end past the file is clamped, and this must follow the check of `a` so that b - a cannot go
  // below zero. With size 1000, "900-2000" gives b = 999 and length 100.
  b = std::min(b, size - 1);
  out.first = a;
  out.length = b - a + 1;
  return RangeAsk::Part;
}

}  // namespace

// The HTTP front end. Connection and request state lives in the event threads; the deadlines are
// kept by a watchdog thread, which cuts a connection by shutting its socket (the event thread then
// sees the end and closes it as usual).
struct BackendServer::Http {
  // One TCP connection; the watchdog reads it, so its fields change under `mutex`.
  struct Connection {
    // The descriptor belongs to libmicrohttpd and is never closed through this record; the
    // watchdog only shuts it down. It stays -1 if the library gave none.
    int fd = -1;
    sockaddr_storage peer{};
    socklen_t peerLength = 0;
    std::string address;
    Clock::time_point requestStart;  // when its current request may begin: connect, or the last reply
    bool inRequest = false;          // headers are in, the reply not yet out
    // Set once the deadline has been handled, so later watchdog rounds skip the connection while
    // it waits to be closed.
    bool cut = false;
  };
  // One request in flight on a connection.
  struct Exchange {
    // Borrowed from `connections`, where Notify creates and deletes it; Completed still writes to
    // it, so the request must end before its connection record goes.
    Connection* connection = nullptr;
    std::string call;
    std::string body;
    size_t reserved = 0;   // bytes counted against maxBufferedBodyBytes
    bool refused = false;  // a reply went out before the body ended; the rest is dropped
    int refusal = 0;       // a reply owed once the body ends (it could not go out earlier)
    std::string refusalMessage;
  };

  Http(BackendServer& server) : owner(server), config(server.config_) {}

  BackendServer& owner;
  // Refers to the server's own configuration, so this object must not outlive its BackendServer.
  const ServerConfig& config;
  MHD_Daemon* daemon = nullptr;
  std::thread watchdog;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  // Owns its records: Notify adds and deletes them under `mutex`, so the watchdog can walk the set
  // without meeting a freed one.
  std::unordered_set<Connection*> connections;
  // Sum of the `reserved` bytes of the exchanges in flight, across the event threads. Whatever
  // Reserve adds must be given back exactly once, by Refuse or by Completed.
  std::atomic<size_t> buffered{0};

  static MHD_Result Send(MHD_Connection* c, int status, const std::string& body, const char* type, bool close = false) {
    // The library must copy the body, because callers pass strings that die before the reply has
    // been sent, such as the envelope built in SendError.
    MHD_Response* r =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (!r) return MHD_NO;
    MHD_add_response_header(r, "Content-Type", type);
    // A refusal before the body was read: what is left of it cannot be told from a next request.
    if (close) MHD_add_response_header(r, "Connection", "close");
    // Queueing can fail, which Refuse depends on to notice that a body is still arriving.
    // Destroying the response afterwards only drops our reference; a queued one keeps its own.
    const MHD_Result queued = MHD_queue_response(c, static_cast<unsigned>(status), r);
    MHD_destroy_response(r);
    return queued;
  }
  static MHD_Result SendError(MHD_Connection* c, int status, int code, const char* name, const std::string& message,
                              bool close = false) {
    return Send(c, status, BackendApi::Error(status, code, name, message).body, "application/json", close);
  }

  // `bytes` is the total the exchange needs, not an increment, so pieces of a body whose announced
  // length was reserved in Begin pass at once.
  bool Reserve(Exchange& e, size_t bytes) {
    if (bytes <= e.reserved) return true;
    const size_t more = bytes - e.reserved;
    // Adding first and undoing on failure keeps two threads from both taking the last free bytes.
    // With a cap of 100 and 90 in use, asking for 20 more reaches 110, falls back to 90 and fails;
    // the exchange keeps what it already had.
    if (buffered.fetch_add(more) + more > config.maxBufferedBodyBytes) {
      buffered.fetch_sub(more);
      return false;
    }
    e.reserved = bytes;
    return true;
  }

  MHD_Result Refuse(MHD_Connection* c, Exchange& e, int status, int code, const char* name,
                    const std::string& message) {
    // Set before the reply is tried, so that later pieces are dropped whether or not it could be
    // queued.
    e.refused = true;
    if (SendError(c, status, code, name, message, true) == MHD_YES) return MHD_YES;
    // Mid-body a reply cannot be queued yet: the rest is read and dropped (the deadlines bound
    // how long), and the refusal goes out at its end.
    e.refusal = status;
    e.refusalMessage = message;
    e.body.clear();
    e.body.shrink_to_fit();
    // The dropped body no longer takes memory, so its share is returned now instead of at the end.
    // Zeroing `reserved` stops Completed from subtracting it a second time.
    if (e.reserved) buffered.fetch_sub(std::exchange(e.reserved, 0));
    return MHD_YES;
  }

  MHD_Result Serve(MHD_Connection* c, const char* url, const char* method, const char* upload, size_t* uploadSize,
                   void** context) {
    // The library calls this several times per request: after the headers, for each piece of the
    // body, and finally with a size of zero. The context starts out null, which marks the first
    // call, and carries the Exchange to the later ones.
    auto* e = static_cast<Exchange*>(*context);
    if (!e) {
      // The request line and headers are in.
      e = new Exchange;
      *context = e;
      if (auto* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT)) {
        e->connection = static_cast<Connection*>(info->socket_context);
        // The watchdog reads this flag, and setting it moves the connection from the header
        // deadline to the longer one for the whole exchange.
        std::lock_guard lock(mutex);
        if (e->connection) e->connection->inRequest = true;
      }
      return Begin(c, *e, url, method);
    }
    if (*uploadSize > 0) {
      // The size is saved before it is cleared: leaving zero tells the library that the whole
      // piece was consumed, which a refused request must also do to get to its end.
      const size_t piece = *uploadSize;
      *uploadSize = 0;
      if (e->refused) return MHD_YES;
      // Begin can only judge an announced length, so a chunked body is measured here as it grows.
      // A body of exactly the maximum still passes.
      if (e->body.size() + piece > config.maxBodyBytes)
        return Refuse(c, *e, 413, 1071, "InvalidRequest",
                      "The request body is larger than " + std::to_string(config.maxBodyBytes) + " bytes");
      if (!Reserve(*e, e->body.size() + piece))
        return Refuse(c, *e, 503, 1110, "InternalServerError", "The server is busy; try again shortly");
      // A body without a length grows by doubling, but never past the cap.
      if (e->body.capacity() < e->body.size() + piece)
        e->body.reserve(std::min(config.maxBodyBytes, std::max(e->body.size() + piece, 2 * e->body.capacity())));
      e->body.append(upload, piece);
      return MHD_YES;
    }
    // Only the status was kept, and the code and name are derived from it. That works because the
    // refusals made mid-body are 413 and 503; one with another status or code would need this
    // mapping extended.
    if (e->refusal)
      return SendError(c, e->refusal, e->refusal == 503 ? 1110 : 1071,
                       e->refusal == 503 ? "InternalServerError" : "InvalidRequest", e->refusalMessage, true);
    if (e->refused) return MHD_YES;
    return Answer(c, *e);
  }

  MHD_Result Begin(MHD_Connection* c, Exchange& e, std::string_view url, std::string_view method) {
    // With no iterator given, the call just returns the number of header fields.
    if (MHD_get_connection_values(c, MHD_HEADER_KIND, nullptr, nullptr) > config.maxHeaders)
      return Refuse(c, e, 431, 1071, "InvalidRequest",
                    "More than " + std::to_string(config.maxHeaders) + " header fields");
    if (url.substr(0, 9) == "/content/" && (method == "GET" || method == "HEAD")) {
      e.refused = true;  // answered now; nothing to read
      return Content(c, std::string(url.substr(9)));
    }
    if (method != "POST" || url.substr(0, 8) != "/Client/" || !ValidCallName(url.substr(8)))
      return Refuse(c, e, 404, 1071, "InvalidRequest", "Not found");
    e.call = std::string(url.substr(8));
    // Bodies are taken as sent: an inflated one would escape the size limit.
    const char* encoding = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Content-Encoding");
    if (encoding && !EqualsNoCase(encoding, "identity"))
      return Refuse(c, e, 415, 1144, "InvalidContentType", "Compressed request bodies are not accepted");
    // An announced length is judged before any of the body is stored, and its full size is
    // reserved and allocated once. A number too large for the type saturates in strtoull and so
    // exceeds the limit as well.
    if (const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Content-Length")) {
      const unsigned long long announced = std::strtoull(length, nullptr, 10);
      if (announced > config.maxBodyBytes)
        return Refuse(c, e, 413, 1071, "InvalidRequest",
                      "The request body is larger than " + std::to_string(config.maxBodyBytes) + " bytes");
      if (!Reserve(e, static_cast<size_t>(announced)))
        return Refuse(c, e, 503, 1110, "InternalServerError", "The server is busy; try again shortly");
      e.body.reserve(static_cast<size_t>(announced));
    }
    return MHD_YES;
  }

  MHD_Result Answer(MHD_Connection* c, Exchange& e) {
    const char* ticket = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "X-Authorization");
    const char* type = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Content-Type");
    // The request holds only views and a pointer, so this copy, the exchange and the connection
    // must all live until Handle returns.
    const std::string ticketText = ticket ? ticket : "";
    ApiRequest request;
    request.call = e.call;
    request.body = e.body;
    // An absent header stays null while an empty one becomes a pointer to "", so the API can tell
    // the two apart.
    request.ticket = ticket ? &ticketText : nullptr;
    request.contentType = type ? type : "";
    // Read without the lock: the address is filled in before the connection is shared and does not
    // change afterwards.
    if (e.connection) request.peer = e.connection->address;
    // Runs on the event thread, so a slow call holds up the other connections that thread serves.
    const ApiReply reply = owner.api_->Handle(request);
    return Send(c, reply.status, reply.body, "application/json");
  }

  MHD_Result Content(MHD_Connection* c, const std::string& key) {
    auto notFound = [&] { return Send(c, 404, "Not found", "text/plain"); };
    if (!IsSafeContentKey(key) || config.contentDir.empty()) return notFound();
    // The key's characters already keep it in the folder; the canonical check also stops symlinks out.
    auto openIn = [&key](const fs::path& contentDir, fs::path& file) -> int {
      if (contentDir.empty()) return -1;
      std::error_code ec;
      const fs::path root = fs::weakly_canonical(contentDir / "Downloads", ec);
      if (ec) return -1;
      file = fs::weakly_canonical(root / key, ec);
      if (ec || !Inside(root, file)) return -1;
      // O_NOFOLLOW covers the gap after the canonical check: if the last component has become a
      // symlink since then, the open fails.
      return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    };
    fs::path file;
    // The configured folder wins and the built one is tried only when nothing could be opened
    // there. A directory or an oversized file found in the first gives 404 without a second try.
    int fd = openIn(config.contentDir, file);
    if (fd < 0) fd = openIn(config.builtContentDir, file);
    if (fd < 0) return notFound();
    // Type and size are taken from the open descriptor, not the path, so they describe the very
    // file that will be sent even if the name is replaced meanwhile.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > config.maxContentFileBytes) {
      ::close(fd);
      return notFound();
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    ByteRange range;
    const RangeAsk ask = ParseRange(MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Range"), size, range);
    if (ask == RangeAsk::Unsatisfiable) {
      ::close(fd);
      MHD_Response* r = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
      if (!r) return MHD_NO;
      MHD_add_response_header(r, "Content-Range", ("bytes */" + std::to_string(size)).c_str());
      const MHD_Result queued = MHD_queue_response(c, 416, r);
      MHD_destroy_response(r);
      return queued;
    }
    if (ask == RangeAsk::Whole) range = {0, size};
    // Sent from the file: a large one is never held in memory. The response closes `fd`.
    MHD_Response* r = MHD_create_response_from_fd_at_offset64(range.length, fd, static_cast<int64_t>(range.first));
    if (!r) {
      ::close(fd);
      return MHD_NO;
    }
    MHD_add_response_header(r, "Content-Type", MimeType(file).c_str());
    MHD_add_response_header(r, "Accept-Ranges", "bytes");
    // The header names the last byte inclusively: first 900 with length 100 of 1000 gives "bytes
    // 900-999/1000". ParseRange never returns a Part of length zero, so the subtraction cannot
    // wrap.
    if (ask == RangeAsk::Part)
      MHD_add_response_header(r, "Content-Range",
                              ("bytes " + std::to_string(range.first) + "-" +
                               std::to_string(range.first + range.length - 1) + "/" + std::to_string(size))
                                  .c_str());
    const MHD_Result queued = MHD_queue_response(c, ask == RangeAsk::Part ? 206 : 200, r);
    MHD_destroy_response(r);
    return queued;
  }

  // Ends an exchange however it finished: gives back its reserved bytes, and restarts the
  // connection's clock so a kept-alive client gets a fresh deadline for its next request. An empty
  // context means Serve never created an Exchange.
  void Completed(void** context) {
    auto* e = static_cast<Exchange*>(*context);
    *context = nullptr;
    if (!e) return;
    if (e->reserved) buffered.fetch_sub(e->reserved);
    if (e->connection) {
      std::lock_guard lock(mutex);
      e->connection->inRequest = false;
      e->connection->requestStart = Clock::now();
    }
    delete e;
  }

  void Notify(MHD_Connection* c, void** context, MHD_ConnectionNotificationCode what) {
    if (what == MHD_CONNECTION_NOTIFY_STARTED) {
      // Filled in without the lock, since no other thread can see the record until it is inserted
      // below.
      auto* conn = new Connection;
      if (auto* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD)) conn->fd = info->connect_fd;
      if (auto* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS)) {
        conn->address = AddressText(info->client_addr);
        conn->peerLength = sizeof conn->peer;
        // The peer is asked from the socket in the same way as SamePeer will later do, so the
        // stored bytes compare equal. A length of zero records that it could not be learned.
        if (conn->fd < 0 || getpeername(conn->fd, reinterpret_cast<sockaddr*>(&conn->peer), &conn->peerLength) != 0)
          conn->peerLength = 0;
      }
      conn->requestStart = Clock::now();
      std::lock_guard lock(mutex);
      connections.insert(conn);
      *context = conn;
    } else if (what == MHD_CONNECTION_NOTIFY_CLOSED) {
      auto* conn = static_cast<Connection*>(*context);
      *context = nullptr;
      // Taking the lock before the delete waits out a watchdog scan that may be using this record.
      std::lock_guard lock(mutex);
      connections.erase(conn);
      delete conn;
    }
  }

  // Cuts connections past their deadline: headers by idle + header seconds after the request
  // could start, the whole exchange by idle + request seconds.
  void Watch() {
    // The clock is not restarted when the headers arrive. With idle 30, header 10 and request 60
    // seconds, a connection is cut 40 seconds after its start if the headers are not in, and after
    // 90 if they are but the reply is not done.
    const auto idle = std::chrono::seconds(config.idleSeconds);
    const auto headers = idle + std::chrono::seconds(config.headerSeconds);
    const auto whole = idle + std::chrono::seconds(config.requestSeconds);
    std::unique_lock lock(mutex);
    while (!stopping) {
      // The wait releases the mutex, which lets event threads add and remove connections. Waking
      // early is harmless, since each round measures the time afresh; a cut comes about 200 ms
      // late at worst, apart from scheduling and lock delays.
      wake.wait_for(lock, std::chrono::milliseconds(200));
      const auto now = Clock::now();
      for (Connection* conn : connections) {
        if (conn->cut || conn->fd < 0) continue;
        if (now - conn->requestStart < (conn->inRequest ? whole : headers)) continue;
        // The check guards against a descriptor the event thread closed and the kernel gave again.
        if (conn->peerLength && SamePeer(conn->fd, conn->peer, conn->peerLength)) shutdown(conn->fd, SHUT_RDWR);
        conn->cut = true;
      }
    }
  }

  static MHD_Result OnRequest(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                              const char* upload, size_t* uploadSize, void** context) {
    return static_cast<Http*>(cls)->Serve(c, url, method, upload, uploadSize, context);
  }
  static void OnCompleted(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    static_cast<Http*>(cls)->Completed(context);
  }
  static void OnConnection(void* cls, MHD_Connection* c, void** context, MHD_ConnectionNotificationCode what) {
    static_cast<Http*>(cls)->Notify(c, context, what);
  }
  static void OnLog(void*, const char* format, va_list args) {
    // Messages beyond 511 characters are cut short by vsnprintf, which still terminates the text.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    Debug::Log("HTTP: " + line);
  }

  // Binds and listens on our own socket: the port is known before the first request, and the
  // backlog and address reuse are ours to set.
  static int Listen(const std::string& address, int port, int backlog, int& boundPort, std::string& error) {
    sockaddr_storage addr{};
    socklen_t length = 0;
    // An empty address means every IPv4 interface. Host names are not resolved: the text must be a
    // literal IPv4 or IPv6 address.
    const std::string host = address.empty() ? "0.0.0.0" : address;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
      v4->sin_family = AF_INET;
      v4->sin_port = htons(static_cast<uint16_t>(port));
      length = sizeof *v4;
    } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
      v6->sin6_family = AF_INET6;
      v6->sin6_port = htons(static_cast<uint16_t>(port));
      length = sizeof *v6;
    } else {
      error = "'" + host + "' is not an IP address";
      return -1;
    }
    const int fd = socket(addr.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      error = std::string("socket: ") + std::strerror(errno);
      return -1;
    }
    // Only a quick restart: SO_REUSEPORT would let a second process take a share of our clients.
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0 || listen(fd, backlog) != 0) {
      error = "Cannot bind " + host + ":" + std::to_string(port) + " (" + std::strerror(errno) +
              "; in use, or not an address of this machine)";
      ::close(fd);
      return -1;
    }
    // Reads the port back from the socket, because with port 0 the kernel picks a free one and the
    // URLs handed out need the real number.
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    boundPort = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                                 : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    return fd;
  }

  bool Start(int listenFd, std::string& error) {
    const unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ITC | MHD_USE_ERROR_LOG;
    // The port argument of 0 has no effect, as the listening socket is passed in. The limits are
    // raised to at least 1 because a negative value would turn huge as unsigned, and zero switches
    // the idle timeout and the per-address limit off.
    daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Http::OnRequest, this,                                      //
        MHD_OPTION_EXTERNAL_LOGGER, &Http::OnLog, this,                                          //
        MHD_OPTION_LISTEN_SOCKET, listenFd,                                                      //
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(std::max(1, config.threads)),         //
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(std::max(1, config.maxConnections)),  //
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(std::max(1, config.maxConnectionsPerAddress)),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(std::max(1, config.idleSeconds)),  //
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, config.connectionMemoryBytes,                       //
        MHD_OPTION_NOTIFY_COMPLETED, &Http::OnCompleted, this,                                  //
        MHD_OPTION_NOTIFY_CONNECTION, &Http::OnConnection, this,                                //
        MHD_OPTION_END);
    if (!daemon) {
      error = "The HTTP server could not start";
      return false;
    }
    watchdog = std::thread([this] { Watch(); });
    return true;
  }

  // May be called again, or after a failed start: an unstarted watchdog is not joinable and a null
  // daemon is skipped.
  void Stop() {
    {
      // Setting the flag under the lock means the watchdog cannot miss it between its test and its
      // wait. The lock must be released before the daemon stops, because the closing callbacks
      // take the same mutex.
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (watchdog.joinable()) watchdog.join();
    if (daemon) {
      // Quiesced first, so the listening socket comes back to us to close.
      const MHD_socket listenFd = MHD_quiesce_daemon(daemon);
      MHD_stop_daemon(daemon);
      if (listenFd != MHD_INVALID_SOCKET) ::close(listenFd);
      daemon = nullptr;
    }
  }
};

// Tries XDG_DATA_HOME, then HOME, then the temporary folder, treating an empty variable like an
// unset one. HOME=/home/u gives a folder named by the id under /home/u/.local/share.
fs::path ServerConfig::DefaultDataDir() {
  const char* id = "com.brassmoor.outbreak-backend";
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / id;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share" / id;
  return fs::temp_directory_path() / id;
}

BackendServer::BackendServer(ServerConfig config) : config_(std::move(config)) {}

// Threads must be gone before the members they use are destroyed.
BackendServer::~BackendServer() { Stop(); }

bool BackendServer::running() const { return http_ && http_->daemon; }

std::string BackendServer::baseUrl() const {
  std::string host = config_.bindAddress;
  if (host.empty() || host == "0.0.0.0" || host == "::") host = "127.0.0.1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port_);
}

bool BackendServer::Start(std::string* error) {
  // Stops the HTTP side first, since its threads call into the API and through it the store. The
  // caller gets the message only if it passed a pointer.
  auto fail = [&](std::string message) {
    Stop();
    store_.reset();
    api_.reset();
    if (error) *error = std::move(message);
    return false;
  };
  // Starting a running server succeeds and changes nothing.
  if (running()) return true;
  if (!ValidTitle(config_.titleId)) return fail("The title id must be 1 to 32 letters or digits");
  fs::path dataDir = config_.dataDir.empty() ? ServerConfig::DefaultDataDir() : config_.dataDir;
  try {
    store_ = std::make_unique<Store>(dataDir / (config_.titleId + ".sqlite3"));
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  SeedTitleData();

  std::string problem;
  // Must come before the API is built: it sets `port_`, which baseUrl puts into the URLs the API
  // hands out. A configured public URL takes the place of that address.
  const int listenFd = Http::Listen(config_.bindAddress, config_.port, config_.listenBacklog, port_, problem);
  if (listenFd < 0) return fail(problem);
  api_ = std::make_unique<BackendApi>(*store_, config_.titleId, config_.countryCode,
                                      config_.publicUrl.empty() ? baseUrl() : config_.publicUrl, config_.limits);
  http_ = std::make_unique<Http>(*this);
  if (!http_->Start(listenFd, problem)) {
    ::close(listenFd);
    return fail(problem);
  }
  return true;
}

void BackendServer::Stop() {
  // The threads are ended before the object is freed, as destroying a joinable std::thread would
  // terminate the process. Store and API are left in place here; only a failed Start drops them.
  if (http_) http_->Stop();
  http_.reset();
}

void BackendServer::SeedTitleData() {
  seeded_ = 0;
  if (config_.contentDir.empty()) return;
  fs::path dir = config_.contentDir / "TitleData";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the order of writes and warnings the same on
  // each start.
  std::sort(files.begin(), files.end());
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                 .count();
  for (const auto& f : files) {
    std::string key = f.stem().string();
    std::string text;
    if (!IsSafeContentKey(key) || key.size() > 100) {
      Debug::LogWarning("Title data " + f.string() + ": the file name is not a usable key; skipped");
      continue;
    }
    // The cap is 1,048,576 bytes, and a file of exactly that size is still accepted.
    if (!ReadFile(f, 1u << 20, text)) {
      Debug::LogWarning("Title data " + f.string() + ": unreadable or larger than 1 MB; skipped");
      continue;
    }
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw. The
    // parsed result serves only as a check: the file's text is passed on unchanged.
    if (nlohmann::json::parse(text, nullptr, false).is_discarded()) {
      Debug::LogWarning("Title data " + f.string() + ": not valid JSON; skipped");
      continue;
    }
    store_->SetTitleData(key, text, now);
    ++seeded_;
  }
}

}  // namespace backend
