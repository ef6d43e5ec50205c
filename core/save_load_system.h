#pragma once
// The core save: an object without members in "/OrvikCore.dat", created once on the first run.
#include <memory>
#include <string>

class SaveLoadSystem {
 public:
  /// The loaded core save object.
  static std::shared_ptr<SaveLoadSystem> instance;

  /// The persistent data folder followed by "/OrvikCore.dat".
  static std::string FilePath();
  /// Reads the core save, or creates and writes a new one when there is none (or it was damaged
  /// and has been moved aside).
  static void Load();
  /// Writes `instance`.
  static void Save();
};
