#pragma once
// The one JSON-lines log every SDK stand-in writes (<data folder>/sdk/<name>.jsonl). Lines are
// appended by a worker thread, one write per line, so a kill tears at most the last line; that
// torn line is closed with a line break at the next start. A file that would pass kMaxBytes is
// rolled over to "<name>.jsonl.1" (replacing the earlier one). Never give it a service key.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace sdk {

class LineWriter {
 public:
  static constexpr std::uint64_t kMaxBytes = 4ull << 20;

  /// Opens (creating the folder) <dataFolder>/sdk/<name>.jsonl; an empty folder writes nothing.
  LineWriter(const std::filesystem::path& dataFolder, std::string_view name, std::uint64_t maxBytes = kMaxBytes);
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  /// Queues one line; safe from any thread.
  void Write(const nlohmann::json& line);
  /// Waits until every queued line is written; for tests and the quit.
  void Flush();
  const std::filesystem::path& File() const { return file_; }

 private:
  void Run();
  void Append(const std::string& line);

  std::filesystem::path file_;
  std::uint64_t maxBytes_;
  std::uint64_t size_ = 0;
  int fd_ = -1;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::string> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace sdk
