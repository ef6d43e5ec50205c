// Interop with the platform's own binary formatter (Mono's): a C# program, compiled here, builds
// every save-record case of save_record_cases.h. Checked both ways: our bytes equal its bytes, it
// reads our files back with the same values, and we read its files. Without mcs and mono the
// tests skip, except under CI=true, where they fail.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "ads/orvik_ads_handler.h"
#include "engine/platform/test_http_server.h"
#include "engine/scene.h"
#include "remote/remote_config.h"
#include "services/ads_manager.h"
#include "tests/persistence_game_run.h"
#include "tests/save_record_cases.h"
#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;

// Returns the first PATH entry that holds an executable of this name. An unset PATH falls back to
// /usr/bin:/bin. Empty entries, as in "a::b", are passed over, so the current directory is not
// searched through them.
std::optional<fs::path> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path p = fs::path(dir) / name;
    if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p;
  }
  return std::nullopt;
}

// A file that cannot be opened gives an empty vector, not an exception, so a missing file shows up
// as a failed comparison or decode in the caller.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& b) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// mkdtemp replaces the six X in place, so it needs the string's own writable buffer, and pattern
// then holds the real name. An empty path means failure.
fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "ravelock-nrbf-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// Compares up to the shorter length. When one side is a prefix of the other, the offset is that
// shorter length: 3 bytes against their first 2 gives offset 2, and the two sizes explain the
// difference.
std::string FirstDifference(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& theirs) {
  std::size_t n = std::min(ours.size(), theirs.size()), i = 0;
  while (i < n && ours[i] == theirs[i]) ++i;
  return "ours " + std::to_string(ours.size()) + " bytes, the formatter's " + std::to_string(theirs.size()) +
         ", first difference at offset " + std::to_string(i);
}

// The C# program is compiled once for the whole suite, while each test gets an empty folder of its
// own. What went wrong in the suite's setup is kept as text, and SetUp turns it into a skip or a
// failure for each test.
class NrbfInteropTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::optional<fs::path> mcs = FindOnPath("mcs"), mono = FindOnPath("mono");
    if (!mcs || !mono) {
      missing_ = "mcs and mono are needed (Debian packages mono-mcs and mono-runtime; scripts/install-deps.sh --test)";
      return;
    }
    mono_ = *mono;
    buildDir_ = MakeTempDir();
    std::vector<std::string> args = {"-nologo", "-out:" + (buildDir_ / "Ravelock.exe").string()};
    std::vector<std::string> sources;
    for (const auto& e : fs::directory_iterator(fs::path(RAVELOCK_SOURCE_DIR) / "tests" / "nrbf_interop"))
      if (e.path().extension() == ".cs") sources.push_back(e.path().string());
    // Directory iteration has no fixed order; sorting gives the compiler the same command line on
    // every machine.
    std::sort(sources.begin(), sources.end());
    args.insert(args.end(), sources.begin(), sources.end());
    test_support::ProgramResult r = test_support::RunProgram(mcs->string(), args);
    if (r.exitCode != 0) compileError_ = "mcs failed:\n" + r.output;
  }
  static void TearDownTestSuite() {
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    if (!buildDir_.empty()) fs::remove_all(buildDir_, ec);
  }

  // A skip or fatal failure here makes googletest leave out the test body, so the bodies can rely
  // on a compiled program and an existing dir_.
  void SetUp() override {
    if (!missing_.empty()) {
      const char* ci = std::getenv("CI");
      if (ci && std::string(ci) == "true") FAIL() << missing_ << "; CI=true, so this is a failure";
      GTEST_SKIP() << missing_;
    }
    ASSERT_TRUE(compileError_.empty()) << compileError_;
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    // dir_ is still empty when SetUp left early, and then there is nothing to remove.
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  /// Runs the C# program in mode write or check over dir_; returns its exit code.
  int Formatter(const std::string& mode, std::string* output) {
    test_support::ProgramResult r =
        test_support::RunProgram(mono_.string(), {(buildDir_ / "Ravelock.exe").string(), mode, dir_.string()});
    *output = r.output;
    return r.exitCode;
  }

  // Static because googletest builds a new fixture object for each test; dir_ is per object and so
  // belongs to one test.
  static inline std::string missing_, compileError_;
  static inline fs::path mono_, buildDir_;
  fs::path dir_;
};

TEST_F(NrbfInteropTest, OurBytesAreTheFormattersBytes) {
  std::string out;
  ASSERT_EQ(Formatter("write", &out), 0) << out;
  std::vector<RecordCase> cases = SaveRecordCases();
  // The loop below walks our cases and would not notice one that exists only on the C# side;
  // counting the files in the fresh folder does.
  EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())),
            cases.size())
      << "both sides must build the same cases";
  for (const RecordCase& c : cases) {
    fs::path file = dir_ / (c.name + ".bin");
    ASSERT_TRUE(fs::exists(file)) << c.name << " was not written by the formatter";
    std::vector<std::uint8_t> theirs = ReadBytes(file);
    EXPECT_TRUE(c.bytes == theirs) << c.name << ": " << FirstDifference(c.bytes, theirs);
  }
}

TEST_F(NrbfInteropTest, TheFormatterReadsOurFilesWithTheSameValues) {
  std::vector<RecordCase> cases = SaveRecordCases();
  // The files must all be in place before the formatter starts, since one run checks the whole
  // folder.
  for (const RecordCase& c : cases) WriteBytes(dir_ / (c.name + ".bin"), c.bytes);
  std::string out;
  EXPECT_EQ(Formatter("check", &out), 0) << out;
  // Besides the exit code, each case must be reported by name, so one that was passed over fails
  // too. The newline in the pattern keeps "OK a" from matching "OK ab".
  for (const RecordCase& c : cases)
    EXPECT_NE(out.find("OK " + c.name + "\n"), std::string::npos) << c.name << "\n" << out;
}

TEST_F(NrbfInteropTest, WeReadTheFormattersFiles) {
  std::string out;
  ASSERT_EQ(Formatter("write", &out), 0) << out;
  for (const RecordCase& c : SaveRecordCases()) {
    std::vector<std::uint8_t> theirs = ReadBytes(dir_ / (c.name + ".bin"));
    // Their bytes go through our code and come back as bytes, so the result can be compared with
    // our own encoding of the same case without comparing fields one by one.
    nrbf::Result<std::vector<std::uint8_t>> again = c.reencode(theirs);
    ASSERT_TRUE(again.Ok()) << c.name << ": " << again.GetError().Text();
    EXPECT_TRUE(again.Value() == c.bytes) << c.name << ": read a different record";
  }
}

TEST_F(NrbfInteropTest, TheFormatterReadsTheFilesOfTwoGameStarts) {
  // Two starts on one folder, the first with a few seconds of play so values and the board are saved.
  const std::string app = test_support::ProgramPath("app/ravelock/ravelock");
  // Both starts share dir_, so the second one begins from the files the first left behind.
  for (const char* seconds : {"20", "2"}) {
    test_support::ProgramResult r = test_support::RunProgram(
        app, {"--headless", "--autoplay", "--seconds", seconds, "--data-dir", dir_.string(), "--log-level", "error"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  std::vector<std::string> args = {(buildDir_ / "Ravelock.exe").string(), "read"};
  std::vector<std::string> expected = {"READ OrvikCore.dat SaveLoadSystem", "READ MainSaveLoad.dat MainSaveLoad"};
  args.push_back((dir_ / "OrvikCore.dat").string());
  args.push_back((dir_ / "MainSaveLoad.dat").string());
  // Must come before the iteration below, which would throw if the Cref folder did not exist.
  ASSERT_TRUE(fs::exists(dir_ / "Cref" / "money2.sav"));
  for (const auto& e : fs::directory_iterator(dir_ / "Cref")) args.push_back(e.path().string());
  test_support::ProgramResult r = test_support::RunProgram(mono_.string(), args);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const std::string& line : expected) EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("READ money2.sav Orvik.Cref.CrefFLOATSaveReference"), std::string::npos) << r.output;
}

// The merge offer's counter, saved at once by the joins that raise it, in the board save the
// formatter reads and writes again byte for byte.
TEST_F(NrbfInteropTest, TheFormatterReadsTheBoardSaveTheMergeCounterWroteByteForByte) {
  {
    // The inner scope destroys the game before the formatter opens its save.
    persistence_test::GameRun run(dir_);
    ASSERT_TRUE(run.Ok());
    run.Seconds(0.5f);
    run.Drag().gearsJoined.Emit(2);
    run.Drag().gearsJoined.Emit(3);
    Quorvel::AdsManager::ResetForTests();
  }
  test_support::ProgramResult r = test_support::RunProgram(
      mono_.string(), {(buildDir_ / "Ravelock.exe").string(), "read", (dir_ / "MainSaveLoad.dat").string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The counter counts the signals, not their arguments: Emit(2) and Emit(3) give 2, not 5.
  EXPECT_NE(r.output.find("MERGES 2 BYTES SAME\n"), std::string::npos) << r.output;
}

TEST_F(NrbfInteropTest, TheFormatterReadsTheUnlockerFileAfterAFirstStartAPurchaseAndAPadding) {
  const std::string app = test_support::ProgramPath("app/ravelock/ravelock");
  const fs::path file = dir_ / "UnlockerSaveLoad.dat";
  auto run = [&](const char* seconds) {
    test_support::ProgramResult r =
        test_support::RunProgram(app, {"--headless", "--scene", "game", "--autoplay", "--seconds", seconds, "--seed",
                                       "3", "--data-dir", dir_.string(), "--log-level", "error"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  };
  // One flag per area, where true means still closed and false means opened. An unreadable file or
  // an absent list gives an empty vector, which the size checks in the test catch.
  auto areas = [&]() -> std::vector<bool> {
    auto record = nrbf::Decode<UnlockerSaveLoadRecord>(ReadBytes(file));
    if (!record || !record.Value().placementPointUnlockers) return {};
    return record.Value().placementPointUnlockers->Items();
  };
  // What the formatter reads: the entries in its own words ("True False ...").
  auto formatterReads = [&]() {
    test_support::ProgramResult r =
        test_support::RunProgram(mono_.string(), {(buildDir_ / "Ravelock.exe").string(), "read", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("READ UnlockerSaveLoad.dat UnlockerSaveLoad"), std::string::npos) << r.output;
    std::string words;
    // Flags {false, true, true} become "False True True". With the "AREAS " before and the newline
    // after, an extra or missing entry on either side breaks the match.
    for (bool b : areas()) words += std::string(words.empty() ? "" : " ") + (b ? "True" : "False");
    EXPECT_NE(r.output.find("AREAS " + words + "\n"), std::string::npos) << r.output;
  };

  run("1");
  const std::vector<bool> first = areas();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(std::count(first.begin(), first.end(), false), 0) << "a first start opens nothing";
  formatterReads();

  run("400");
  const std::vector<bool> bought = areas();
  ASSERT_EQ(bought.size(), first.size());
  EXPECT_FALSE(bought.front()) << "the bot bought the first area";
  formatterReads();

  // A save from before the last areas were added: the next start pads it.
  UnlockerSaveLoadRecord older = nrbf::Decode<UnlockerSaveLoadRecord>(ReadBytes(file)).Value();
  // Cuts the list to its first two flags and leaves the record's other fields as they were, so the
  // next start meets a valid but short list.
  older.placementPointUnlockers = nrbf::List<bool>{bought[0], bought[1]};
  WriteBytes(file, nrbf::Encode(older));
  run("1");
  const std::vector<bool> padded = areas();
  ASSERT_EQ(padded.size(), first.size());
  // Padding has to keep what was bought: the first flag is still false after the list has grown
  // back.
  EXPECT_EQ(padded[0], bought[0]);
  formatterReads();
}

// Three bytes make 24 bits, written as four 6-bit digits from the top: "Man" gives "TWFu". The
// casts to unsigned char matter because the texts hold UTF-8 bytes above 127, which a signed char
// would extend with ones over the neighbouring bits.
std::string Base64(const std::string& text) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < text.size(); i += 3) {
    const unsigned n = (unsigned char)text[i] << 16 | (unsigned char)text[i + 1] << 8 | (unsigned char)text[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += kDigits[(n >> s) & 63];
  }
  // One or two bytes are left; the missing ones count as zero bits and their digits become "=".
  // "Ma" gives "TWE=" and "M" gives "TQ==".
  if (i < text.size()) {
    const unsigned n = (unsigned char)text[i] << 16 | (i + 1 < text.size() ? (unsigned char)text[i + 1] << 8 : 0);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < text.size() ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

TEST_F(NrbfInteropTest, TheFormatterReadsTheRemoteCacheOfARealDownloadAndWritesItAgainByteForByte) {
  engine::TestHttpServer server;
  ASSERT_TRUE(server.Ok()) << server.Error();
  // Each answer contains its own key, so texts stored under the wrong key would show, and
  // characters of two and three UTF-8 bytes, so lengths counted in characters instead of bytes
  // would too.
  for (const auto& [key, path] : Pellion::RemoteConfig::dataPaths)
    server.Route("/RemoteConfigs/" + path,
                 engine::TestRoute::Answer("{\"name\": \"Zahnrad \u2699 " + key + " \u00e9\u4e2d\"}"));
  {
    engine::Scene scene;
    Pellion::RemoteConfigSettings settings;
    settings.address = server.Url("/RemoteConfigs/");
    settings.dataFolder = dir_;
    Pellion::RemoteConfig* config = Pellion::RemoteConfig::Create(scene, settings);
    ASSERT_NE(config, nullptr);
    // The downloads advance while the scene is stepped. The deadline turns a stuck request into a
    // failure at the next check instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (config->RequestsInFlight() > 0 && std::chrono::steady_clock::now() < deadline) scene.Step(1);
    ASSERT_EQ(config->RequestsInFlight(), 0u);
    // The cache must have reached the disk before the formatter is given the file.
    ASSERT_FALSE(config->HasUnsavedText());
  }
  const fs::path file = dir_ / "Remote.dat";
  test_support::ProgramResult r =
      test_support::RunProgram(mono_.string(), {(buildDir_ / "Ravelock.exe").string(), "remote", file.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("SAME BYTES"), std::string::npos) << r.output;
  // The same file is read by our loader as well, and each entry must match the formatter's. Base64
  // keeps quotes, spaces and non-ASCII text intact as single words on an output line.
  const Pellion::RemoteConfigContainer ours = Pellion::RemoteConfigContainer::Load(dir_);
  ASSERT_EQ(ours.remoteObjects.size(), 42u);
  for (const auto& o : ours.remoteObjects)
    EXPECT_NE(r.output.find("ENTRY " + Base64(o.key()) + " " + Base64(o.data()) + "\n"), std::string::npos) << o.key();
}

TEST_F(NrbfInteropTest, ACacheWhoseEventTheFormatterStoredWithASubscriberIsSetAside) {
  const fs::path file = dir_ / "Remote.dat";
  test_support::ProgramResult r =
      test_support::RunProgram(mono_.string(), {(buildDir_ / "Ravelock.exe").string(), "subscribed", file.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Equal to a default container: nothing from the refused file is taken over, and its contents
  // are kept under the .bad name.
  EXPECT_EQ(Pellion::RemoteConfigContainer::Load(dir_), Pellion::RemoteConfigContainer{});
  EXPECT_TRUE(fs::exists(dir_ / "Remote.dat.bad"));
}

}  // namespace
