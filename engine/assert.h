#pragma once
// Checks for our own mistakes, on in every build type (RelWithDebInfo defines NDEBUG, which turns
// plain assert off where we test and ship). The message names the mistake and how to fix the
// call; a failed check writes it with file:line to stderr and aborts. The check is one branch.
namespace engine::detail {
[[noreturn]] void AssertFailed(const char* message, const char* file, int line);
}  // namespace engine::detail

/// Aborts with `message` when `condition` is false, in every build.
#define ENGINE_ASSERT(condition, message)                          \
  do {                                                             \
    if (!(condition)) [[unlikely]]                                 \
      ::engine::detail::AssertFailed(message, __FILE__, __LINE__); \
  } while (false)
