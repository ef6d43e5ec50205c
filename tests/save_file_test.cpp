#include "core/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "board/main_save_load.h"
#include "economy/unlocker_save_load_record.h"
#include "engine/log.h"
#include "engine/platform/atomic_file.h"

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

// Loads in a child that an alarm ends, so a load that blocks fails the test instead of hanging
// it. True when it returned at once with nothing, saying in one line that it is no regular file.
bool LoadsAsDamagedWithoutBlocking(const fs::path& path) {
  pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);
    engine::LogCapture log;
    const bool loaded = LoadRecordFile<MainSaveLoad>(path).has_value();
    ::_exit(!loaded && log.Count("\n") == 1 && log.Contains("not a regular file") ? 0 : 3);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SaveFileTest, AnythingButARegularFileIsDamagedAndLoadingItNeverBlocks) {
  struct Row {
    const char* name;
    void (*make)(const fs::path&);
  };
  const Row rows[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a folder with a file in it",
       [](const fs::path& p) {
         fs::create_directory(p);
         std::ofstream(p / "inside") << "x";
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    r.make(path_);
    EXPECT_TRUE(LoadsAsDamagedWithoutBlocking(path_));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path_))) << "moved aside";
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir_ / "MainSaveLoad.dat.bad")));
    ASSERT_TRUE(SaveRecordFile(path_, Board(2)).Ok()) << "the save's place is free again";
    EXPECT_EQ(LoadRecordFile<MainSaveLoad>(path_), Board(2));
  }
}

TEST_F(SaveFileTest, EarlierDamagedFilesAreKeptNumberedUpToASmallCap) {
  // A non-empty folder already in the ".bad" place moves up with the others instead of blocking.
  fs::create_directory(dir_ / "MainSaveLoad.dat.bad");
  std::ofstream(dir_ / "MainSaveLoad.dat.bad" / "inside") << "x";
  for (int i = 0; i < engine::kKeptAside + 2; ++i) {
    Write(path_, std::vector<std::uint8_t>(8, static_cast<std::uint8_t>(i)));
    EXPECT_FALSE(LoadRecordFile<MainSaveLoad>(path_).has_value());
    EXPECT_FALSE(fs::exists(path_)) << "damaged file " << i << " is moved aside";
    ASSERT_TRUE(SaveRecordFile(path_, Board(1)).Ok()) << "saves go on after damaged file " << i;
  }
  fs::remove(path_);
  // The newest is "<name>.bad", older ones follow in order; beyond the cap the oldest went. The
  // folder cannot go: it is kept in the last place and the files turn over below it.
  EXPECT_TRUE(fs::exists(dir_ / ("MainSaveLoad.dat.bad." + std::to_string(engine::kKeptAside - 1)) / "inside"));
  for (int age = 0; age < engine::kKeptAside - 1; ++age) {
    const fs::path slot = dir_ / ("MainSaveLoad.dat.bad" + (age ? "." + std::to_string(age) : std::string()));
    SCOPED_TRACE(slot.filename().string());
    EXPECT_EQ(Read(slot), std::vector<std::uint8_t>(8, static_cast<std::uint8_t>(engine::kKeptAside + 1 - age)));
  }
  EXPECT_FALSE(fs::exists(dir_ / ("MainSaveLoad.dat.bad." + std::to_string(engine::kKeptAside))));
}

TEST_F(SaveFileTest, AFolderInTheSavesPlaceThatCannotBeMovedAsideIsReportedInOneLine) {
  // Every kept place is taken by a non-empty folder, so the oldest cannot go.
  for (int age = 0; age < engine::kKeptAside; ++age) {
    const fs::path slot = dir_ / ("MainSaveLoad.dat.bad" + (age ? "." + std::to_string(age) : std::string()));
    fs::create_directory(slot);
    std::ofstream(slot / "inside") << "x";
  }
  fs::create_directory(path_);
  std::ofstream(path_ / "inside") << "x";
  engine::LogCapture log;
  EXPECT_FALSE(LoadRecordFile<MainSaveLoad>(path_).has_value()) << "the game starts without it";
  EXPECT_EQ(log.Count("\n"), 1) << log.Text();
  EXPECT_TRUE(log.Contains("cannot move " + path_.string() + " aside: every place for it")) << log.Text();
  EXPECT_TRUE(log.Contains("cannot be saved until that folder is moved away")) << log.Text();
  const engine::Status saved = SaveRecordFile(path_, Board(1));
  ASSERT_FALSE(saved.Ok());
  EXPECT_NE(saved.ErrorMessage().find(path_.string()), std::string::npos) << saved.ErrorMessage();
}

}  // namespace
