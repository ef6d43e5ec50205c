/*
 * Keeps a table of failed writes, one per file, and runs them again until they succeed. A save
 * that gets through triggers a retry of the others, and those that fail again return to the table.
 */
#include "core/owed_saves.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/log.h"

namespace owed_saves {
namespace {

struct Owed {
  const void* owner = nullptr;
  Write write;
  std::string reason;
  std::uint64_t failedAt = 0;  // the count of failures when this one failed: the latest is the largest
};

std::uint64_t gFailures = 0;

// Built on first use, so it is ready even for a call made during static initialisation.
std::map<std::string, Owed>& Table() {
  static std::map<std::string, Owed> table;
  return table;
}

// Stops recursion when a retried write itself calls SaveOrOwe, whose success would start another
// retry.
bool gRetrying = false;

}  // namespace

engine::Status SaveOrOwe(const std::filesystem::path& file, const void* owner, Write write) {
  engine::Status written = write();
  std::map<std::string, Owed>& table = Table();
  if (!written) {
    // A newer failure replaces the file's earlier entry, so the latest owner and write are kept.
    table[file.string()] = Owed{owner, std::move(write), written.ErrorMessage(), ++gFailures};
    return written;
  }
  // Erased before the retry, or the file just written would be written again.
  table.erase(file.string());
  // The disk takes writes again: make good what it refused before.
  if (!table.empty()) RetryOwedSaves();
  return written;
}

std::size_t RetryOwedSaves() {
  std::map<std::string, Owed>& table = Table();
  if (gRetrying || table.empty()) return table.size();
  gRetrying = true;
  std::map<std::string, Owed> owed;
  // The loop walks its own map, so writes that change the table cannot disturb the iteration.
  owed.swap(table);
  for (auto& [file, save] : owed) {
    if (const engine::Status s = save.write()) {
      engine::LogInfo("saved ", file, ", which an earlier save could not write");
    } else {
      save.reason = s.ErrorMessage();
      save.failedAt = ++gFailures;
      table.emplace(file, std::move(save));  // still owed; the write logs why
    }
  }
  gRetrying = false;
  return table.size();
}

std::size_t OwedCount() { return Table().size(); }

std::string OwedReason() {
  const Owed* latest = nullptr;
  for (const auto& [file, save] : Table()) {
    if (!latest || save.failedAt > latest->failedAt) latest = &save;
  }
  return latest ? latest->reason : std::string();
}

bool IsOwed(const std::filesystem::path& file) { return Table().contains(file.string()); }

void Forget(const void* owner) {
  std::map<std::string, Owed>& table = Table();
  std::erase_if(table, [owner](const auto& entry) { return entry.second.owner == owner; });
}

void ForgetAll() { Table().clear(); }

}  // namespace owed_saves
