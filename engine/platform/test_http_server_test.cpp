/*
 * Checks that test servers keep to their own ports and that destroying one does not wait out a
 * delayed answer.
 */
#include "engine/platform/test_http_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/platform/web_client.h"

namespace engine {
namespace {

TEST(TestHttpServerTest, ServersGetTheirOwnLoopbackPorts) {
  TestHttpServer a;
  TestHttpServer b;
  ASSERT_TRUE(a.Ok()) << a.Error();
  ASSERT_TRUE(b.Ok()) << b.Error();
  EXPECT_NE(a.Port(), b.Port());
  EXPECT_EQ(a.Url("/x"), "http://127.0.0.1:" + std::to_string(a.Port()) + "/x");

  // Asks for a port already in use; the bind must fail rather than share it.
  TestHttpServer clash(a.Port());
  EXPECT_FALSE(clash.Ok());
  EXPECT_NE(clash.Error().find(std::to_string(a.Port())), std::string::npos);
}

TEST(TestHttpServerTest, StoppingCutsADelayedAnswerShort) {
  auto server = std::make_unique<TestHttpServer>();
  server->Route("/slow", TestRoute::Answer("late").Delay(60'000));
  WebClient client;
  std::optional<WebResponse> got;
  client.Get(server->Url("/slow"), [&](const WebResponse& r) { got = r; });
  // The request has to be inside the server's delay before the stop, or the test would prove
  // nothing.
  for (int i = 0; i < 500 && server->Hits("/slow") == 0; ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(server->Hits("/slow"), 1);
  // Runs the stop on another thread so the client can keep polling the answer in.
  std::thread stopper([&] { server.reset(); });
  // Waits about 10 seconds at the least, far below the 60 second delay, so an answer here means
  // the delay was cut short. The stopper thread owns the server's teardown, so this loop leaves
  // server alone.
  for (int i = 0; i < 5000 && !got; ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  stopper.join();
  ASSERT_TRUE(got.has_value()) << "the 60 s delay was not cut short";
  EXPECT_FALSE(got->Succeeded());
}

}  // namespace
}  // namespace engine
