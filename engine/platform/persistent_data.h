#pragma once
// The process-wide persistent data folder, chosen once at start-up (from DataFolder::Open) and
// read wherever a save file is named. Text without a trailing separator, so save names are
// appended as "/OrvikCore.dat".
#include <string>

namespace engine {

void SetPersistentDataPath(std::string path);
/// The folder set at start-up; "." until then.
const std::string& PersistentDataPath();

}  // namespace engine
