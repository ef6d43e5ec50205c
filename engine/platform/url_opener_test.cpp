/*
 * Drives UrlOpener with a launcher that records each argument vector instead of starting a
 * program. One table of addresses must reach the launcher unchanged, another must be refused with
 * a single log line, and a launcher that fails must have its failure returned and logged.
 */
#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace engine {
namespace {

class UrlOpenerTest : public ::testing::Test {
 protected:
  std::vector<std::vector<std::string>> launched;
  // The launcher writes into launched through this, so launched is declared first and outlives
  // opener.
  UrlOpener opener{[this](const std::vector<std::string>& argv) -> Status {
    launched.push_back(argv);
    return Success();
  }};
};

TEST_F(UrlOpenerTest, OpensPlainWebAddressesWithXdgOpen) {
  const std::string accepted[] = {
      "https://play.google.com/store/apps/details?id=com.studio.othergame",
      "HTTP://Example.com/a-b_c.d~e/%20?q=1,2+3#top",
      "http://localhost:8080",
      "https://user@host.example/x",
  };
  for (const std::string& url : accepted) {
    // Emptied for each address, so the size check below counts this launch alone.
    launched.clear();
    Status opened = opener.Open(url);
    EXPECT_TRUE(opened.Ok()) << url << ": " << (opened.Ok() ? "" : opened.ErrorMessage());
    ASSERT_EQ(launched.size(), 1u) << url;
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
  }
}

TEST_F(UrlOpenerTest, RefusesEverythingElseWithALogLine) {
  // The entry with an embedded NUL passes its length, 20 characters of address plus 2, because a
  // plain literal would end at the NUL. The last entry is 5020 characters long, above the limit of
  // 4096.
  const std::string refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://example.com/x",
      "mailto:a@b.c",
      "-help",
      "https://example.com/;rm -rf ~",
      "https://example.com/$(id)",
      "https://example.com/`id`",
      "https://example.com/a|b",
      "https://example.com/a&b",
      "https://example.com/a>b",
      "https://example.com/'x'",
      "https://example.com/\"x\"",
      "https://example.com/a\\b",
      "https://example.com/a b",
      "https://example.com/\n",
      "https://example.com/\t",
      std::string("https://example.com/\0x", 22),
      "https://example.com/\xc3\xa9",
      "https://",
      "http:///path",
      "http://:80/",
      "https:example.com",
      "",
      "https://example.com/" + std::string(5000, 'a'),
  };
  for (const std::string& url : refused) {
    LogCapture log;
    EXPECT_FALSE(opener.Open(url).Ok()) << url;
    EXPECT_EQ(log.Count("refused to open URL"), 1) << url << "\n" << log.Text();
    // The first newline must also be the last character. An address holding a raw newline would
    // break this if it were logged unescaped.
    EXPECT_EQ(log.Text().find('\n'), log.Text().size() - 1) << "one line, control characters escaped: " << log.Text();
  }
  EXPECT_TRUE(launched.empty());
}

TEST_F(UrlOpenerTest, LauncherFailureIsReported) {
  // A separate opener, since the fixture's launcher always succeeds.
  UrlOpener failing(
      [](const std::vector<std::string>&) -> Status { return Fail("cannot start xdg-open: No such file"); });
  LogCapture log;
  Status opened = failing.Open("https://example.com/");
  EXPECT_FALSE(opened.Ok());
  EXPECT_EQ(log.Count("error: cannot open URL"), 1) << log.Text();
}

}  // namespace
}  // namespace engine
