#pragma once
// Starting a helper program (xdg-open) without a shell: the arguments go to the program as
// they are, so no text can turn into a command. The child is reaped in the background.
#include <string>
#include <vector>

#include "engine/result.h"

namespace engine {

/// Starts argv[0] (looked up in PATH) with stdin from /dev/null and does not wait for it. A
/// background thread waits for the child so it never lingers as a zombie, and logs a warning
/// when it exits with a non-zero status. Returns the child's process id.
Result<int> SpawnProgram(const std::vector<std::string>& argv);

}  // namespace engine
