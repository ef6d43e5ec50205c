// The data folder turns read-only while the bot plays headless: the saves after it fail, stay
// owed to the end, and the run says so and exits 1 instead of reporting success.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/scratch_folder.h"
#include "tests/support/run_program.h"

namespace {

using test_support::ProgramPath;
using test_support::RunProgram;

// In a private mount namespace: the game started, and once its first saves are there the data
// folder bound over itself and that bind made read-only (a bind with no open files, so the remount
// is allowed). Prints the game's output, then its exit code.
constexpr const char* kScript = R"(
data="$1"; program="$2"
"$program" --headless --autoplay --seconds 900 --seed 1 --data-dir "$data" --log-level warning > "$data.out" 2>&1 &
game=$!
tries=0
while [ ! -f "$data/MainSaveLoad.dat" ] && [ $tries -lt 400 ]; do tries=$((tries + 1)); sleep 0.02; done
mount --bind "$data" "$data" && mount -o remount,ro,bind "$data" || { kill $game; echo "no mount"; exit 77; }
wait $game
code=$?
cat "$data.out"
echo "exit $code"
)";

TEST(ReadOnlyData, SavesThatFailToTheEndOfAHeadlessRunEndItWithExitOneAndAReason) {
  engine::ScratchFolder scratch;
  const std::string data = (scratch.Path() / "data").string();
  auto made = RunProgram("/bin/mkdir", {"-p", data});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  auto r = RunProgram("/usr/bin/unshare",
                      {"-m", "/bin/sh", "-c", kScript, "read-only-data", data, ProgramPath("app/ravelock/ravelock")});
  if (r.exitCode != 0 && r.output.find("exit ") == std::string::npos) {
    GTEST_SKIP() << "this machine allows no private read-only bind mount (the notice's own test injects the failure "
                    "in the save layer): "
                 << r.output;
  }
  EXPECT_NE(r.output.find("exit 1"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("progress not saved"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Read-only file system"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("autoplay: 900 s"), std::string::npos) << "the run itself goes on to its end\n" << r.output;
}

}  // namespace
