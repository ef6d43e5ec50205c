/*
 * Keeps one process-wide path in a function-local static, made on first use, so it can be read
 * before it is set.
 */
#include "engine/platform/persistent_data.h"

namespace engine {
namespace {
std::string& Path() {
  static std::string path = ".";
  return path;
}
}  // namespace

void SetPersistentDataPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The loop above leaves a lone "/" intact.
  Path() = path.empty() ? "." : std::move(path);
}

const std::string& PersistentDataPath() { return Path(); }

}  // namespace engine
