/*
 * Steps a small scene once, which gives the hider its first frame, then compares the painted
 * material or reads the captured log.
 */
#include "ui/ad_unit_hider.h"

#include <gtest/gtest.h>

#include "engine/graphics/mesh_renderer.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace {

TEST(AdUnitHider, PaintsOverTheSurfaceOnItsFirstFrameAndKeepsTheRestOfTheMaterial) {
  engine::Scene scene;
  engine::SceneObject& board = scene.CreateObject("Billboard");
  engine::Material ad{"ad", {1, 0, 1, 1}, 0.4f, 0.7f, false};
  auto& renderer = board.AddComponent<engine::MeshRenderer>(engine::BoxMesh{}, ad);
  auto& hider = scene.CreateObject("Hider").AddComponent<AdUnitHider>();
  hider.unit = board.Self();
  hider.replacementImage = {0.2f, 0.3f, 0.4f, 1};
  EXPECT_EQ(renderer.material, ad) << "nothing before the first frame";
  scene.Step(1);
  // A copy with the colour alone changed, so the comparison also fails if the hider touches
  // another field.
  engine::Material covered = ad;
  covered.color = hider.replacementImage;
  EXPECT_EQ(renderer.material, covered);
}

TEST(AdUnitHider, SaysSoWhenThereIsNothingToPaint) {
  engine::Scene scene;
  engine::SceneObject& bare = scene.CreateObject("Bare");
  // The two hiders take the two ways to the warning: no unit at all, and a unit that has no
  // renderer.
  scene.CreateObject("NoUnit").AddComponent<AdUnitHider>();
  scene.CreateObject("NoRenderer").AddComponent<AdUnitHider>().unit = bare.Self();
  engine::LogCapture log;
  scene.Step(1);
  EXPECT_TRUE(log.Contains("AdUnitHider on NoUnit: its unit is not set")) << log.Text();
  EXPECT_TRUE(log.Contains("AdUnitHider on NoRenderer: Bare has no renderer")) << log.Text();
}

}  // namespace
