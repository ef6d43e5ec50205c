/*
 * Parses JSON from text or from a file and turns parser exceptions into error results.
 * LoadJsonFile reads the bytes, then hands them to ParseJson with the path as the source name.
 */
#include "engine/platform/json_load.h"

#include <string>

#include "engine/platform/atomic_file.h"

namespace engine {

Result<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // what() starts with "[json.exception.parse_error.101] "; the id helps no reader.
    std::string what = e.what();
    // Only a message with the id prefix is cut; the 2 covers the bracket and the space after it.
    if (size_t close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos) {
      what.erase(0, close + 2);
    }
    return Fail(std::string(sourceName) + ": " + what);
  }
}

Result<nlohmann::json> LoadJsonFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
  auto bytes = ReadFileBytes(path, maxBytes);
  if (!bytes) return Fail(bytes.ErrorMessage());
  // The view borrows from bytes, which outlives the parse.
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return ParseJson(text, path.string());
}

}  // namespace engine
