#include "kits/crash/CrashReporter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kits::crash {

namespace fs = std::filesystem;

namespace {

// Everything the handler needs, prepared before any crash: no allocation happens in it until the
// safe part of the report is on the disk.
struct Prepared {
  char folder[1024] = {};
  char header[512] = {};  // "<product> crash report\nversion: <version>\n"
  int logLines = 200;
  bool installed = false;
};
Prepared g_prep;
std::atomic<bool> g_crashing{false};
std::terminate_handler g_previousTerminate = nullptr;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;
alignas(16) char g_altStack[64 * 1024];

// ---- async-signal-safe writing -------------------------------------------------------------

void Put(int fd, const char* text, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, text, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    text += w;
    n -= static_cast<size_t>(w);
  }
}
void Put(int fd, const char* text) { Put(fd, text, std::strlen(text)); }

// Decimal or hexadecimal digits of `v` into `buf` (at least 24 bytes); returns buf.
char* Number(unsigned long long v, char* buf, int base = 10, int minDigits = 1) {
  char tmp[24];
  int n = 0;
  do {
    int d = static_cast<int>(v % static_cast<unsigned>(base));
    tmp[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    v /= static_cast<unsigned>(base);
  } while (v > 0 && n < 23);
  while (n < minDigits && n < 23) tmp[n++] = '0';
  for (int i = 0; i < n; ++i) buf[i] = tmp[n - 1 - i];
  buf[n] = 0;
  return buf;
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

long long RealNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);  // async-signal-safe; the game's pinned clock is not wanted here
  return static_cast<long long>(ts.tv_sec);
}

// Opens crashes/crash-<time>-<pid>.txt for writing; -1 when it cannot.
int OpenReport(long long now) {
  char path[1200];
  char num[24];
  size_t at = 0;
  auto add = [&](const char* s) {
    size_t n = std::strlen(s);
    if (at + n >= sizeof path) n = sizeof path - 1 - at;
    std::memcpy(path + at, s, n);
    at += n;
    path[at] = 0;
  };
  add(g_prep.folder);
  add("/crash-");
  add(Number(static_cast<unsigned long long>(now), num, 10, 12));
  add("-");
  add(Number(static_cast<unsigned long long>(::getpid()), num));
  add(".txt");
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

void WriteLogLines(int fd) {
  const engine::LogRing& ring = engine::Log::Ring();
  unsigned long long written = ring.written;
  unsigned long long want = static_cast<unsigned long long>(std::clamp(g_prep.logLines, 0, engine::LogRing::kLines));
  unsigned long long first = written > want ? written - want : 0;
  Put(fd, "last log lines:\n");
  for (unsigned long long i = first; i < written; ++i) {
    const char* line = ring.lines[i % engine::LogRing::kLines];
    Put(fd, line, strnlen(line, engine::LogRing::kWidth));
    Put(fd, "\n");
  }
}

// The part that needs the heap: names as written in the source. Run last, under an alarm, so a
// broken heap costs at most this section.
void WriteDemangled(int fd, void* const* frames, int count) {
  Put(fd, "backtrace, demangled:\n");
  for (int i = 0; i < count; ++i) {
    Dl_info info{};
    char num[24];
    Put(fd, "  #");
    Put(fd, Number(static_cast<unsigned long long>(i), num));
    Put(fd, " ");
    if (dladdr(frames[i], &info) && info.dli_sname) {
      int status = 0;
      char* name = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
      Put(fd, status == 0 && name ? name : info.dli_sname);
      std::free(name);
      Put(fd, " + 0x");
      Put(fd, Number(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(frames[i]) -
                                                     reinterpret_cast<uintptr_t>(info.dli_saddr)),
                     num, 16));
    } else {
      Put(fd, "?? 0x");
      Put(fd, Number(reinterpret_cast<uintptr_t>(frames[i]), num, 16));
    }
    if (info.dli_fname) {
      Put(fd, " in ");
      Put(fd, info.dli_fname);
    }
    Put(fd, "\n");
  }
}

// `reason` is written after "reason: "; `extra` (may be null) follows it on the same line.
void WriteReport(const char* reason, const char* extra) {
  long long now = RealNow();
  int fd = OpenReport(now);
  if (fd < 0) return;
  char num[24];
  Put(fd, g_prep.header);
  Put(fd, "time: ");
  Put(fd, Number(static_cast<unsigned long long>(now), num));
  Put(fd, " (Unix seconds)\nreason: ");
  Put(fd, reason);
  if (extra) Put(fd, extra);
  Put(fd, "\nbacktrace:\n");
  void* frames[kMaxFrames];
  int count = backtrace(frames, kMaxFrames);
  backtrace_symbols_fd(frames, count, fd);
  WriteLogLines(fd);
  ::fsync(fd);
  // Now the unsafe, nicer part: if the heap is broken the alarm ends the process after 2 s.
  ::alarm(2);
  WriteDemangled(fd, frames, count);
  ::fsync(fd);
  ::close(fd);
}

void OnSignal(int sig, siginfo_t* info, void*) {
  if (!g_crashing.exchange(true)) {
    char reason[96] = "signal ";
    char num[24];
    std::strcat(reason, Number(static_cast<unsigned long long>(sig), num));
    std::strcat(reason, " (");
    std::strcat(reason, SignalName(sig));
    std::strcat(reason, ")");
    char extra[64] = "";
    if (sig != SIGABRT && info) {
      std::strcat(extra, ", fault address 0x");
      std::strcat(extra, Number(reinterpret_cast<uintptr_t>(info->si_addr), num, 16));
    }
    WriteReport(reason, extra);
  }
  // The handler was reset on entry (SA_RESETHAND): raising again ends the process as the signal would.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void OnTerminate() {
  if (!g_crashing.exchange(true)) {
    std::string reason = "uncaught exception";
    if (std::exception_ptr e = std::current_exception()) {
      if (const std::type_info* type = abi::__cxa_current_exception_type()) {
        int status = 0;
        char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        reason += std::string(" ") + (status == 0 && name ? name : type->name());
        std::free(name);
      }
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        reason += std::string(": ") + ex.what();
      } catch (...) {
      }
    } else {
      reason = "std::terminate called without an exception";
    }
    WriteReport(reason.c_str(), nullptr);
  }
  ::signal(SIGABRT, SIG_DFL);  // the report is written: abort plainly
  std::abort();
}

fs::path AnnouncedMarker() { return fs::path(g_prep.folder) / ".announced"; }

}  // namespace

void CrashReporter::Install(const CrashConfig& config) {
  std::error_code ec;
  fs::create_directories(config.folder, ec);
  std::string folder = config.folder.string();
  std::snprintf(g_prep.folder, sizeof g_prep.folder, "%s", folder.c_str());
  std::snprintf(g_prep.header, sizeof g_prep.header, "%s crash report\nversion: %s\n", config.product.c_str(),
                config.version.c_str());
  g_prep.logLines = config.logLines;
  if (!g_prep.installed) {
    // backtrace() loads its unwinder on first use, which allocates: do that now, not in a handler.
    void* warm[2];
    backtrace(warm, 2);
    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof g_altStack;
    sigaltstack(&alt, nullptr);  // a stack overflow still gets its report
    struct sigaction sa {};
    sa.sa_sigaction = OnSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
    g_previousTerminate = std::set_terminate(OnTerminate);
    g_prep.installed = true;
  }
  if (ec) engine::Log::Write(engine::LogLevel::Warning, "Crash reports: cannot make " + folder + ": " + ec.message());
  AnnounceLastReport();
}

bool CrashReporter::IsInstalled() { return g_prep.installed; }

fs::path CrashReporter::Folder() { return fs::path(g_prep.folder); }

std::vector<fs::path> CrashReporter::Reports() { return Reports(Folder()); }

std::vector<fs::path> CrashReporter::Reports(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("crash-") && name.ends_with(".txt")) out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());  // the zero-padded time sorts them by age
  return out;
}

std::optional<fs::path> CrashReporter::AnnounceLastReport() {
  std::vector<fs::path> reports = Reports();
  if (reports.empty()) return std::nullopt;
  std::string announced;
  if (std::ifstream in(AnnouncedMarker()); in) std::getline(in, announced);
  const fs::path& newest = reports.back();
  if (newest.filename().string() <= announced) return std::nullopt;
  engine::Log::Write(engine::LogLevel::Warning, "Crash report from an earlier run: " + newest.string());
  std::ofstream(AnnouncedMarker(), std::ios::trunc) << newest.filename().string() << "\n";
  return newest;
}

void CrashReporter::DefaultApp() {
  if (IsInstalled()) return;
  CrashConfig config;
  config.folder = engine::Application::persistentDataPath() / "crashes";
  config.product = engine::Application::productName;
  config.version = engine::Application::version;
  Install(config);
}

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  if (!done) return;
  const DependencyStatus status = DependencyStatus::Available;  // signals and write(2): nothing to fetch
  if (engine::Engine* e = engine::Engine::TryCurrent())
    e->Post([done = std::move(done), status] { done(status); });
  else
    done(status);
}

}  // namespace kits::crash
