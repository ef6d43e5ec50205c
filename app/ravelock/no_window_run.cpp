/*
 * Refuses a windowed run and points the user to --headless.
 */
#include "app/ravelock/game_run.h"
#include "app/ravelock/game_start.h"

namespace app {

int RunWindowed(const AppOptions&) { return Refuse("this build has no window; run it with --headless"); }

}  // namespace app
