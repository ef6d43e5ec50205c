// The layering of the source tree: every `#include "folder/..."` line of every .h and .cpp file
// must be an edge of the table below. The table is the one place the layers are written down; an
// include it does not hold fails here with the file, the line and the row it would need.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Edge {
  const char* from;
  const char* to;  // "*": the folder may include every other folder
};

// A folder may always include itself. engine/ and nrbf/ include nothing of the game.
const Edge kAllowed[] = {
    {"sdk", "engine"},

    {"core", "engine"},
    {"core", "nrbf"},

    {"remote", "engine"},
    {"remote", "core"},
    {"remote", "nrbf"},

    // analytics: the manager and the SDK wrapper; the start-up hook beside the remote client
    // makes the manager.
    {"analytics", "engine"},
    {"analytics", "sdk"},
    {"remote", "analytics"},

    // board and parts reach into each other: gears hold parts, parts sit on gears and points.
    {"board", "parts"},
    {"parts", "board"},
    // board and economy too: the money gainer pays into the money component, the income
    // calculator reads the board's gears.
    {"board", "economy"},
    {"economy", "board"},

    {"parts", "engine"},
    {"parts", "core"},
    {"parts", "remote"},

    {"board", "engine"},
    {"board", "core"},
    {"board", "nrbf"},

    {"economy", "engine"},
    {"economy", "core"},
    {"economy", "nrbf"},
    {"economy", "ui"},

    {"ui", "engine"},
    {"ui", "sdk"},
    {"ui", "core"},
    {"ui", "board"},
    {"ui", "parts"},
    {"ui", "services"},  // the display pins the audio-logo ad through the ads manager

    // Sounds: the board, the parts and the cards ask the sound board in sdk for their effects.
    {"board", "sdk"},
    {"parts", "sdk"},
    {"economy", "sdk"},

    // ads: what the game asks of advertising; the cards and areas ask, the rewards come back.
    {"ads", "engine"},
    {"economy", "ads"},
    // The handler starts the publisher's ads and grants the rewards on the board and the economy;
    // the display holds the reward buttons.
    {"ads", "board"},
    {"ads", "economy"},
    {"ads", "remote"},
    {"ads", "services"},
    {"ads", "sdk"},
    {"ui", "ads"},
    {"economy", "remote"},  // the upgrade tables are remote-data assets

    // tutorial: leads a new player over the board, the table and the add card.
    {"tutorial", "engine"},
    {"tutorial", "core"},
    {"tutorial", "board"},
    {"tutorial", "parts"},
    {"tutorial", "economy"},
    {"tutorial", "ui"},

    // services: the publisher's ads manager and ad types over the SDK stand-ins.
    {"services", "engine"},
    {"services", "sdk"},

    // settings: the player's settings panel, applied to the sound, the motion and the money texts,
    // and the one safe reset of the game's files.
    {"settings", "engine"},
    {"settings", "core"},
    {"settings", "sdk"},
    {"settings", "ui"},
    {"settings", "board"},
    {"settings", "economy"},
    {"settings", "remote"},
    {"settings", "services"},
    {"settings", "stats"},

    // stats: the player's statistics, counted from the events of the board, the parts, the
    // economy and the ads manager; the display opens their panel.
    {"stats", "engine"},
    {"stats", "core"},
    {"stats", "board"},
    {"stats", "parts"},
    {"stats", "economy"},
    {"stats", "services"},
    {"ui", "stats"},
    // The debug panel gives money to the player's balance and starts over through the safe reset.
    {"ui", "economy"},
    {"ui", "settings"},

    // adtest: the ad test screen drives the publisher's ads manager, the SDK stand-ins and the
    // review and stage-event services, drawn with the display's pieces.
    {"adtest", "engine"},
    {"adtest", "sdk"},
    {"adtest", "services"},
    {"adtest", "core"},
    {"adtest", "ui"},

    // samples: the framework's sample components and their scene (debug tools only), with the
    // leaderboard and the display's pieces.
    {"samples", "engine"},
    {"samples", "core"},
    {"samples", "ui"},

    // Above the subsystems: the composition of the level and scene, the programs, the tests
    // across folders, the benchmarks and the tools.
    {"game", "*"},
    {"app", "*"},
    {"tests", "*"},
    {"bench", "*"},
    {"scripts", "*"},
};

// Folders without code, and the folder a test beside the code may include besides its own layers.
const char* const kNoCode[] = {"content"};
const char* const kTestSupport = "tests/support/";

bool Knows(const std::string& folder) {
  return std::any_of(std::begin(kAllowed), std::end(kAllowed),
                     [&](const Edge& e) { return folder == e.from || folder == e.to; }) ||
         folder == "engine" || folder == "nrbf";
}

bool Allowed(const std::string& from, const std::string& to) {
  if (from == to) return true;
  return std::any_of(std::begin(kAllowed), std::end(kAllowed),
                     [&](const Edge& e) { return from == e.from && (to == e.to || std::string(e.to) == "*"); });
}

bool IsSource(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

bool EndsWith(const std::string& name, const std::string& end) {
  return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// A test beside the code, or the rig such tests share.
bool IsTest(const fs::path& p) {
  const std::string name = p.filename().string();
  return EndsWith(name, "_test.cpp") || EndsWith(name, "_test_rig.h");
}

// Top-level folders of the tree that hold code: not hidden, not a build tree, not data.
std::vector<fs::path> CodeFolders(const fs::path& root) {
  std::vector<fs::path> out;
  for (const fs::directory_entry& d : fs::directory_iterator(root)) {
    const std::string name = d.path().filename().string();
    if (!d.is_directory() || name.empty() || name[0] == '.') continue;
    if (fs::exists(d.path() / "CMakeCache.txt")) continue;
    if (std::find(std::begin(kNoCode), std::end(kNoCode), name) != std::end(kNoCode)) continue;
    out.push_back(d.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Every include that leaves its folder without a row, as "file:line: ..." lines.
std::vector<std::string> Violations(const fs::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"/]+)/([^"]*)\")");
  std::vector<std::string> out;
  for (const fs::path& folder : CodeFolders(root)) {
    const std::string from = folder.filename().string();
    std::vector<fs::path> sources;
    for (const fs::directory_entry& f : fs::recursive_directory_iterator(folder)) {
      if (f.is_regular_file() && IsSource(f.path())) sources.push_back(f.path());
    }
    if (sources.empty()) continue;
    if (!Knows(from)) {
      out.push_back(from + "/: a folder with code that the layering table does not name; add its rows");
      continue;
    }
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) {
      const std::string file = fs::relative(source, root).generic_string();
      std::ifstream in(source);
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (!std::regex_search(line, m, kInclude)) continue;
        const std::string to = m[1].str();
        if (Allowed(from, to)) continue;
        const std::string target = to + "/" + m[2].str();
        if (IsTest(source) && target.rfind(kTestSupport, 0) == 0) continue;
        out.push_back(file + ":" + std::to_string(n) + ": #include \"" + target + "\" needs the row {\"" + from +
                      "\", \"" + to + "\"}, which the layering table does not hold; include a lower layer, " +
                      "forward-declare, or add the row if the dependency is meant");
      }
    }
  }
  return out;
}

std::string Lines(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& line : v) s += line + "\n";
  return s;
}

TEST(Layering, EveryIncludeIsAnEdgeOfTheTable) {
  const fs::path root = RAVELOCK_SOURCE_DIR;
  ASSERT_TRUE(fs::is_directory(root / "engine")) << root;
  const std::vector<std::string> bad = Violations(root);
  EXPECT_TRUE(bad.empty()) << Lines(bad);
}

// The check itself: a tree of its own with one include of each kind.
TEST(Layering, CatchesAnIncludeOutsideTheTableAndNamesTheFileAndLine) {
  const fs::path root = fs::path(RAVELOCK_BINARY_DIR) / "layering_test_tree";
  fs::remove_all(root);
  struct File {
    const char* path;
    const char* text;
  };
  const File files[] = {
      {"engine/scene.h", "#pragma once\n#include \"engine/handle.h\"\n"},
      {"engine/bad.cpp", "#include \"engine/scene.h\"\n\n#include \"board/gear.h\"\n"},
      {"board/gear.h", "#include \"parts/gear_part.h\"\n#include \"economy/money_component.h\"\n"},
      {"board/gear_test.cpp", "#include \"tests/support/run_program.h\"\n"},
      {"core/save_test.cpp", "#include \"tests/support/run_program.h\"\n#include \"board/gear.h\"\n"},
      {"game/level.cpp", "#include \"ui/hud.h\"\n"},
      {"newfolder/a.h", "#include \"engine/scene.h\"\n"},
      {"build/CMakeCache.txt", ""},
      {"build/bad.cpp", "#include \"game/level.h\"\n"},
  };
  for (const File& f : files) {
    fs::create_directories((root / f.path).parent_path());
    std::ofstream(root / f.path) << f.text;
  }
  const std::vector<std::string> bad = Violations(root);
  fs::remove_all(root);
  // Sorted by folder; the test beside board's code may include tests/support, core's other include may not.
  const std::vector<std::string> expected = {
      "core/save_test.cpp:2: #include \"board/gear.h\" needs the row {\"core\", \"board\"}",
      "engine/bad.cpp:3: #include \"board/gear.h\" needs the row {\"engine\", \"board\"}",
      "newfolder/: a folder with code that the layering table does not name",
  };
  ASSERT_EQ(bad.size(), expected.size()) << Lines(bad);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(bad[i].rfind(expected[i], 0), 0u) << bad[i];
}

}  // namespace
