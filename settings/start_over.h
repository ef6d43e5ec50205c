#pragma once
// "Start over", the one safe reset (the settings panel and the debug panel both call it): saving
// stops first, so nothing the running game writes on its way out brings a file back; then only
// the game's own files go (the core save, the value files, the board and area saves, the remote
// cache, the statistics file, and their damaged and temporary copies); the preferences, the logs
// and any file the game did not make stay. The program then builds a fresh game.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/result.h"

/// Asks for a start over after this frame; the program's loop carries it out.
void RequestStartOver();
bool StartOverRequested();

/// Stops saving and forgets owed saves; the game about to go cannot write any more.
void BeginStartOver();
/// Removes the game's own files from `dataFolder` and returns the paths removed; a file that
/// cannot be removed is an error naming it (saving stays stopped then, so nothing half-reset is
/// written over). On success saving starts again and the request is cleared.
engine::Result<std::vector<std::filesystem::path>> FinishStartOver(const std::filesystem::path& dataFolder);
