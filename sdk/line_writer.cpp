/*
 * Turns JSON values into text lines that a worker thread appends to a file. Write formats the line
 * on the caller's thread and queues it under mutex_; Run takes lines in order and gives each to
 * Append, which also rolls the file over. The destructor lets Run empty the queue before it closes
 * the descriptor. Without a folder or an opened file no worker starts, and Write drops its lines.
 */
#include "sdk/line_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "engine/log.h"

namespace sdk {
namespace {

int OpenAppend(const std::filesystem::path& file) {
  return ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

// A kill in the middle of a write leaves a line without its break: close it so the next line
// starts clean and readers can skip the torn one.
bool EndsTorn(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Stays a line break when the file is empty or the read fails, so neither counts as torn.
  char last = '\n';
  const off_t end = ::lseek(fd, 0, SEEK_END);
  if (end > 0) ::pread(fd, &last, 1, end - 1);
  ::close(fd);
  return last != '\n';
}

}  // namespace

LineWriter::LineWriter(const std::filesystem::path& dataFolder, std::string_view name, std::uint64_t maxBytes)
    : maxBytes_(maxBytes) {
  if (dataFolder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(dataFolder / "sdk", ec);
  file_ = dataFolder / "sdk" / (std::string(name) + ".jsonl");
  const bool torn = EndsTorn(file_);
  fd_ = OpenAppend(file_);
  if (fd_ < 0) {
    engine::LogWarning(file_.string(), ": cannot be opened for writing; its lines are dropped");
    return;
  }
  if (torn && ::write(fd_, "\n", 1) != 1) engine::LogWarning(file_.string(), ": a torn last line could not be closed");
  size_ = std::filesystem::file_size(file_, ec);
  // Started last, because Run uses the fd_ and size_ set above.
  worker_ = std::thread([this] { Run(); });
}

LineWriter::~LineWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  if (fd_ >= 0) ::close(fd_);
}

void LineWriter::Write(const nlohmann::json& line) {
  if (fd_ < 0) return;
  // Invalid UTF-8 is replaced, where the default handler would throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(text));
  }
  wake_.notify_one();
}

void LineWriter::Flush() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the last line may be popped but still on its way to the file,
  // which busy_ marks.
  idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || fd_ < 0; });
}

void LineWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    while (!queue_.empty()) {
      std::string line = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      Append(line);
      lock.lock();
      busy_ = false;
    }
    idle_.notify_all();
    if (stop_) return;
  }
}

void LineWriter::Append(const std::string& line) {
  // With maxBytes_ 4096 and size_ 4050, a 60-byte line would reach 4110, so the file rolls over
  // first. An empty file takes a line of whatever length, as rolling over would not help.
  if (size_ > 0 && size_ + line.size() > maxBytes_) {
    ::close(fd_);
    std::error_code ec;
    std::filesystem::path old = file_;
    old += ".1";
    std::filesystem::rename(file_, old, ec);
    if (ec) engine::LogWarning(file_.string(), ": could not be rolled over: ", ec.message());
    fd_ = OpenAppend(file_);
    size_ = 0;
    if (fd_ < 0) return;
  }
  const ssize_t n = ::write(fd_, line.data(), line.size());
  if (n > 0) size_ += static_cast<std::uint64_t>(n);
}

}  // namespace sdk
