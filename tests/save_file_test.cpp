#include "core/save_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "board/main_save_load.h"
#include "economy/unlocker_save_load_record.h"
#include "engine/log.h"

namespace {
namespace fs = std::filesystem;

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ravelock-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ / "MainSaveLoad.dat";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::vector<std::uint8_t> Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  static void Write(const fs::path& p, const std::vector<std::uint8_t>& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  static MainSaveLoad Board(int points) {
    MainSaveLoad m;
    m.PlacementReferences.emplace();
    for (int i = 0; i < points; ++i) m.PlacementReferences->Add(PlacementReferences(true, {i, i + 1}, i));
    return m;
  }

  fs::path dir_, path_;
};

TEST_F(SaveFileTest, SavedRecordsLoadBack) {
  ASSERT_TRUE(SaveRecordFile(path_, Board(3)).Ok());
  EXPECT_EQ(Read(path_), nrbf::Encode(Board(3)));  // the file is the bare graph
  std::optional<MainSaveLoad> loaded = LoadRecordFile<MainSaveLoad>(path_);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, Board(3));
  // Saving again replaces the file whole.
  ASSERT_TRUE(SaveRecordFile(path_, Board(1)).Ok());
  EXPECT_EQ(LoadRecordFile<MainSaveLoad>(path_), Board(1));
}

TEST_F(SaveFileTest, AMissingFileIsAbsentWithoutALogLine) {
  engine::LogCapture log;
  EXPECT_FALSE(LoadRecordFile<MainSaveLoad>(path_).has_value());
  EXPECT_TRUE(log.Text().empty());
  EXPECT_FALSE(fs::exists(dir_ / "MainSaveLoad.dat.bad"));
}

TEST_F(SaveFileTest, BytesLeftByAnOlderLongerFileAreIgnored) {
  std::vector<std::uint8_t> bytes = nrbf::Encode(Board(1));
  std::vector<std::uint8_t> older = nrbf::Encode(Board(20));
  bytes.insert(bytes.end(), older.begin() + static_cast<std::ptrdiff_t>(bytes.size()), older.end());
  Write(path_, bytes);
  EXPECT_EQ(LoadRecordFile<MainSaveLoad>(path_), Board(1));
}

TEST_F(SaveFileTest, ADamagedFileIsMovedAsideLoggedOnceAndTreatedAsAbsent) {
  std::vector<std::uint8_t> good = nrbf::Encode(Board(4));
  struct Row {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<Row> rows = {
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 100), "the file ends too early"},
      {"empty", {}, "does not start with a serialization header"},
      {"garbage", std::vector<std::uint8_t>(64, 0xAB), "does not start with a serialization header"},
      {"another record class", nrbf::Encode(UnlockerSaveLoadRecord{}), "expected MainSaveLoad, found UnlockerSaveLoad"},
  };
  for (const Row& r : rows) {
    Write(path_, r.bytes);
    engine::LogCapture log;
    EXPECT_FALSE(LoadRecordFile<MainSaveLoad>(path_).has_value()) << r.name;
    EXPECT_FALSE(fs::exists(path_)) << r.name;
    EXPECT_EQ(Read(dir_ / "MainSaveLoad.dat.bad"), r.bytes) << r.name << ": the damaged bytes are kept";
    EXPECT_EQ(log.Count("\n"), 1) << r.name << ": " << log.Text();
    EXPECT_TRUE(log.Contains(path_.string())) << log.Text();
    EXPECT_TRUE(log.Contains("offset ")) << log.Text();
    EXPECT_TRUE(log.Contains(r.reason)) << r.name << ": " << log.Text();
    EXPECT_TRUE(log.Contains("MainSaveLoad.dat.bad")) << log.Text();
  }
  // Once set aside, the next start finds nothing and can save afresh.
  engine::LogCapture quiet;
  EXPECT_FALSE(LoadRecordFile<MainSaveLoad>(path_).has_value());
  EXPECT_TRUE(quiet.Text().empty());
  ASSERT_TRUE(SaveRecordFile(path_, Board(2)).Ok());
  EXPECT_EQ(LoadRecordFile<MainSaveLoad>(path_), Board(2));
}

TEST_F(SaveFileTest, AFileThatCannotBeReadIsSetAsideToo) {
  fs::create_directory(path_);  // a folder where the save should be: reading fails
  engine::LogCapture log;
  EXPECT_FALSE(LoadRecordFile<MainSaveLoad>(path_).has_value());
  EXPECT_TRUE(fs::is_directory(dir_ / "MainSaveLoad.dat.bad"));
  EXPECT_EQ(log.Count("\n"), 1) << log.Text();
}

TEST_F(SaveFileTest, SaveFailuresAreReportedAndNameThePath) {
  engine::Status s = SaveRecordFile(dir_ / "missing-folder" / "x.dat", Board(1));
  ASSERT_FALSE(s.Ok());
  EXPECT_NE(s.ErrorMessage().find("missing-folder"), std::string::npos) << s.ErrorMessage();
}

TEST_F(SaveFileTest, FileNamesFromIdsStayInsideTheFolder) {
  EXPECT_EQ(SaveFilePath(dir_, "money.sav").Value(), dir_ / "money.sav");
  for (const char* bad : {"", ".", "..", "../money.sav", "a/b.sav", "a\\b.sav", "/etc/passwd", "x\n.sav"}) {
    engine::Result<fs::path> p = SaveFilePath(dir_, bad);
    EXPECT_FALSE(p.Ok()) << bad;
  }
}

// The child dies between writing the temporary file and renaming it over the target.
void ExitBeforeRename() { ::_exit(42); }
void AbortBeforeRename() { std::abort(); }

TEST_F(SaveFileTest, DyingBetweenWriteAndRenameLeavesTheOldFileIntact) {
  for (void (*hook)() : {&ExitBeforeRename, &AbortBeforeRename}) {
    ASSERT_TRUE(SaveRecordFile(path_, Board(2)).Ok());
    std::vector<std::uint8_t> before = Read(path_);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::SetBeforeRenameHookForTests(hook);
      (void)SaveRecordFile(path_, Board(50));
      ::_exit(0);  // not reached: the hook ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (hook == &ExitBeforeRename) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << status;
    } else {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    }
    EXPECT_EQ(Read(path_), before);
    EXPECT_EQ(LoadRecordFile<MainSaveLoad>(path_), Board(2));
    EXPECT_FALSE(fs::exists(dir_ / "MainSaveLoad.dat.bad"));
  }
}

}  // namespace
