/*
 * Reports a failed condition on stderr and aborts, flushing first because abort need not do so.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertFailed(const char* condition, const char* fix, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", file, line, condition, fix);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine::detail
