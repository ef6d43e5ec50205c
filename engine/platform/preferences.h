#pragma once
// Small typed settings that outlive a run (standing in for a device's shared preferences): string,
// integer and float values by key, kept as one JSON object in a file of the data folder. Every
// change is written at once, atomically, unless auto-save is off (then call Save()).
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace engine {

class Preferences {
 public:
  /// The file name used inside the data folder.
  static constexpr std::string_view kFileName = "preferences.json";

  /// Reads `file`. A missing file gives empty preferences. A damaged one (unreadable, not JSON,
  /// not an object of strings and numbers) is moved aside to "<file>.bad" with one warning and
  /// empty preferences are used, so the game starts and the old file is not lost.
  static Preferences Load(std::filesystem::path file);

  bool HasKey(std::string_view key) const;
  /// The value, or `fallback` when the key is missing or holds another kind of value.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  /// Integer values read as floats too.
  float GetFloat(std::string_view key, float fallback = 0.0f) const;

  /// Each setter replaces any earlier value of the key and saves unless auto-save is off.
  Status SetString(std::string_view key, std::string_view value);
  Status SetInt(std::string_view key, std::int32_t value);
  /// Refuses NaN and infinities, which JSON cannot hold.
  Status SetFloat(std::string_view key, float value);
  Status DeleteKey(std::string_view key);
  Status DeleteAll();

  /// Writes the file now (atomically). Refused when a damaged file could not be moved aside,
  /// so that it is never overwritten.
  Status Save();
  void SetAutoSave(bool on) { autoSave_ = on; }
  const std::filesystem::path& File() const { return file_; }

 private:
  explicit Preferences(std::filesystem::path file) : file_(std::move(file)) {}
  Status Changed();

  std::filesystem::path file_;
  nlohmann::json values_ = nlohmann::json::object();
  bool autoSave_ = true;
  bool mustNotOverwrite_ = false;
};

}  // namespace engine
