#include <cstdio>

#include "app/ravelock/game_run.h"

namespace app {

int RunWindowed(const AppOptions&) {
  std::fprintf(stderr, "ravelock: this build has no window; run it with --headless\n");
  return 2;
}

}  // namespace app
