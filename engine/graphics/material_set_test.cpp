/*
 * Tests reading, greying and applying material sets, and the colour functions beneath them. The
 * JSON test covers one good set and a row of faulty ones, the repaint test follows three nested
 * renderers through two sets, and the last test takes colour text and packing alone.
 */
#include "engine/graphics/material_set.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/graphics/mesh_renderer.h"
#include "engine/scene.h"

namespace engine {
namespace {

TEST(MaterialSet, ReadsColoursFromJsonAndNamesTheFaultyField) {
  const auto set = MaterialSet::FromJson(nlohmann::json::parse(R"({"name": "levels", "materials": [
      {"name": "level0", "color": "#e64b3c"}, {"name": "glow", "color": "#fff", "emission": 0.5, "unlit": true}]})"));
  ASSERT_TRUE(set.Ok()) << set.ErrorMessage();
  ASSERT_EQ(set->Size(), 2u);
  // "e6" is 14 * 16 + 6 = 230, so red is 230 / 255.
  EXPECT_NEAR(set->Find("level0")->color.r, 0xe6 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(set->At(1)->emission, 0.5f);
  EXPECT_TRUE(set->At(1)->unlit);
  EXPECT_EQ(set->Find("none"), nullptr);
  EXPECT_EQ(set->At(2), nullptr);

  struct Bad {
    const char* json;
    const char* mentions;
  };
  // Each case passes the checks that come before the one it aims at: the last one has a valid
  // "red", so reading gets as far as gloss.
  for (const Bad& b : {Bad{R"([])", "expected an object"}, Bad{R"({"materials": 3})", "\"materials\""},
                       Bad{R"({"materials": [{"name": "a"}]})", "entry 0: \"color\""},
                       Bad{R"({"materials": [{"color": "#12345"}]})", "not a colour: #12345"},
                       Bad{R"({"materials": [{"color": "red", "gloss": "high"}]})", "\"gloss\" must be a number"}}) {
    const auto r = MaterialSet::FromJson(nlohmann::json::parse(b.json));
    ASSERT_FALSE(r.Ok()) << b.json;
    EXPECT_NE(r.ErrorMessage().find(b.mentions), std::string::npos) << r.ErrorMessage();
  }
}

TEST(MaterialSet, SwappingColouredAndGreySetsRepaintsTheRenderersInOrder) {
  Scene scene;
  SceneObject& root = scene.CreateObject("multiplier gear");
  auto& body = root.AddComponent<MeshRenderer>(GearMesh{}, Material{});
  SceneObject& hub = scene.CreateObject("hub", &root);
  auto& hubRenderer = hub.AddComponent<MeshRenderer>(DiscMesh{}, Material{});
  SceneObject& cap = scene.CreateObject("cap", &hub);
  // Inactive, so it is painted only while includeInactive is true: 3 renderers in the first call,
  // 2 in the second.
  cap.SetActive(false);
  auto& capRenderer = cap.AddComponent<MeshRenderer>(DiscMesh{}, Material{});

  MaterialSet coloured{"coloured", {{"body", {0.9f, 0.3f, 0.2f, 1}}, {"hub", {0.2f, 0.6f, 0.9f, 1}}}};
  const MaterialSet grey = coloured.Greyed();
  EXPECT_EQ(ApplyMaterialSet(root, coloured), 3);
  EXPECT_EQ(body.material.name, "body");
  EXPECT_EQ(hubRenderer.material.name, "hub");
  EXPECT_EQ(capRenderer.material.name, "hub");  // past the end of the set: its last material
  EXPECT_EQ(ApplyMaterialSet(root, grey, false), 2);
  EXPECT_FLOAT_EQ(body.GetColor().r, body.GetColor().b);
  // The expected grey is 0.19134 + 0.21456 + 0.01444 = 0.42034.
  EXPECT_NEAR(body.GetColor().g, 0.2126f * 0.9f + 0.7152f * 0.3f + 0.0722f * 0.2f, 1e-6f);
  // Greying keeps the names, so this check alone would also pass on a repainted cap; the colour
  // comparison below tells the two apart.
  EXPECT_EQ(capRenderer.material.name, "hub");
  EXPECT_EQ(capRenderer.GetColor(), coloured.materials[1].color);  // inactive ones left alone when asked
  EXPECT_EQ(ApplyMaterialSet(root, MaterialSet{}), 0);
}

TEST(Color, ParsesHexAndNames) {
  EXPECT_EQ(ParseColor("#ff000080"), (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(ParseColor("#0f0"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(ParseColor("White"), (Color{1, 1, 1, 1}));
  // "#" leaves no digits and "#1234567" seven, neither an accepted length; "#ggg" has a good
  // length but no hex digits; "ff0000" lacks the '#' and is looked up as a name.
  for (const char* bad : {"", "#", "#12", "#ggg", "#1234567", "ff0000", "reddish"})
    EXPECT_FALSE(ParseColor(bad)) << bad;
  // Red sits in the lowest byte and alpha in the highest.
  EXPECT_EQ(PackRgba({1, 0, 0, 1}), 0xff0000ffu);
}

}  // namespace
}  // namespace engine
