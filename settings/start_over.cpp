/*
 * Deletes the game's own files from the data folder in steps: a request sets a flag,
 * BeginStartOver shuts saving off, and FinishStartOver removes the matching top-level entries,
 * then allows saving and clears the flag. An error it returns leaves both as they were, so saving
 * stays off and the request stands.
 */
#include "settings/start_over.h"

#include <array>
#include <string_view>
#include <system_error>

#include "core/owed_saves.h"
#include "core/save_file.h"
#include "engine/log.h"
#include "engine/platform/atomic_file.h"
#include "stats/statistics_file.h"

namespace fs = std::filesystem;

namespace {

bool gRequested = false;

// The files of the data folder's top level that the game writes.
constexpr std::array<std::string_view, 5> kGameFiles = {"OrvikCore.dat", "MainSaveLoad.dat", "UnlockerSaveLoad.dat",
                                                        "Remote.dat", kStatisticsFileName};
// The folder of the value files; everything in it is the game's.
constexpr std::string_view kValueFolder = "Cref";

// The file itself, its damaged copies ("<name>.bad", "<name>.bad.3") and its temporaries.
bool IsCopyOf(std::string_view name, std::string_view file) {
  if (name == file) return true;
  if (!name.starts_with(file)) return false;
  const std::string_view rest = name.substr(file.size());
  // "MainSaveLoad.dat.tmpfoo" begins like a temporary but fails IsTemporaryName and stays, while a
  // rest that starts with ".bad" is enough by itself.
  return rest.starts_with(".bad") || (rest.starts_with(".tmp") && engine::IsTemporaryName(name));
}

bool IsGameFile(std::string_view name) {
  for (std::string_view f : kGameFiles)
    if (IsCopyOf(name, f)) return true;
  // The same rule covers the folder: "Cref" matches, but "Crefs" leaves the rest "s" and does not.
  return IsCopyOf(name, kValueFolder);
}

}  // namespace

void RequestStartOver() { gRequested = true; }
bool StartOverRequested() { return gRequested; }

void BeginStartOver() {
  // Stopping comes first: a save tried from here on is refused without becoming owed, so the list
  // stays empty once cleared.
  SetSavingStopped(true);
  owed_saves::ForgetAll();
}

engine::Result<std::vector<fs::path>> FinishStartOver(const fs::path& dataFolder) {
  std::vector<fs::path> removed;
  std::error_code ec;
  // If the folder cannot be opened the loop has no entries, and ec is reported after it.
  for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!IsGameFile(name)) continue;
    std::error_code rm;
    // remove_all, because the value folder goes with all it holds.
    fs::remove_all(entry.path(), rm);
    if (rm) return engine::Fail("cannot remove " + entry.path().string() + " to start over: " + rm.message());
    removed.push_back(entry.path());
  }
  if (ec) return engine::Fail("cannot read " + dataFolder.string() + " to start over: " + ec.message());
  SetSavingStopped(false);
  gRequested = false;
  engine::LogInfo("started over: removed ", removed.size(), " of the game's files from ", dataFolder.string());
  return removed;
}
