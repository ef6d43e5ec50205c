#pragma once
// Counts what happens to one file of a folder (inotify: IN_MOVED_TO for saves renamed into place,
// IN_MODIFY for appended lines), so a kill test can follow a program's progress however slowly
// the machine runs it.
#include <cstdint>
#include <filesystem>
#include <string>

namespace test_support {

class FileEvents {
 public:
  FileEvents(const std::filesystem::path& folder, std::string fileName, std::uint32_t mask);
  ~FileEvents();
  FileEvents(const FileEvents&) = delete;
  FileEvents& operator=(const FileEvents&) = delete;
  bool Ok() const { return fd_ >= 0; }

  /// Waits until `count` events have come; false when none came for two minutes (the program
  /// stopped writing: a hang or an exit).
  bool WaitFor(int count);

 private:
  int fd_;
  std::string fileName_;
  int seen_ = 0;
};

}  // namespace test_support
