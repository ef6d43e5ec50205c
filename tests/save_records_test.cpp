// The game's save records: round trips of every case, golden bytes written by the platform's
// formatter (tests/nrbf_golden/, from tests/nrbf_interop/Interop.cs), and damaged copies of real
// records, which must fail to decode rather than yield a record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "nrbf/graph_text.h"
#include "tests/save_record_cases.h"

namespace {
namespace fs = std::filesystem;

const fs::path kGoldenDir = fs::path(RAVELOCK_SOURCE_DIR) / "tests" / "nrbf_golden";

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

TEST(SaveRecordsTest, EveryCaseRoundTrips) {
  for (const RecordCase& c : SaveRecordCases()) {
    nrbf::Result<std::vector<std::uint8_t>> again = c.reencode(c.bytes);
    ASSERT_TRUE(again.Ok()) << c.name << ": " << again.GetError().Text();
    EXPECT_TRUE(again.Value() == c.bytes) << c.name;
  }
}

// Files as the formatter writes them take the quick path, and it agrees with the general one.
TEST(SaveRecordsTest, TheQuickPathReadsEveryCaseLikeTheGeneralReader) {
  for (const RecordCase& c : SaveRecordCases()) {
    bool quick = false;
    EXPECT_TRUE(c.pathsAgree(c.bytes, &quick)) << c.name;
    EXPECT_TRUE(quick) << c.name;
  }
}

TEST(SaveRecordsTest, BytesMatchTheFormattersGoldenFiles) {
  int checked = 0;
  for (const RecordCase& c : SaveRecordCases()) {
    fs::path golden = kGoldenDir / (c.name + ".bin");
    if (!fs::exists(golden)) continue;
    ++checked;
    EXPECT_TRUE(ReadBytes(golden) == c.bytes) << c.name;
  }
  EXPECT_EQ(checked, static_cast<int>(std::distance(fs::directory_iterator(kGoldenDir), fs::directory_iterator())))
      << "every golden file has a case";
}

TEST(SaveRecordsTest, ARecordOfAnotherClassIsRefused) {
  nrbf::Result<MainSaveLoad> board = nrbf::Decode<MainSaveLoad>(ReadBytes(kGoldenDir / "unlocker_filled.bin"));
  ASSERT_FALSE(board.Ok());
  EXPECT_EQ(board.GetError().code, nrbf::ErrorCode::UnexpectedClass);
  EXPECT_NE(board.GetError().Text().find("expected MainSaveLoad, found UnlockerSaveLoad"), std::string::npos);
  // A Cref file of another value type is another class too.
  EXPECT_FALSE(nrbf::Decode<Orvik::Cref::CrefFLOATSaveReference>(ReadBytes(kGoldenDir / "cref_int_min.bin")).Ok());
}

// Inputs the fuzzer found, one file each (tests/nrbf_hostile/): read as every save record of the
// game, printed, and decoded on both paths, they are refused or read, never a crash.
TEST(SaveRecordsTest, FuzzerFindsAreHandled) {
  const fs::path dir = fs::path(RAVELOCK_SOURCE_DIR) / "tests" / "nrbf_hostile";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    ++files;
    std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
    for (const RecordCase& c : SaveRecordCases()) {
      EXPECT_TRUE(c.pathsAgree(bytes, nullptr)) << entry.path();
      (void)c.reencode(bytes);
    }
    nrbf::Result<nrbf::Graph> g = nrbf::ReadGraph(bytes);
    if (g) {
      EXPECT_FALSE(nrbf::FormatTree(g.Value()).empty());
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_FALSE(nrbf::Decode<MainSaveLoad>(ReadBytes(dir / "list-over-primitive-array-1.bin")).Ok());
}

TEST(SaveRecordsTest, TruncatedRecordsNeverDecode) {
  for (const RecordCase& c : SaveRecordCases()) {
    if (c.name != "main_board" && c.name != "remote_json" && c.name != "unlocker_filled" && c.name != "cref_transform")
      continue;
    for (std::size_t n = 0; n < c.bytes.size(); ++n) {
      std::span<const std::uint8_t> cut(c.bytes.data(), n);
      ASSERT_FALSE(c.reencode(cut).Ok()) << c.name << " cut at " << n;
      ASSERT_TRUE(c.pathsAgree(cut, nullptr)) << c.name << " cut at " << n;
    }
  }
}

}  // namespace
