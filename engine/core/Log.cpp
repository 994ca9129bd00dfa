/*
 * Sends each accepted message to up to three places under one mutex: stderr, a fixed ring of text
 * lines, and a bounded queue of entries. The level filter comes first, so a dropped message
 * reaches none of them. The query methods read the queue under the same lock, while Ring hands out
 * the ring without locking.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kMaxEntries = 10000;

struct LogState {
  std::mutex mutex;
  std::deque<LogEntry> entries;
  LogLevel minLevel = LogLevel::Info;
  bool echo = true;
};

// Built on first use, so code that logs during static initialisation finds a constructed mutex and
// queue.
LogState& State() {
  static LogState state;
  return state;
}

LogRing g_ring;  // static storage: readable from a signal handler at any time

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (level < s.minLevel) return;
  if (s.echo) {
    // The precision bounds the read, because a string_view need not end in a zero.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  }
  {
    // The slot wraps: with 256 lines written, the next goes to slot 0 and replaces the oldest.
    char* line = g_ring.lines[g_ring.written % LogRing::kLines];
    int n = std::snprintf(line, LogRing::kWidth, "[%s] %.*s", LevelName(level), static_cast<int>(message.size()),
                          message.data());
    (void)n;
    g_ring.written = g_ring.written + 1;
  }
  s.entries.push_back({level, std::string(message)});
  if (s.entries.size() > kMaxEntries) s.entries.pop_front();
}

const LogRing& Log::Ring() { return g_ring; }

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minLevel = level;
}

LogLevel Log::MinLevel() {
  std::lock_guard lock(State().mutex);
  return State().minLevel;
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

// Returns a copy made under the lock, so the caller can walk it while other threads keep logging.
std::vector<LogEntry> Log::Entries() {
  std::lock_guard lock(State().mutex);
  return {State().entries.begin(), State().entries.end()};
}

std::vector<std::string> Log::Errors() {
  std::lock_guard lock(State().mutex);
  std::vector<std::string> out;
  for (const auto& e : State().entries)
    if (e.level == LogLevel::Error) out.push_back(e.message);
  return out;
}

bool Log::Contains(std::string_view fragment, LogLevel level) {
  std::lock_guard lock(State().mutex);
  for (const auto& e : State().entries)
    if (e.level >= level && e.message.find(fragment) != std::string::npos) return true;
  return false;
}

// Empties only the queue; the ring, minimum level and echo setting stay as they were.
void Log::Clear() {
  std::lock_guard lock(State().mutex);
  State().entries.clear();
}

}  // namespace engine
