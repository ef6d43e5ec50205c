// The board in the window: a screenshot of a board with gears of many part levels shows the
// colours of those levels, which a screenshot of the same board without gears does not.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/color.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

// xvfb-run's path on PATH, or empty.
std::string FindXvfbRun() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / "xvfb-run";
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

struct Picture {
  int width = 0, height = 0;
  std::vector<glm::vec3> pixels;
};

Picture Load(const fs::path& png) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
  if (!data) return p;
  p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  for (std::size_t i = 0; i < p.pixels.size(); ++i) {
    p.pixels[i] = glm::vec3(data[3 * i], data[3 * i + 1], data[3 * i + 2]) / 255.0f;
  }
  stbi_image_free(data);
  return p;
}

// Pixels of the colour as lighting shows it: the same hue and saturation, brighter or darker.
int CountLike(const Picture& p, glm::vec3 colour) {
  const glm::vec3 want = glm::normalize(colour);
  int n = 0;
  for (const glm::vec3& px : p.pixels) {
    const float length = glm::length(px);
    if (length < 0.12f) continue;
    const float brightness = length / glm::length(colour);
    if (brightness < 0.55f || brightness > 1.5f) continue;
    if (glm::dot(px / length, want) > 0.994f) ++n;
  }
  return n;
}

class BoardScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ravelock-board-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A copy of the game's content whose board carries these gears (point id -> part levels).
  fs::path Content(const std::string& name, const std::map<int, std::vector<int>>& gears) {
    const fs::path content = dir_ / name;
    fs::copy(RAVELOCK_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ifstream in(content / "board.json");
    nlohmann::json board = nlohmann::json::parse(in);
    for (auto& point : board["points"]) {
      if (auto it = gears.find(point["id"].get<int>()); it != gears.end()) point["gear"] = it->second;
    }
    board.erase("areas");  // no lids over the gears
    std::ofstream(content / "board.json") << board.dump(1);
    // The gear table stays empty while the tutorial is pending, so both pictures show the
    // authored gears alone.
    std::ifstream crefsIn(content / "crefs.json");
    nlohmann::json crefs = nlohmann::json::parse(crefsIn);
    for (auto& value : crefs["values"]) {
      if (value["id"] == "tutorial") value["default"] = true;
    }
    std::ofstream(content / "crefs.json") << crefs.dump(1);
    return content;
  }

  Picture Shoot(const fs::path& content, const std::string& name) {
    const fs::path png = dir_ / (name + ".png");
    auto r =
        test_support::RunProgram(xvfb_,
                                 {"-a", test_support::ProgramPath("app/ravelock/ravelock"), "--scene", "game",
                                  "--content-dir", content.string(), "--data-dir", (dir_ / (name + "-data")).string(),
                                  "--screenshot", png.string(), "--frames", "20", "--consent", "accept"},
                                 {"RAVELOCK_CONTENT=" + content.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("board content"), std::string::npos) << r.output;
    return Load(png);
  }

  fs::path dir_;
  std::string xvfb_ = FindXvfbRun();
};

TEST_F(BoardScreenshot, TheLevelColoursOfAMixedBoardAppear) {
  if (xvfb_.empty()) {
    if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") FAIL() << "xvfb-run is missing on CI";
    GTEST_SKIP() << "xvfb-run is not installed; the screenshot test needs it";
  }
  // Complete gears of several levels (with their level numbers) and mixed gears, on the board
  // and on the table.
  const std::map<int, std::vector<int>> gears = {
      {0, {0, 0, 0, 0, 0, 0}},
      {1, {1, 1, 2}},
      {3, {3, 3, 3, 3, 3, 3}},
      {5, {4, 5, 4}},
      {7, {6, 6, 6, 6, 6, 6}},
      {9, {7, 8, 9}},
      {13, {10, 10, 11, 11}},
      {15, {1, 1, 1, 1, 1, 1}},
      {16, {6, 6, 6, 6, 6, 6}},
      {17, {2, 2, 2, 2, 2, 2}},
      {18, {10, 10, 10, 10, 10, 10}},
      {19, {5, 5, 5, 5, 5, 5}},
      {20, {6, 6, 6, 6, 6, 6}},
      {21, {8, 8, 8, 8, 8, 8}},
      {22, {10, 10, 10, 10, 10, 10}},
      {23, {4, 4, 4, 4, 4, 4}},
      {24, {9, 9, 9, 9, 9, 9}},
      {100, {0, 1}},
      {101, {2}},
  };
  const Picture mixed = Shoot(Content("mixed", gears), "mixed");
  const Picture empty = Shoot(Content("empty", {}), "empty");
  ASSERT_GT(mixed.width, 0);
  ASSERT_EQ(mixed.pixels.size(), empty.pixels.size());

  std::ifstream in(fs::path(RAVELOCK_CONTENT_DIR) / "parts.json");
  const nlohmann::json parts = nlohmann::json::parse(in);
  // Near-white and near-black levels are told by their marks and numbers, not searched by hue.
  for (int level : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10}) {
    const auto colour = engine::ParseColor(parts["levels"][level]["color"].get<std::string>());
    ASSERT_TRUE(colour.has_value());
    const int withGears = CountLike(mixed, glm::vec3(*colour));
    const int without = CountLike(empty, glm::vec3(*colour));
    EXPECT_GT(withGears - without, 400) << "level " << level << ": " << withGears << " pixels with gears, " << without
                                        << " without";
  }
}

}  // namespace
