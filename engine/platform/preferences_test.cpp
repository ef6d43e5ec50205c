/*
 * Exercises storing and reloading key-value settings through real files in a scratch folder that
 * each test gets afresh. Several tests set values on one Preferences object and load a second one
 * from the same path, so what they compare has been through the file and not just memory. Others
 * write the file's bytes by hand to see how a load copes with other kinds, ranges and damage.
 * LogCapture is created just before the calls whose messages matter, so earlier ones do not count.
 */
#include "engine/platform/preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/platform/scratch_folder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, so the damaged-file test can compare them one for one,
// NUL included.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class PreferencesTest : public ::testing::Test {
 protected:
  fs::path File() const { return scratch / Preferences::kFileName; }
  ScratchFolder scratch;
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
  {
    Preferences prefs = Preferences::Load(File());
    EXPECT_FALSE(prefs.HasKey("IABTCF_gdprApplies"));
    ASSERT_TRUE(prefs.SetInt("IABTCF_gdprApplies", 1).Ok());
    ASSERT_TRUE(prefs.SetString("IABTCF_TCString", "CP\"x\\y\u00e9").Ok());
    ASSERT_TRUE(prefs.SetFloat("volume", 0.1f).Ok());
    // A float without a fraction has to come back as a float and not as the integer 2; the GetInt
    // check with default -1 below depends on it.
    ASSERT_TRUE(prefs.SetFloat("whole", 2.0f).Ok());
    ASSERT_TRUE(prefs.SetInt("min", INT32_MIN).Ok());
    ASSERT_TRUE(prefs.SetString("gone", "soon").Ok());
    ASSERT_TRUE(prefs.DeleteKey("gone").Ok());
  }
  LogCapture log;
  Preferences again = Preferences::Load(File());
  EXPECT_EQ(again.GetInt("IABTCF_gdprApplies"), 1);
  EXPECT_EQ(again.GetString("IABTCF_TCString"), "CP\"x\\y\u00e9");
  EXPECT_EQ(again.GetFloat("volume"), 0.1f);
  EXPECT_EQ(again.GetFloat("whole"), 2.0f);
  EXPECT_EQ(again.GetInt("whole", -1), -1) << "a float is not an integer";
  EXPECT_EQ(again.GetInt("min"), INT32_MIN);
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(log.Text(), "");
  // Only the file itself: no temporary files left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), fs::directory_iterator()), 1);
}

TEST_F(PreferencesTest, ReadsFallBackOnMissingOrOtherKinds) {
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // Load reads it. 5000000000 lies above the int32 maximum of 2147483647.
  std::ofstream(File()) << R"({"s": "text", "i": 7, "big": 5000000000, "neg": -3, "f": 1.5})";
  Preferences prefs = Preferences::Load(File());
  EXPECT_EQ(prefs.GetInt("s", 9), 9);
  EXPECT_EQ(prefs.GetString("i", "none"), "none");
  EXPECT_EQ(prefs.GetInt("big", 9), 9) << "out of int32 range";
  EXPECT_EQ(prefs.GetInt("neg"), -3);
  EXPECT_EQ(prefs.GetFloat("i"), 7.0f);
  EXPECT_EQ(prefs.GetFloat("f"), 1.5f);
  EXPECT_EQ(prefs.GetInt("missing", 4), 4);
}

TEST_F(PreferencesTest, DamagedFileGivesDefaultsAndOneWarning) {
  const std::string damaged[] = {
      "{\"a\": 1",      // cut short
      "",               // empty
      "[1, 2]",         // not an object
      "{\"a\": true}",  // a kind of value we never write
      "{\"a\": {\"b\": 1}}",
      std::string("\x00\xff\x10garbage", 10),
  };
  for (const std::string& bytes : damaged) {
    // Clears the copy set aside in the previous round, so the checks below cannot pass on old
    // bytes.
    fs::remove(scratch / "preferences.json.bad");
    std::ofstream(File(), std::ios::binary) << bytes;
    LogCapture log;
    Preferences prefs = Preferences::Load(File());
    EXPECT_EQ(log.Count("warning: "), 1) << log.Text();
    // One newline in all means the warning stays a single line, whatever bytes the file held.
    EXPECT_EQ(log.Count("\n"), 1) << log.Text();
    EXPECT_NE(log.Text().find("preferences.json.bad"), std::string::npos) << log.Text();
    // Even the cut-short text, where a 1 is readable, must give the default: nothing is taken from
    // a damaged file.
    EXPECT_EQ(prefs.GetInt("a", 42), 42);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(ReadAll(scratch / "preferences.json.bad"), bytes) << "the damaged file is kept";

    ASSERT_TRUE(prefs.SetInt("a", 5).Ok());
    EXPECT_EQ(Preferences::Load(File()).GetInt("a"), 5);
    fs::remove(File());
  }
}

TEST_F(PreferencesTest, RefusesValuesJsonCannotHold) {
  Preferences prefs = Preferences::Load(File());
  ASSERT_TRUE(prefs.SetFloat("f", 1.0f).Ok());
  EXPECT_FALSE(prefs.SetFloat("f", std::nanf("")).Ok());
  EXPECT_FALSE(prefs.SetFloat("f", INFINITY).Ok());
  // Reloading shows that the refused values left the earlier 1.0 in the file.
  EXPECT_EQ(Preferences::Load(File()).GetFloat("f"), 1.0f);
}

TEST_F(PreferencesTest, WithoutAutoSaveOnlySaveWrites) {
  Preferences prefs = Preferences::Load(File());
  prefs.SetAutoSave(false);
  ASSERT_TRUE(prefs.SetInt("n", 3).Ok());
  EXPECT_FALSE(fs::exists(File()));
  ASSERT_TRUE(prefs.Save().Ok());
  EXPECT_EQ(Preferences::Load(File()).GetInt("n"), 3);
}

TEST_F(PreferencesTest, AFailedWriteIsReportedAndLogged) {
  // The parent folder does not exist and saving is not expected to create it, which forces the
  // write to fail.
  Preferences prefs = Preferences::Load(scratch / "no-such-folder" / "preferences.json");
  LogCapture log;
  Status saved = prefs.SetString("k", "v");
  EXPECT_FALSE(saved.Ok());
  EXPECT_NE(saved.ErrorMessage().find("no-such-folder"), std::string::npos) << saved.ErrorMessage();
  EXPECT_EQ(log.Count("error: cannot save preferences"), 1) << log.Text();
  EXPECT_EQ(prefs.GetString("k"), "v") << "the value stays for this run";
}

}  // namespace
}  // namespace engine
