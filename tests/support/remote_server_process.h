#pragma once
// ravelock-remote-server in the background on a free loopback port, its output in a file; stopped
// with SIGTERM on the way out.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class RemoteServerProcess {
 public:
  /// Starts the server with `args` and waits up to ten seconds for it to listen; Url() stays empty
  /// when it does not.
  RemoteServerProcess(const std::vector<std::string>& args, const std::filesystem::path& log);
  ~RemoteServerProcess() { Stop(); }
  RemoteServerProcess(const RemoteServerProcess&) = delete;
  RemoteServerProcess& operator=(const RemoteServerProcess&) = delete;

  /// SIGTERM and wait; the exit status (128 + signal when killed), the same on later calls.
  int Stop();
  /// "http://127.0.0.1:PORT/RemoteConfigs/".
  const std::string& Url() const { return url_; }
  std::string Output() const;

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string url_;
};

}  // namespace test_support
