#pragma once
// The one assert of engine, kits and game: for misuse inside the code (a call off the main
// thread, an empty handle dereferenced, bookkeeping that no longer adds up), never for bad data
// or network input, which get a logged error instead.
//
//   OUTBREAK_ASSERT(ref, "dereferenced an empty Ref: test it with `if (ref)` first");
//
// The message says what to do about it. On in the debug, asan and ci builds (OUTBREAK_ASSERTS=1):
// a failure prints the condition, the place and the message to stderr and aborts. Off in release
// builds, where the condition is not evaluated.

#if defined(OUTBREAK_ASSERTS) && OUTBREAK_ASSERTS
#define OUTBREAK_ASSERT(condition, fix)                                                    \
  do {                                                                                     \
    if (!(condition)) ::engine::detail::AssertFailed(#condition, fix, __FILE__, __LINE__); \
  } while (false)
#else
#define OUTBREAK_ASSERT(condition, fix) \
  do {                                  \
  } while (false)
#endif

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* fix, const char* file, int line);
}  // namespace engine::detail
