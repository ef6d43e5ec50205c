/*
 * Checks path rules, lookup and the search for the content folder. The path rules are tested on
 * strings alone, while the other tests build small folder trees in a scratch folder. The search
 * test adds folders step by step and passes in a fixed environment and program folder, so the
 * machine's own settings do not affect it.
 */
#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/scratch_folder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Creates the parent folders first, because opening a stream does not. The temporary stream closes
// within the statement, so the text can be read straight afterwards.
void Write(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

TEST(ResourcesTest, PathsCannotLeaveTheContentFolder) {
  struct Case {
    std::string path;
    bool ok;
  };
  // "remote/.." is refused although it would end at the content folder itself: the rule looks at
  // components, not at where the path leads. A backslash separates components too, and the
  // explicit length of 3 keeps the NUL inside "a\0b".
  const Case cases[] = {
      {"PlenaraSettings", true},
      {"remote/Economy.json", true},
      {"a..b.json", true},
      {"./a.json", true},
      {"", false},
      {"/etc/passwd", false},
      {"..", false},
      {"../secret", false},
      {"remote/../../secret", false},
      {"remote/..", false},
      {"remote\\..\\..\\x", false},
      {std::string("a\0b", 3), false},
      {"line\nbreak", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Resources::CheckPath(c.path).Ok(), c.ok) << c.path;
}

// secret.json lies beside the content folder and really exists, so "../secret.json" can only fail
// because the path is refused, not because the file is missing.
class ResourcesFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write(scratch / "content/PlenaraSettings.json", R"({"initializeOnLaunch": true})");
    // Broken on purpose: the array is still open when the brace comes on the third line, which is
    // the line the error must name.
    Write(scratch / "content/remote/Economy.json", "{\n \"a\": [1,\n}");
    Write(scratch / "content/cp/clip.txt", "clip");
    Write(scratch / "secret.json", "{}");
  }
  ScratchFolder scratch;
};

TEST_F(ResourcesFolderTest, FindsFilesWithOrWithoutTheirExtension) {
  auto res = Resources::At(scratch / "content");
  ASSERT_TRUE(res.Ok()) << res.ErrorMessage();
  EXPECT_EQ(res->Locate("PlenaraSettings").Value(), res->Root() / "PlenaraSettings.json");
  EXPECT_EQ(res->Locate("cp/clip.txt").Value(), res->Root() / "cp/clip.txt");
  EXPECT_EQ(res->ReadText("cp/clip.txt").Value(), "clip");
  EXPECT_TRUE(res->LoadJson("PlenaraSettings").Value()["initializeOnLaunch"].get<bool>());
  EXPECT_FALSE(res->Exists("VideoList"));
  EXPECT_FALSE(res->Exists("../secret.json"));
  // The order is by byte value, so the capital P comes before the lowercase c.
  EXPECT_EQ(res->List(), (std::vector<std::string>{"PlenaraSettings.json", "cp/clip.txt", "remote/Economy.json"}));
  EXPECT_EQ(res->List(".json"), (std::vector<std::string>{"PlenaraSettings.json", "remote/Economy.json"}));
}

TEST_F(ResourcesFolderTest, MalformedJsonNamesTheFileAndTheProblem) {
  auto res = Resources::At(scratch / "content");
  auto json = res->LoadJson("remote/Economy");
  ASSERT_FALSE(json.Ok());
  EXPECT_NE(json.ErrorMessage().find("remote/Economy.json"), std::string::npos) << json.ErrorMessage();
  EXPECT_NE(json.ErrorMessage().find("line 3"), std::string::npos) << json.ErrorMessage();
}

TEST_F(ResourcesFolderTest, ContentFolderIsFoundInOrder) {
  const fs::path content = scratch / "content";
  const fs::path bin = scratch / "bin";
  fs::create_directories(bin);
  auto noEnv = FixedEnvironment({});

  // The explicit folder wins before the environment is looked at, so the bad value there does no
  // harm.
  EXPECT_EQ(Resources::Find(content, FixedEnvironment({{"RAVELOCK_CONTENT", "/nowhere"}}), bin)->Root(), content);
  EXPECT_EQ(Resources::Find({}, FixedEnvironment({{"RAVELOCK_CONTENT", content.string()}}), bin)->Root(), content);
  // Only the last candidate exists yet. Each step below adds one that ranks higher, which must
  // then take over. The comparison also needs a normalized root, since the candidate is spelled
  // with "..".
  EXPECT_EQ(Resources::Find({}, noEnv, bin)->Root(), content) << "<exe>/../content";
  Write(scratch / "share/ravelock/content/x", "");
  EXPECT_EQ(Resources::Find({}, noEnv, bin)->Root(), scratch / "share/ravelock/content");
  fs::create_directories(bin / "content");
  EXPECT_EQ(Resources::Find({}, noEnv, bin)->Root(), bin / "content");

  // A setting that names nothing is an error, not a reason to use another folder.
  auto badEnv = Resources::Find({}, FixedEnvironment({{"RAVELOCK_CONTENT", "/nowhere"}}), bin);
  ASSERT_FALSE(badEnv.Ok());
  EXPECT_NE(badEnv.ErrorMessage().find("RAVELOCK_CONTENT"), std::string::npos);
  EXPECT_FALSE(Resources::Find(scratch / "missing", noEnv, bin).Ok());
  // No candidate exists near this folder, so the error has to tell the user which variable to set.
  auto none = Resources::Find({}, noEnv, scratch / "empty/bin");
  ASSERT_FALSE(none.Ok());
  EXPECT_NE(none.ErrorMessage().find("RAVELOCK_CONTENT"), std::string::npos) << none.ErrorMessage();
}

}  // namespace
}  // namespace engine
