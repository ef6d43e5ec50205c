/*
 * Watches a folder through inotify and counts the events that name one file. The count carries
 * over between waits, so WaitFor takes a total since construction: after WaitFor(2), WaitFor(3)
 * may need just one more.
 */
#include "tests/support/file_events.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace test_support {

FileEvents::FileEvents(const std::filesystem::path& folder, std::string fileName, std::uint32_t mask)
    : fd_(::inotify_init1(IN_CLOEXEC)), fileName_(std::move(fileName)) {
  if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), mask);
}

FileEvents::~FileEvents() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileEvents::WaitFor(int count) {
  while (seen_ < count) {
    pollfd p{fd_, POLLIN, 0};
    // The two minutes start again after each read, even when the events were for other files.
    if (::poll(&p, 1, 120'000) <= 0) return false;
    alignas(inotify_event) char buf[4096];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->len > 0 && std::string(e->name) == fileName_) ++seen_;
      // Records vary in length: a fixed header, then len bytes of padded name.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  return true;
}

}  // namespace test_support
