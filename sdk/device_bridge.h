#pragma once
// The bridge to the phone's runtime, as far as the game uses it: the current activity and its
// default shared preferences. On a phone getInt on a key that holds a string throws; here such a
// key reads as absent and says so in a warning, so a consent platform's mistake cannot end a run.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/preferences.h"

namespace sdk {

/// The running app; its preferences live in its data folder.
struct Activity {
  std::filesystem::path dataFolder;
};

class SharedPreferences {
 public:
  explicit SharedPreferences(engine::Preferences prefs) : prefs_(std::move(prefs)) {}

  /// The integer, or `fallback` when absent or of another kind (with a warning).
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
  /// The string, or `fallback` when absent or of another kind (with a warning).
  std::string getString(std::string_view key, std::string_view fallback) const;
  engine::Status putInt(std::string_view key, std::int32_t value) { return prefs_.SetInt(key, value); }
  engine::Status putString(std::string_view key, std::string_view value) { return prefs_.SetString(key, value); }
  engine::Status remove(std::string_view key) { return prefs_.DeleteKey(key); }

 private:
  engine::Preferences prefs_;
};

/// A boxed integer for a static call. Released by Dispose (or at its end).
class JavaInteger {
 public:
  explicit JavaInteger(std::int32_t value);
  ~JavaInteger() { Dispose(); }
  JavaInteger(const JavaInteger&) = delete;
  JavaInteger& operator=(const JavaInteger&) = delete;
  std::int32_t intValue() const { return value_; }
  void Dispose();

 private:
  std::int32_t value_;
  bool live_ = true;
};

/// A class of the phone's runtime, found by its full name; a name the runtime does not have, or
/// a static method it lacks, throws std::runtime_error as the bridge reports them. Released by
/// Dispose (or at its end).
class JavaClass {
 public:
  explicit JavaClass(std::string name);
  ~JavaClass() { Dispose(); }
  JavaClass(const JavaClass&) = delete;
  JavaClass& operator=(const JavaClass&) = delete;
  void CallStatic(std::string_view method, const JavaInteger& argument);
  void Dispose();

 private:
  std::string name_;
  bool live_ = true;
};

/// Bridge objects made and not yet released.
int LiveBridgeObjects();

/// The activity of this run (the persistent data folder).
Activity CurrentActivity();
/// The activity's default preferences, read afresh.
SharedPreferences GetDefaultSharedPreferences(const Activity& activity);

}  // namespace sdk
