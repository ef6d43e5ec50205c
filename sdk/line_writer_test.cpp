/*
 * Checks the log writer through the files it leaves in a scratch folder. The cases cover a torn
 * last line, several threads writing past the size limit, and an empty data folder. The file tests
 * read back only after the writer's scope has closed, because its destructor joins the worker and
 * so completes the file.
 */
#include "sdk/line_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/platform/scratch_folder.h"

namespace sdk {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(LineWriter, ATornLastLineIsClosedAtTheNextStart) {
  engine::ScratchFolder folder;
  std::filesystem::create_directories(folder / "sdk");
  // The temporary stream closes at the end of this statement, so the torn text is on disk before
  // the writer looks at it.
  std::ofstream(folder / "sdk/mediation.jsonl") << "{\"event\":\"load\"}\n{\"event\":\"sho";
  {
    LineWriter writer(folder.Path(), "mediation");
    writer.Write({{"event", "show"}});
  }
  EXPECT_EQ(Lines(folder / "sdk/mediation.jsonl"),
            (std::vector<std::string>{"{\"event\":\"load\"}", "{\"event\":\"sho", "{\"event\":\"show\"}"}));
}

TEST(LineWriter, LinesFromManyThreadsStayWholeAndRollOverAtTheLimit) {
  engine::ScratchFolder folder;
  const std::uint64_t limit = 4096;
  {
    LineWriter writer(folder.Path(), "header_bidding", limit);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&writer, t] {
        // The 400 lines are 48 or 49 bytes each, about 19,500 in all, so a 4096-byte limit rolls
        // over several times. Early lines are lost with the replaced files, which is why the test
        // checks whole lines and not their number.
        for (int i = 0; i < 100; ++i) writer.Write({{"thread", t}, {"i", i}, {"pad", std::string(20, 'x')}});
      });
    }
    for (auto& t : threads) t.join();
    writer.Flush();
  }
  const auto current = Lines(folder / "sdk/header_bidding.jsonl");
  const auto rolled = Lines(folder / "sdk/header_bidding.jsonl.1");
  EXPECT_FALSE(rolled.empty());
  EXPECT_LE(std::filesystem::file_size(folder / "sdk/header_bidding.jsonl"), limit);
  EXPECT_LE(std::filesystem::file_size(folder / "sdk/header_bidding.jsonl.1"), limit);
  for (const auto* lines : {&current, &rolled}) {
    for (const std::string& line : *lines) {
      // With exceptions off, a broken line gives a discarded value that the next check can report.
      auto json = nlohmann::json::parse(line, nullptr, false);
      ASSERT_FALSE(json.is_discarded()) << line;
      EXPECT_EQ(json["pad"], std::string(20, 'x'));
    }
  }
}

TEST(LineWriter, WithoutADataFolderNothingIsWritten) {
  LineWriter writer({}, "in_scene");
  writer.Write({{"event", "x"}});
  writer.Flush();
  EXPECT_TRUE(writer.File().empty());
}

}  // namespace
}  // namespace sdk
