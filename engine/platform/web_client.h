#pragma once
// Web GET requests on libcurl's multi interface, driven by the frame loop: Get() starts a
// request, Poll() (once a frame, main thread) moves every transfer on without blocking and runs
// the completion callbacks. Only http and https, with connect and total time-outs, a body-size
// limit and few redirects. Reachability is a switch (tests, `--offline`): while unreachable,
// requests fail on the next Poll() without touching the network. Failures reach the caller in
// the response and are logged at debug level only: the caller decides what is worth saying.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class WebError {
  None,
  BadUrl,      // not an http or https address, or malformed (also a redirect elsewhere)
  Offline,     // reachability is off
  Connect,     // name lookup or connection failed
  Timeout,     // connect or total time-out
  HttpStatus,  // the server answered with a status outside 200-299
  TooLarge,    // the body exceeded maxBodyBytes; the transfer was stopped
  TooManyRedirects,
  Transfer,  // any other transport failure (TLS, reset, ...)
};

struct WebRequestOptions {
  std::int64_t connectTimeoutMs = 10'000;
  std::int64_t totalTimeoutMs = 30'000;
  std::size_t maxBodyBytes = 1u << 20;
  int maxRedirects = 3;
};

struct WebResponse {
  std::string url;
  long status = 0;  // HTTP status of the final answer; 0 when none came
  std::string body;
  WebError error = WebError::None;
  std::string errorText;  // names the address and the reason; empty on success

  bool Succeeded() const { return error == WebError::None; }
};

/// 0 is never a valid id.
using WebRequestId = std::uint64_t;

class WebClient {
 public:
  using Callback = std::function<void(const WebResponse&)>;

  explicit WebClient(WebRequestOptions defaults = {});
  /// Stops every open transfer; their callbacks never run.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  /// Starts a GET. `done` runs exactly once, inside a later Poll(), unless the request is
  /// cancelled first; refused addresses and offline requests complete on the next Poll().
  WebRequestId Get(std::string_view url, Callback done);
  WebRequestId Get(std::string_view url, Callback done, const WebRequestOptions& options);
  /// Stops the request; its callback will not run. False when it had already completed.
  bool Cancel(WebRequestId id);
  void CancelAll();
  /// Moves transfers on and runs the callbacks of finished requests. Never waits on the network.
  /// A Poll() called from inside a callback returns at once.
  void Poll();

  bool IsPending(WebRequestId id) const;
  std::size_t PendingCount() const;

  void SetReachable(bool reachable) { reachable_ = reachable; }
  bool IsReachable() const { return reachable_; }

  /// Ok-or-refusal check of an address: http or https, well formed, with a host.
  static WebError CheckUrl(std::string_view url, std::string* why = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  WebRequestOptions defaults_;
  bool reachable_ = true;
};

}  // namespace engine
