#pragma once
// Whether the internet can be reached, as the platform reports it. The game has no network probe
// of its own: the report is "reachable" unless the program says otherwise (`--offline`, tests).
// Main thread only.

namespace engine {

enum class NetworkReachability { NotReachable, Reachable };

/// The platform's report now.
NetworkReachability InternetReachability();
/// Replaces the report from now on.
void SetInternetReachability(NetworkReachability reachability);

/// Sets a reachability while it lives and puts the earlier one back; for tests.
class ScopedReachability {
 public:
  explicit ScopedReachability(NetworkReachability reachability) : previous_(InternetReachability()) {
    SetInternetReachability(reachability);
  }
  ~ScopedReachability() { SetInternetReachability(previous_); }
  ScopedReachability(const ScopedReachability&) = delete;
  ScopedReachability& operator=(const ScopedReachability&) = delete;

 private:
  NetworkReachability previous_;
};

}  // namespace engine
