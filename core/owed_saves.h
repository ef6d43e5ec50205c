#pragma once
// Saves that failed (a full disk, a folder in the way) stay owed until one gets through. Each owed
// file keeps a write of its owner's current state, which runs again after the next save that
// succeeds, on the retry timer while any is owed (OwedSaveRetry) and at quit.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/result.h"

namespace owed_saves {

/// Writes the owner's state as it is when called.
using Write = std::function<engine::Status()>;

/// Runs write now. When it fails the file stays owed by owner until a later write of it gets
/// through; when it succeeds the file is paid and the other owed saves are tried again.
engine::Status SaveOrOwe(const std::filesystem::path& file, const void* owner, Write write);
/// Tries every owed save once; returns how many stay owed.
std::size_t RetryOwedSaves();
std::size_t OwedCount();
/// Why the latest save that is still owed failed; empty when none is owed.
std::string OwedReason();
bool IsOwed(const std::filesystem::path& file);
/// Drops the saves owed by an owner that goes (its state goes with it).
void Forget(const void* owner);
/// Drops every owed save (a reset removes the files they would write).
void ForgetAll();

}  // namespace owed_saves
