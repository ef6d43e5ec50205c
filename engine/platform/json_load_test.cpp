/*
 * Checks that errors from text and from files say where the trouble is. Line numbers come from the
 * parser, file names from the source name or the file reader.
 */
#include "engine/platform/json_load.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/scratch_folder.h"

namespace engine {
namespace {

TEST(JsonLoadTest, MalformedTextNamesTheSourceAndThePlace) {
  // The bad word "tru" stands on the third line, which the message must report.
  auto parsed = ParseJson("{\n  \"a\": 1,\n  \"b\": tru,\n  \"c\": 2\n}", "content/Economy.json");
  ASSERT_FALSE(parsed.Ok());
  const std::string& message = parsed.ErrorMessage();
  EXPECT_EQ(message.rfind("content/Economy.json: ", 0), 0u) << message;
  EXPECT_NE(message.find("line 3"), std::string::npos) << message;
  EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;

  // Empty text and text after a complete value are errors too.
  EXPECT_FALSE(ParseJson("", "empty").Ok());
  EXPECT_FALSE(ParseJson("{} trailing", "trailing").Ok());
  EXPECT_EQ(ParseJson("{\"a\":[1,2]}", "ok").Value()["a"][1], 2);
}

TEST(JsonLoadTest, FileErrorsNameTheFile) {
  ScratchFolder scratch;
  auto missing = LoadJsonFile(scratch / "missing.json");
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.ErrorMessage().find("missing.json"), std::string::npos);

  // The file is valid JSON of 102 bytes, so only the limit of 50 can make it fail.
  std::ofstream(scratch / "big.json") << "[" << std::string(100, ' ') << "]";
  auto big = LoadJsonFile(scratch / "big.json", 50);
  ASSERT_FALSE(big.Ok());
  EXPECT_NE(big.ErrorMessage().find("big.json"), std::string::npos);
}

}  // namespace
}  // namespace engine
