// The window at the shapes players meet it in, portrait and landscape, small and 4K: the board's
// pieces (points, table row, bin, multiplier gear, lids) and every piece of the standing display
// show apart, and every label of the display is tall enough to read. The program logs where
// things show at debug level on the frame its screenshot shows.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Text lower than this is hard to read on any screen.
constexpr float kMinTextPixels = 12;

struct Spot {
  std::string path;
  float x = 0, y = 0, width = 0, height = 0;
};

struct Shot {
  int windowWidth = 0, windowHeight = 0;
  int pictureWidth = 0, pictureHeight = 0;
  std::vector<Spot> board, hud;
  std::vector<std::pair<std::string, float>> texts;
};

// "<path> <n1> .. <count>": the path may hold spaces, the numbers end the line.
bool SplitNumbers(const std::string& rest, std::size_t count, std::string& path, std::vector<float>& numbers) {
  std::vector<std::string> words;
  std::stringstream in(rest);
  for (std::string w; in >> w;) words.push_back(w);
  if (words.size() < count + 1) return false;
  numbers.clear();
  for (std::size_t i = words.size() - count; i < words.size(); ++i) numbers.push_back(std::stof(words[i]));
  path.clear();
  for (std::size_t i = 0; i + count < words.size(); ++i) path += (i ? " " : "") + words[i];
  return true;
}

void Parse(const std::string& output, Shot& shot) {
  std::stringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("layout: ");
    if (at == std::string::npos) continue;
    std::stringstream words(line.substr(at + 8));
    std::string kind, rest;
    words >> kind;
    std::getline(words, rest);
    std::string path;
    std::vector<float> n;
    if (kind == "window" && SplitNumbers("window" + rest, 2, path, n)) {
      shot.windowWidth = static_cast<int>(n[0]);
      shot.windowHeight = static_cast<int>(n[1]);
    } else if ((kind == "board" || kind == "hud") && SplitNumbers(rest, 4, path, n)) {
      (kind == "board" ? shot.board : shot.hud).push_back({path, n[0], n[1], n[2], n[3]});
    } else if (kind == "text" && SplitNumbers(rest, 1, path, n)) {
      shot.texts.emplace_back(path, n[0]);
    }
  }
}

// Rectangles that share more than a sliver of a pixel (rounding) overlap.
bool Overlap(const Spot& a, const Spot& b) {
  constexpr float kSlack = 0.5f;
  return a.x + a.width > b.x + kSlack && b.x + b.width > a.x + kSlack && a.y + a.height > b.y + kSlack &&
         b.y + b.height > a.y + kSlack;
}

std::string Describe(const Spot& s) {
  std::ostringstream out;
  out << s.path << " at " << s.x << "," << s.y << " size " << s.width << "x" << s.height;
  return out.str();
}

class LayoutScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ravelock-layout-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Shot Take(int width, int height) {
    const std::string name = std::to_string(width) + "x" + std::to_string(height);
    const fs::path png = dir_ / (name + ".png");
    // A screen as large as the largest window, so every window lies wholly on it.
    const auto r = test_support::RunProgram(
        xvfb_, {"-a", "-s", "-screen 0 3840x2160x24", test_support::ProgramPath("app/ravelock/ravelock"), "--scene",
                "game", "--window-size", name, "--frames", "40", "--screenshot", png.string(), "--data-dir",
                (dir_ / (name + "-data")).string(), "--log-level", "debug"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Shot shot;
    Parse(r.output, shot);
    int channels = 0;
    if (!stbi_info(png.c_str(), &shot.pictureWidth, &shot.pictureHeight, &channels)) ADD_FAILURE() << "no picture";
    return shot;
  }

  fs::path dir_;
  std::string xvfb_ = test_support::FindOnPath("xvfb-run");
};

TEST_F(LayoutScreenshot, TheBoardAndTheDisplayNeverOverlapAndTheTextReads) {
  if (xvfb_.empty()) {
    if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") FAIL() << "xvfb-run is missing on CI";
    GTEST_SKIP() << "xvfb-run is not installed; the screenshot test needs it";
  }
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{540, 540}, {800, 600}, {540, 960}, {1600, 1200}, {3840, 2160}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const Shot shot = Take(size.width, size.height);
    EXPECT_EQ(shot.windowWidth, size.width);
    EXPECT_EQ(shot.windowHeight, size.height);
    EXPECT_EQ(shot.pictureWidth, size.width);
    EXPECT_EQ(shot.pictureHeight, size.height);
    // The content's 28 points, its multiplier gear and its lids; the money strip, the progress
    // panel, the tap hint, "Sell all" and the three cards with what they hold.
    EXPECT_GE(shot.board.size(), 30u);
    EXPECT_GE(shot.hud.size(), 30u);
    EXPECT_GE(shot.texts.size(), 15u);

    const Spot window{"window", 0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    for (const Spot& piece : shot.board) {
      EXPECT_TRUE(piece.x >= window.x - 0.5f && piece.y >= window.y - 0.5f &&
                  piece.x + piece.width <= window.width + 0.5f && piece.y + piece.height <= window.height + 0.5f)
          << "off the screen: " << Describe(piece);
      for (const Spot& element : shot.hud) {
        EXPECT_FALSE(Overlap(piece, element)) << Describe(piece) << " lies under " << Describe(element);
      }
    }
    for (const auto& [path, pixels] : shot.texts) {
      EXPECT_GE(pixels, kMinTextPixels - 0.01f) << path << " is " << pixels << " pixels high";
    }
  }
}

}  // namespace
