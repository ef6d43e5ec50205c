/*
 * Checks that random draws follow the scene's seed and that a saved value survives a round trip
 * through its file. Each TesterScene has a scratch folder, scene and value of its own. The data
 * path is set by a free function rather than per scene, so the fixture built last decides where
 * values are saved.
 */
#include "samples/cref_tester.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "engine/ui/label.h"

namespace Orvik::Samples {
namespace {

struct TesterScene {
  engine::ScratchFolder data;
  engine::Scene scene;
  Orvik::Cref::CrefINT value{"SampleRndVal", 0};
  engine::ui::Label& label = scene.CreateObject("Text").AddComponent<engine::ui::Label>();
  CrefTester& tester = scene.CreateObject("Tester").AddComponent<CrefTester>();

  explicit TesterScene(std::uint64_t seed) : scene(seed) {
    engine::SetPersistentDataPath(data.Path().string());
    tester.rndVal = &value;
    tester.text = &label;
  }
  std::vector<int> Draws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      tester.SetRandomValue();
      out.push_back(value.Value());
    }
    return out;
  }
};

TEST(CrefTester, RandomValuesComeFromTheScenesSeedAndStayInZeroToNinetyNine) {
  TesterScene a(7), b(7), c(8);
  const std::vector<int> drawn = a.Draws(400);
  EXPECT_EQ(drawn, b.Draws(400));
  EXPECT_NE(drawn, c.Draws(400));
  const std::set<int> seen(drawn.begin(), drawn.end());
  // The set is sorted, so its ends are the smallest and largest draws. A given number is missed by
  // 400 draws about 2% of the time (0.99^400), but the fixed seed makes the outcome repeatable.
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 99);
  EXPECT_GT(seen.size(), 90u);
}

TEST(CrefTester, SaveThenLoadBringsTheValueBackAndTheLabelShowsIt) {
  TesterScene s(1);
  s.tester.LoadValue();
  EXPECT_EQ(s.value.Value(), 0) << "no file yet: the value stays";
  s.value.SetValue(42);
  s.tester.SaveValue();
  EXPECT_TRUE(std::filesystem::exists(s.data.Path() / "Cref" / "SampleRndVal.sav"));
  // Moving the value away from 42 after the save means the later 42 can only come from the file.
  s.value.SetValue(7);
  s.tester.UpdateText();
  EXPECT_EQ(s.label.text, "7");
  s.tester.LoadValue();
  EXPECT_EQ(s.value.Value(), 42);
  s.tester.UpdateText();
  EXPECT_EQ(s.label.text, "42");
}

}  // namespace
}  // namespace Orvik::Samples
