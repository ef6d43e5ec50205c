#include "engine/platform/test_http_server.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/http_library.h"

namespace engine {

TestHttpServer::TestHttpServer(int port) : server_(std::make_unique<httplib::Server>()) {
  // One request per connection: a client that keeps idle connections open would otherwise
  // hold the server's few worker threads (and delay the destructor).
  server_->set_keep_alive_max_count(1);
  server_->set_keep_alive_timeout(1);
  // The library's default adds SO_REUSEPORT, which would let a second server share a port
  // silently instead of failing to bind.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    TestRoute route;
    bool found = false;
    {
      std::unique_lock lock(mutex_);
      ++hits_[request.path];
      if (auto it = routes_.find(request.path); it != routes_.end()) {
        route = it->second;
        found = true;
      }
      if (found && route.delayMs > 0) {
        stopped_.wait_for(lock, std::chrono::milliseconds(route.delayMs), [this] { return stopping_; });
        if (stopping_) {
          response.status = 503;
          return;
        }
      }
    }
    if (!found) {
      response.status = 404;
      response.set_content("not found", "text/plain");
      return;
    }
    response.status = route.status;
    if (!route.redirectTo.empty()) response.set_header("Location", route.redirectTo);
    if (route.chunked) {
      auto body = std::make_shared<std::string>(std::move(route.body));
      response.set_chunked_content_provider(route.contentType, [body](size_t offset, httplib::DataSink& sink) {
        constexpr size_t kPiece = 64 * 1024;
        if (offset >= body->size()) {
          sink.done();
          return true;
        }
        size_t n = std::min(kPiece, body->size() - offset);
        return sink.write(body->data() + offset, n);  // false when the client went away
      });
    } else {
      response.set_content(route.body, route.contentType);
    }
  });

  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else if (server_->bind_to_port("127.0.0.1", port)) {
    port_ = port;
  }
  if (port_ <= 0) {
    port_ = 0;
    error_ = "cannot listen on 127.0.0.1:" + std::to_string(port);
    return;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is ignored until the listen loop has begun, so wait for it here.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::string TestHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void TestHttpServer::Route(const std::string& path, TestRoute route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

void TestHttpServer::RemoveRoute(const std::string& path) {
  std::lock_guard lock(mutex_);
  routes_.erase(path);
}

int TestHttpServer::Hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

}  // namespace engine
