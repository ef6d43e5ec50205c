// The save inspector as a user runs it: a tree or JSON for good files, exit 2 and one line for bad.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "nrbf/test_support.h"
#include "tests/save_record_cases.h"
#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;

// Runs the inspector as a child process and judges it by its exit status and printed text alone.
// Its input is either record bytes written to a temporary folder of the test's own or golden files
// read in place from the source tree. The tests hold three statuses apart: 0 for a readable file
// or help, 2 for a bad file and 1 for wrong arguments.
const std::string kProgram = test_support::ProgramPath("app/ravelock_save/ravelock-save");
const fs::path kGolden = fs::path(RAVELOCK_SOURCE_DIR) / "tests" / "nrbf_golden";

class RavelockSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in this very buffer, so the string must be writable,
    // and it holds the real folder name only after the call.
    std::string pattern = (fs::temp_directory_path() / "ravelock-inspect-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The temporary stream is closed at the end of its statement, so the bytes are in the file
  // before a child process opens it.
  fs::path WriteFile(const std::string& name, const std::vector<std::uint8_t>& b) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return p;
  }
  fs::path dir_;
};

TEST_F(RavelockSaveTest, PrintsEveryGameRecordAsATreeAndAsJson) {
  for (const RecordCase& c : SaveRecordCases()) {
    fs::path file = WriteFile(c.name + ".dat", c.bytes);
    test_support::ProgramResult tree = test_support::RunProgram(kProgram, {file.string()});
    ASSERT_EQ(tree.exitCode, 0) << c.name << ": " << tree.output;
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(tree.output.rfind("root: ", 0), 0u) << c.name << ": " << tree.output.substr(0, 200);
    test_support::ProgramResult json = test_support::RunProgram(kProgram, {file.string(), "--json"});
    ASSERT_EQ(json.exitCode, 0) << c.name;
    // With exceptions off, bad JSON gives a discarded value, and the failure message can show what
    // was printed.
    nlohmann::json j = nlohmann::json::parse(json.output, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << c.name << ": " << json.output.substr(0, 200);
    EXPECT_EQ(j["rootId"], 1) << c.name;
  }
  test_support::ProgramResult board = test_support::RunProgram(kProgram, {(kGolden / "main_board.bin").string()});
  EXPECT_NE(board.output.find("root: MainSaveLoad #1 (Ravelock, Version=1.0.0.0"), std::string::npos) << board.output;
  EXPECT_NE(board.output.find("  firstMergeByLevel: Int32 3\n"), std::string::npos) << board.output;
  test_support::ProgramResult remote =
      test_support::RunProgram(kProgram, {(kGolden / "remote_json.bin").string(), "--json"});
  nlohmann::json r = nlohmann::json::parse(remote.output);
  EXPECT_EQ(r["root"]["members"]["remoteObjects"]["members"]["_items"]["elements"][1]["members"]["_key"],
            "Upgrade_Add");
}

TEST_F(RavelockSaveTest, RefusesBadFilesWithOneLineAndStatus2) {
  std::vector<std::uint8_t> board = SaveRecordCases()[0].bytes;
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* reason;
  };
  // Building this table already writes the files. The cut keeps the first 40 bytes of a good
  // record, and the text row adds --json to show that the refusal is one plain line in that mode
  // too.
  std::vector<Row> rows = {
      {"missing", {(dir_ / "none.dat").string()}, "cannot open"},
      {"truncated",
       {WriteFile("cut.dat", std::vector<std::uint8_t>(board.begin(), board.begin() + 40)).string()},
       "damaged save file: offset"},
      {"not a save file",
       {WriteFile("text.dat", {'h', 'e', 'l', 'l', 'o'}).string(), "--json"},
       "serialization header"},
  };
  // A well-formed graph that the game would refuse: a MainSaveLoad without its list.
  using nrbf::testing::Bytes;
  // The stream is complete from header to end, so it passes the parser and is refused only by the
  // later check against what the game loads.
  Bytes odd = Bytes().Header().Library().Class(1, "MainSaveLoad", {nrbf::testing::Prim("SAVEVERSION", 8)}).I32(1).End();
  rows.push_back(
      {"not loadable by the game", {WriteFile("odd.dat", odd.b).string()}, "the game cannot load this MainSaveLoad"});
  for (const Row& r : rows) {
    test_support::ProgramResult p = test_support::RunProgram(kProgram, r.args);
    EXPECT_EQ(p.exitCode, 2) << r.name << ": " << p.output;
    EXPECT_EQ(std::count(p.output.begin(), p.output.end(), '\n'), 1) << r.name << ": " << p.output;
    EXPECT_NE(p.output.find(r.reason), std::string::npos) << r.name << ": " << p.output;
  }
}

TEST_F(RavelockSaveTest, BadUsageIsNotABadFile) {
  EXPECT_EQ(test_support::RunProgram(kProgram, {}).exitCode, 1);
  EXPECT_EQ(test_support::RunProgram(kProgram, {"--no-such-flag", "x"}).exitCode, 1);
  EXPECT_EQ(test_support::RunProgram(kProgram, {"--help"}).exitCode, 0);
}

}  // namespace
