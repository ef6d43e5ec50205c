/*
 * Reads whole files, replaces files through a temporary and a rename, turns over damaged copies
 * and clears leftover temporaries, using POSIX calls and std::filesystem. WriteFileAtomic ends by
 * syncing the folder, or notes it in a per-thread list that the outermost FolderSyncBatch works
 * off. The name pattern it builds is the one IsTemporaryName parses for the cleanup, so the two
 * must change together.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "engine/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
void (*gBeforeRename)() = nullptr;

// Reads errno, so it has to run before any cleanup call that may overwrite it; callers build the
// message first, then close and unlink.
std::string Errno(const char* what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// The open batch's depth and the folders its renames still owe a sync, in first-rename order.
thread_local int tBatchDepth = 0;
// Kept per thread, so a batch on one thread does not hold back syncs on another.
thread_local std::vector<fs::path> tOwedFolders;

void SyncFolder(const fs::path& dir) {
  // The new contents are in place either way; a failed folder sync only weakens durability.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0)
    LogWarning(Errno("cannot sync the folder", dir), "; the saves in it may not survive a power loss");
  if (dfd >= 0) ::close(dfd);
}

// Random once, then counted: asking the system for randomness at every save costs more than the
// write itself on a fast disk.
std::uint32_t NextTemporaryNumber() {
  static std::atomic<std::uint32_t> next{std::random_device{}()};
  // Relaxed order is enough: only distinct numbers matter, and no other data hangs on them.
  return next.fetch_add(1, std::memory_order_relaxed);
}

// A write may take only part of the bytes, so the loop moves on by what was accepted. On failure
// errno is left for the caller's message.
bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}
}  // namespace

void SetBeforeRenameHookForTests(void (*hook)()) { gBeforeRename = hook; }

Result<Bytes> ReadFileBytes(const fs::path& path, std::uint64_t maxBytes) {
  // Without blocking: opening a FIFO for reading would wait for a writer for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Fail(Errno("cannot open", path));
  struct stat st {};
  // Inspects the open descriptor, not the path, so the check holds for the very file that is read.
  if (::fstat(fd, &st) != 0) {
    std::string msg = Errno("cannot inspect", path);
    ::close(fd);
    return Fail(msg);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(path.string() + " is not a regular file");
  }
  Bytes out;
  std::uint8_t buf[64 * 1024];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      std::string msg = Errno("cannot read", path);
      ::close(fd);
      return Fail(msg);
    }
    if (r == 0) break;
    // Counts the bytes really read rather than a reported size, so a file that grows meanwhile is
    // still refused. Exactly maxBytes passes.
    if (out.size() + static_cast<std::uint64_t>(r) > maxBytes) {
      ::close(fd);
      return Fail(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    out.insert(out.end(), buf, buf + r);
  }
  ::close(fd);
  return out;
}

Status WriteFileAtomic(const fs::path& path, const void* data, std::size_t size) {
  fs::path dir = path.parent_path();
  // A bare file name has no parent path, and the folder sync needs a folder to open.
  if (dir.empty()) dir = ".";
  // Placed beside the target because a rename cannot cross file systems. A save to "a.dat" may use
  // "a.dat.tmp4321-57".
  fs::path tmp = dir / (path.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                        std::to_string(NextTemporaryNumber() % 100000));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(Errno("cannot create", tmp));
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // contents.
  if (!WriteAll(fd, static_cast<const std::uint8_t*>(data), size) || ::fsync(fd) != 0) {
    std::string msg = Errno("cannot write", tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return Fail(msg);
  }
  // Closing can still report a failed write, so the target is left alone in that case.
  if (::close(fd) != 0) {
    std::string msg = Errno("cannot close", tmp);
    ::unlink(tmp.c_str());
    return Fail(msg);
  }
  if (gBeforeRename) gBeforeRename();
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string msg = Errno("cannot replace", path);
    ::unlink(tmp.c_str());
    return Fail(msg);
  }
  // The rename is only durable once the folder entry is on disk.
  if (tBatchDepth > 0) {
    if (std::find(tOwedFolders.begin(), tOwedFolders.end(), dir) == tOwedFolders.end()) tOwedFolders.push_back(dir);
  } else {
    SyncFolder(dir);
  }
  return Success();
}

FolderSyncBatch::FolderSyncBatch() { ++tBatchDepth; }

FolderSyncBatch::~FolderSyncBatch() {
  // An inner batch leaves the list for the outermost one.
  if (--tBatchDepth > 0) return;
  for (const fs::path& dir : tOwedFolders) SyncFolder(dir);
  tOwedFolders.clear();
}

std::size_t PendingFolderSyncs() { return tOwedFolders.size(); }

namespace {
// "<name>.bad" for the newest, then "<name>.bad.1" ... for older ones.
fs::path AsideSlot(const fs::path& path, int age) {
  // Appending keeps the extension: "a.dat" becomes "a.dat.bad".
  fs::path slot = path;
  slot += ".bad";
  if (age > 0) slot += "." + std::to_string(age);
  return slot;
}
// Links are not followed, so a dangling one counts as taken, as does a path that cannot be
// inspected.
bool Taken(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}
}  // namespace

Result<fs::path> MoveAside(const fs::path& path) {
  const std::string failure = "cannot move " + path.string() + " aside: ";
  std::error_code ec;
  // The highest place that is free or can be freed; one that cannot (a folder with files in it)
  // is kept as it is and the rest move below it.
  int top = kKeptAside - 1;
  // Starts at the oldest place; removing what is there drops the oldest copy.
  for (; top >= 0; --top) {
    if (!Taken(AsideSlot(path, top)) || fs::remove(AsideSlot(path, top), ec)) break;
  }
  if (top < 0) {
    return Fail(failure + "every place for it, " + AsideSlot(path, 0).string() + " and its numbered ones, is taken (" +
                ec.message() + ")");
  }
  // Goes from older to newer so that each destination is already free: with top at 2, ".bad.1"
  // moves to ".bad.2" before ".bad" moves to ".bad.1".
  for (int age = top - 1; age >= 0; --age) {
    if (!Taken(AsideSlot(path, age))) continue;
    fs::rename(AsideSlot(path, age), AsideSlot(path, age + 1), ec);
    if (ec) return Fail(failure + "cannot rename " + AsideSlot(path, age).string() + " (" + ec.message() + ")");
  }
  fs::rename(path, AsideSlot(path, 0), ec);
  if (ec) return Fail(failure + ec.message());
  return AsideSlot(path, 0);
}

bool IsTemporaryName(std::string_view name) {
  // "<target>.tmp<pid>-<number>", as WriteFileAtomic names them.
  const std::size_t dash = name.rfind('-');
  // Takes the last ".tmp" before the last dash, so a target with ".tmp" in its own name still
  // parses.
  const std::size_t tmp = name.rfind(".tmp", dash);
  if (dash == std::string_view::npos || tmp == std::string_view::npos || tmp == 0) return false;
  const auto digits = [](std::string_view d) {
    return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // For "save.tmp12-7" the parts are "12" and "7"; both must be digits only.
  return digits(name.substr(tmp + 4, dash - tmp - 4)) && digits(name.substr(dash + 1));
}

// The process id in a name is not checked, so call this only while no save into the folder is
// under way.
int RemoveLeftoverTemporaries(const fs::path& folder, std::string_view onlyOf) {
  int removed = 0;
  std::error_code ec;
  // A folder that cannot be opened sets ec, so the loop is skipped and the result is 0.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // With ".tmp" added to the prefix, "save" does not match "save2.tmp1-1".
    if (!IsTemporaryName(name) || (!onlyOf.empty() && name.rfind(std::string(onlyOf) + ".tmp", 0) != 0)) continue;
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    std::error_code removeError;
    // A file that is already gone gives false without an error, and is neither counted nor logged.
    if (fs::remove(it->path(), removeError)) {
      ++removed;
      LogInfo("removed ", it->path().string(), ", left by a run that stopped mid-save");
    } else if (removeError) {
      LogWarning("cannot remove ", it->path().string(),
                 ", left by a run that stopped mid-save: ", removeError.message());
    }
  }
  return removed;
}

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  // Unsigned, so bytes above 0x7f, as in UTF-8 names, do not turn negative and fail the control
  // character test.
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace engine
