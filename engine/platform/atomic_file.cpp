#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "engine/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
void (*gBeforeRename)() = nullptr;

std::string Errno(const char* what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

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
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(Errno("cannot open", path));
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
  if (dir.empty()) dir = ".";
  std::random_device rd;
  fs::path tmp =
      dir / (path.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(rd() % 100000));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(Errno("cannot create", tmp));
  if (!WriteAll(fd, static_cast<const std::uint8_t*>(data), size) || ::fsync(fd) != 0) {
    std::string msg = Errno("cannot write", tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return Fail(msg);
  }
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
  // The new contents are in place either way; a failed folder sync only weakens durability.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0)
    LogWarning(Errno("cannot sync the folder of", path), "; the save may not survive a power loss");
  if (dfd >= 0) ::close(dfd);
  return Success();
}

Result<fs::path> MoveAside(const fs::path& path) {
  fs::path bad = path;
  bad += ".bad";
  std::error_code ec;
  fs::rename(path, bad, ec);
  if (ec) return Fail("cannot move " + path.string() + " aside: " + ec.message());
  return bad;
}

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace engine
