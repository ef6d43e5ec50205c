/*
 * Runs WebClient against a local HTTP server over real sockets. Most tests set up routes, start
 * requests and poll until the callback has stored a response, then check its error kind, status
 * and body. Server delays stand in for slow networks, and the number of polls made meanwhile shows
 * that Poll does not block. Others check what must not happen: a callback after cancellation or
 * destruction, or a hit on the server while offline.
 */
#include "engine/platform/web_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/platform/test_http_server.h"

namespace engine {
namespace {

// Real sockets: polls like a frame loop would, with a short sleep, until `done` or a bound.
int PollUntil(WebClient& client, const std::function<bool()>& done, int maxMs = 10'000) {
  int polls = 0;
  // The steady clock does not jump when the system time is changed, so the bound holds.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    ++polls;
    // Asks again after the poll, so no sleep is added once the answer is in.
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return polls;
}

class WebClientTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, which would be pointless without a server.
  void SetUp() override { ASSERT_TRUE(server.Ok()) << server.Error(); }

  // Turns the callback into a plain return value by polling until it has run.
  WebResponse Fetch(const std::string& url, WebRequestOptions options = {}) {
    std::optional<WebResponse> got;
    client.Get(
        url, [&](const WebResponse& r) { got = r; }, options);
    PollUntil(client, [&] { return got.has_value(); });
    EXPECT_TRUE(got.has_value()) << "no answer for " << url;
    // An empty response counts as a success, so the expectation above is what marks a missing
    // answer as a failure.
    return got.value_or(WebResponse{});
  }

  TestHttpServer server;  // declared first: outlives the client's connections
  WebClient client;
};

TEST_F(WebClientTest, AnswersWithStatusAndBody) {
  server.Route("/Ravelock/Economy", TestRoute::Answer(R"({"a":1})").ContentType("application/json"));
  server.Route("/teapot", TestRoute::Answer("short and stout", 418));

  WebResponse ok = Fetch(server.Url("/Ravelock/Economy"));
  EXPECT_TRUE(ok.Succeeded()) << ok.errorText;
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, R"({"a":1})");
  EXPECT_EQ(ok.errorText, "");

  WebResponse missing = Fetch(server.Url("/Ravelock/Nothing"));
  EXPECT_EQ(missing.error, WebError::HttpStatus);
  EXPECT_EQ(missing.status, 404);
  EXPECT_NE(missing.errorText.find("404"), std::string::npos) << missing.errorText;

  EXPECT_EQ(Fetch(server.Url("/teapot")).error, WebError::HttpStatus);
  EXPECT_EQ(server.Hits("/Ravelock/Economy"), 1);
}

TEST_F(WebClientTest, SlowAnswerEndsInTimeoutWhileFramesKeepRunning) {
  server.Route("/slow", TestRoute::Answer("late").Delay(5000));
  std::optional<WebResponse> got;
  // The limit of 300 ms is far below the server's delay of 5000 ms, so only the time-out can end
  // this request.
  client.Get(server.Url("/slow"), [&](const WebResponse& r) { got = r; }, {.totalTimeoutMs = 300});
  int polls = PollUntil(client, [&] { return got.has_value(); });
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->error, WebError::Timeout) << got->errorText;
  EXPECT_EQ(got->body, "");
  // About 300 ms of 2 ms frames: Poll() never sat waiting for the server.
  EXPECT_GT(polls, 30);
}

TEST_F(WebClientTest, FramesKeepRunningWhileARequestIsInFlight) {
  server.Route("/late", TestRoute::Answer("here").Delay(200));
  std::optional<WebResponse> got;
  client.Get(server.Url("/late"), [&](const WebResponse& r) { got = r; });
  int polls = PollUntil(client, [&] { return got.has_value(); });
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->Succeeded()) << got->errorText;
  EXPECT_EQ(got->body, "here");
  // At most about 100 polls fit into the 200 ms delay, so 20 is again a loose bound.
  EXPECT_GT(polls, 20);
}

TEST_F(WebClientTest, BodiesAboveTheLimitAreRefused) {
  // Exactly the default limit of 1 << 20 bytes: this size must pass, and one byte more must not.
  const std::string mib(1u << 20, 'x');
  server.Route("/exact", TestRoute::Answer(mib));
  server.Route("/big", TestRoute::Answer(mib + "y"));
  // Chunked answers announce no total length, so here the limit has to be enforced while the body
  // arrives.
  server.Route("/big-chunked", TestRoute::Answer(mib + mib).Chunked());
  server.Route("/small-chunked", TestRoute::Answer(std::string(200'000, 'z')).Chunked());

  EXPECT_EQ(Fetch(server.Url("/exact")).body.size(), mib.size());
  EXPECT_EQ(Fetch(server.Url("/small-chunked")).body.size(), 200'000u);
  for (const char* path : {"/big", "/big-chunked"}) {
    WebResponse r = Fetch(server.Url(path));
    EXPECT_EQ(r.error, WebError::TooLarge) << path << ": " << r.errorText;
    EXPECT_NE(r.errorText.find("1048576"), std::string::npos) << r.errorText;
    EXPECT_EQ(r.body, "");
  }
  // The same route passed above under the default limit, so the options given with the request
  // must win.
  EXPECT_EQ(Fetch(server.Url("/small-chunked"), {.maxBodyBytes = 1000}).error, WebError::TooLarge);
}

TEST_F(WebClientTest, OnlyHttpAndHttpsAreFetched) {
  // The address with a NUL is given its length, 17 characters plus 2, because the literal alone
  // would end at the NUL.
  const std::string refused[] = {
      "file:///etc/passwd",
      "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x",
      "gopher://127.0.0.1/",
      "javascript:alert(1)",
      "127.0.0.1:" + std::to_string(server.Port()) + "/x",
      "http://",
      "http://127.0.0.1/a b",
      std::string("http://127.0.0.1/\0x", 19),
      "",
  };
  for (const std::string& url : refused) {
    bool called = false;
    WebResponse got;
    client.Get(url, [&](const WebResponse& r) {
      called = true;
      got = r;
    });
    EXPECT_FALSE(called) << "callbacks only run inside Poll()";
    // One poll is enough, as a refused request is already waiting in the finished list.
    client.Poll();
    ASSERT_TRUE(called) << url;
    EXPECT_EQ(got.error, WebError::BadUrl) << url;
    EXPECT_NE(got.errorText.find("refused"), std::string::npos) << got.errorText;
  }
  EXPECT_EQ(WebClient::CheckUrl("HTTPS://example.com/x?y=1"), WebError::None);
}

TEST_F(WebClientTest, FollowsAFewRedirectsOnly) {
  server.Route("/target", TestRoute::Answer("arrived"));
  server.Route("/hop1", TestRoute::Redirect("/target"));
  server.Route("/to-file", TestRoute::Redirect("file:///etc/passwd"));
  // chain0 to chain5 takes five redirects: too many for the default of 3, and just enough when 5
  // are allowed.
  for (int i = 0; i < 5; ++i) {
    server.Route("/chain" + std::to_string(i), TestRoute::Redirect("/chain" + std::to_string(i + 1)));
  }
  server.Route("/chain5", TestRoute::Answer("too far"));

  EXPECT_EQ(Fetch(server.Url("/hop1")).body, "arrived");
  EXPECT_EQ(Fetch(server.Url("/chain0")).error, WebError::TooManyRedirects);
  EXPECT_EQ(Fetch(server.Url("/chain0"), {.maxRedirects = 5}).body, "too far");
  // The first address is fine and only the redirect target is not, so this tests the protocol
  // limit on redirects and not CheckUrl.
  WebResponse toFile = Fetch(server.Url("/to-file"));
  EXPECT_FALSE(toFile.Succeeded());
  EXPECT_EQ(toFile.body, "");
}

TEST_F(WebClientTest, OfflineRequestsFailAtOnceWithoutTheNetwork) {
  server.Route("/x", TestRoute::Answer("x"));
  client.SetReachable(false);
  EXPECT_FALSE(client.IsReachable());
  WebResponse r = Fetch(server.Url("/x"));
  EXPECT_EQ(r.error, WebError::Offline);
  EXPECT_NE(r.errorText.find("not reachable"), std::string::npos) << r.errorText;
  // The server counts no request, which shows that the failure came from the switch and not from
  // the network.
  EXPECT_EQ(server.Hits("/x"), 0);
  client.SetReachable(true);
  EXPECT_TRUE(Fetch(server.Url("/x")).Succeeded());
}

TEST_F(WebClientTest, RefusedConnectionIsAConnectError) {
  int deadPort;
  {
    // Lives only long enough to lend its port number, so nothing should be listening there when
    // the fetch runs.
    TestHttpServer gone;
    deadPort = gone.Port();
  }
  WebResponse r = Fetch("http://127.0.0.1:" + std::to_string(deadPort) + "/x");
  EXPECT_EQ(r.error, WebError::Connect) << r.errorText;
}

TEST_F(WebClientTest, CancelledRequestsNeverCallBack) {
  server.Route("/slow", TestRoute::Answer("late").Delay(300));
  server.Route("/fast", TestRoute::Answer("now"));
  int slowCalls = 0;
  WebRequestId slow = client.Get(server.Url("/slow"), [&](const WebResponse&) { ++slowCalls; });
  WebRequestId refused = client.Get("file:///x", [&](const WebResponse&) { ++slowCalls; });
  EXPECT_TRUE(client.IsPending(slow));
  // The refusal is already queued at this point, but its callback can still be withdrawn before
  // Poll runs it.
  EXPECT_TRUE(client.Cancel(refused));
  client.Poll();

  // A callback that cancels another request, as an owner going away would.
  bool fastDone = false;
  client.Get(server.Url("/fast"), [&](const WebResponse&) {
    fastDone = true;
    EXPECT_TRUE(client.Cancel(slow));
  });
  PollUntil(client, [&] { return fastDone; });
  ASSERT_TRUE(fastDone);
  // The callback is gone from the map since the first Cancel, so a second one reports false.
  EXPECT_FALSE(client.Cancel(slow));
  EXPECT_EQ(client.PendingCount(), 0u);
  // The condition never holds, so this polls for the full 400 ms, past the 300 ms after which the
  // slow answer would have come.
  PollUntil(
      client, [] { return false; }, 400);
  EXPECT_EQ(slowCalls, 0);
}

TEST_F(WebClientTest, ManyRequestsRunSideBySide) {
  // With 6 connections to one host, 42 answers of 100 ms each take about 7 rounds, or 0.7 s, well
  // inside the 10 s bound.
  for (int i = 0; i < 42; ++i)
    server.Route("/Ravelock/T" + std::to_string(i), TestRoute::Answer(std::to_string(i)).Delay(100));
  int answered = 0;
  for (int i = 0; i < 42; ++i) {
    // i is captured by value, because the loop has moved on by the time the callback runs.
    client.Get(server.Url("/Ravelock/T" + std::to_string(i)), [&, i](const WebResponse& r) {
      EXPECT_EQ(r.body, std::to_string(i));
      ++answered;
    });
  }
  PollUntil(client, [&] { return answered == 42; });
  EXPECT_EQ(answered, 42);
}

TEST_F(WebClientTest, DestroyingTheClientDropsOpenRequests) {
  server.Route("/slow", TestRoute::Answer("late").Delay(2000));
  bool called = false;
  {
    WebClient shortLived;
    shortLived.Get(server.Url("/slow"), [&](const WebResponse&) { called = true; });
    // A few polls get the transfer under way, so the client is destroyed with a request still
    // open.
    for (int i = 0; i < 5; ++i) shortLived.Poll();
  }
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
