#pragma once
// A small HTTP server on 127.0.0.1 for tests and the local remote-config server: routes answer
// with a chosen status, body and delay. It listens on its own thread from construction to
// destruction. Loopback only; not for serving anything to the network.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace engine {

struct TestRoute {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  int delayMs = 0;         // wait before answering; cut short when the server stops
  bool chunked = false;    // send the body in chunks without a Content-Length
  std::string redirectTo;  // when set: answer `status` (use 3xx) with this Location

  /// Answer `body` with `status`.
  static TestRoute Answer(std::string body, int status = 200) {
    TestRoute r;
    r.body = std::move(body);
    r.status = status;
    return r;
  }
  /// Answer `status` with a Location header.
  static TestRoute Redirect(std::string to, int status = 302) {
    TestRoute r;
    r.redirectTo = std::move(to);
    r.status = status;
    return r;
  }
  TestRoute& Delay(int ms) {
    delayMs = ms;
    return *this;
  }
  TestRoute& Chunked() {
    chunked = true;
    return *this;
  }
  TestRoute& ContentType(std::string type) {
    contentType = std::move(type);
    return *this;
  }
};

class TestHttpServer {
 public:
  /// Binds 127.0.0.1:port (0 picks a free port) and starts listening. Check Ok().
  explicit TestHttpServer(int port = 0);
  /// Stops listening and waits for the server thread.
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  bool Ok() const { return port_ > 0; }
  /// Why the server could not start; empty when Ok().
  const std::string& Error() const { return error_; }
  int Port() const { return port_; }
  /// "http://127.0.0.1:<port>" + path.
  std::string Url(std::string_view path = "/") const;

  /// Adds or replaces the answer for GET `path` (exact match, query ignored). Unknown paths
  /// answer 404. May be called while the server runs.
  void Route(const std::string& path, TestRoute route);
  void RemoveRoute(const std::string& path);
  /// How many requests reached `path` so far.
  int Hits(const std::string& path) const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::string error_;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::map<std::string, TestRoute> routes_;
  std::map<std::string, int> hits_;
};

}  // namespace engine
