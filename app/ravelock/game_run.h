#pragma once
#include "app/ravelock/app_options.h"

namespace app {

/// Runs the game without a window; returns the process exit code.
int RunHeadless(const AppOptions& options);
/// Runs the game in a window; without a display it says so and returns non-zero.
int RunWindowed(const AppOptions& options);

}  // namespace app
