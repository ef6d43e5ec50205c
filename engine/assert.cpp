#include "engine/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertFailed(const char* message, const char* file, int line) {
  // Straight to stderr, past any log sink: a sink that collects lines would lose the one line that
  // says why the process ended, and the log lock may be the one this thread already holds.
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine::detail
