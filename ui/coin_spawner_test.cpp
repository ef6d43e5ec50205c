/*
 * Checks the spawner and its coins together on a simulated screen. CoinScene wires a layer, a
 * counter and a spawner; the tests call the static SpawnCoins, then read the CoinFX components or
 * step the scene and follow a coin's pixel. The spawner's instance and the game's camera are
 * static and outlive a scene, so tests that depend on them set or clear them first.
 */
#include "ui/coin_spawner.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game_manager.h"
#include "engine/log.h"
#include "engine/ui/ui_test_scene.h"
#include "ui/coin_fx.h"
#include "ui/interface_point.h"

namespace Orvik::GenericSystems {
namespace {

using Orvik::Genericsystems::PivotPixelOf;

// Meets the template's contract: a CoinFX on the root, and a node from which the path can be
// computed.
engine::SceneObject& BuildCoin(engine::Scene& scene, engine::SceneObject* parent) {
  engine::SceneObject& coin =
      engine::ui::CreateNode(scene, "Coin", parent, engine::ui::NodeDef::Pinned({0.5f, 0.5f}, {20, 20}));
  coin.AddComponent<CoinFX>();
  return coin;
}

// A 1000 x 1000 screen; the coin layer fills it and the counter's pivot is at pixel (100, 100).
struct CoinScene {
  // Must stay the first member: the initialisers of layer and counter build their objects in it.
  engine::ui::UiTestScene ui;
  engine::SceneObject& layer = ui.Make("Coins", engine::ui::NodeDef::Fill());
  engine::SceneObject& counter = ui.Make("Counter", [] {
    engine::ui::NodeDef d;
    d.anchorMin = d.anchorMax = {0, 0};
    d.size = {40, 40};
    d.offset = {100, 100};
    return d;
  }());
  CoinSpawner* spawner = nullptr;

  CoinScene() {
    // Lets the spawner wake only after its template and target are set; waking makes it the
    // instance that SpawnCoins uses.
    engine::Scene::BuildScope scope(ui.scene);
    spawner = &layer.AddComponent<CoinSpawner>();
    spawner->coinTemplate = BuildCoin;
    spawner->CoinUITargetPos = counter.Self();
  }
  std::vector<CoinFX*> Coins() const {
    std::vector<CoinFX*> out;
    ui.scene.FindComponents(out);
    return out;
  }
  std::vector<int> Amounts() const {
    std::vector<int> out;
    for (const CoinFX* c : Coins()) out.push_back(c->AddAmount);
    return out;
  }
};

TEST(CoinSpawner, CoinsTogetherStandForTheCount) {
  struct Case {
    int count, overwrite;
    std::vector<int> amounts;
  };
  // The cases cover no override, fewer coins than the count, a count of zero, more coins than the
  // count, nothing at all, and an override of 0, where the single coin carries all 3.
  const Case cases[] = {
      {5, -1, {1, 1, 1, 1, 1}}, {5, 2, {1, 1, 3}}, {0, 3, {0, 0, 0}}, {2, 4, {1, 1, 0, 0}}, {0, -1, {}}, {3, 0, {3}},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case, so coins of the previous one aren't counted.
    CoinScene s;
    CoinSpawner::SpawnCoins({500, 500, 0}, c.count, c.overwrite, false, true);
    EXPECT_EQ(s.Amounts(), c.amounts) << c.count << " with overwrite " << c.overwrite;
  }
}

TEST(CoinSpawner, WithoutASpawnerNothingHappens) {
  // An earlier test may have left its handle in the static.
  CoinSpawner::instance = {};
  engine::Scene scene;
  CoinSpawner::SpawnCoins({0, 0, 0}, 5, -1, false, false);
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(CoinFX, WithoutGravityItHomesAtOnceAndIsGoneAfterHalfASecond) {
  for (glm::vec2 screen : {glm::vec2(1000, 1000), glm::vec2(500, 500)}) {  // scale 1 and 0.5
    CoinScene s;
    // Resized after the scene is built, so the spawn has to work at the current scale. At 500 x
    // 500 the path runs from (250, 400) to (50, 50), and an eighth of the way is (225, 356.25).
    engine::ui::SetScreenSize(s.ui.scene, screen);
    const float k = screen.x / 1000;
    const glm::vec2 start = glm::vec2(500, 800) * k, target = glm::vec2(100, 100) * k;
    CoinSpawner::SpawnCoins({start, 0}, 1, -1, false, false);
    CoinFX& coin = *s.Coins().at(0);
    const engine::Handle<engine::SceneObject> object = coin.Object().Self();
    EXPECT_EQ(coin.delay, 0);
    EXPECT_EQ(coin.Vel, glm::vec2(0));
    const glm::vec2 at = *PivotPixelOf(*object.Get());
    EXPECT_NEAR(at.x, start.x, 1e-3f);
    EXPECT_NEAR(at.y, start.y, 1e-3f);

    // Frames of 1/16 s move the timer by exact eighths.
    s.ui.scene.Step(1, 0.0625f);  // homing from the first frame: an eighth of the way
    glm::vec2 p = *PivotPixelOf(*object.Get());
    EXPECT_NEAR(p.x, start.x + (target.x - start.x) * 0.125f, 1e-2f);
    EXPECT_NEAR(p.y, start.y + (target.y - start.y) * 0.125f, 1e-2f);
    // Seven steps in all give a timer of 0.875, so the scale is about 0.892.
    s.ui.scene.Step(6, 0.0625f);  // 87.5 %: shrinking has begun
    ASSERT_TRUE(object);
    EXPECT_NEAR(object->LocalScale().x, 1 - 0.65f * (0.875f - 0.85f) / 0.15f, 1e-4f);
    s.ui.scene.Step(1, 0.0625f);  // 100 %: on the counter, fully shrunk, not yet past the end
    ASSERT_TRUE(object);
    p = *PivotPixelOf(*object.Get());
    EXPECT_NEAR(p.x, target.x, 1e-2f);
    EXPECT_NEAR(p.y, target.y, 1e-2f);
    EXPECT_NEAR(object->LocalScale().x, 0.35f, 1e-4f);
    // The timer is now 1.125; removal needs more than 1, which is why the coin survived the step
    // before.
    s.ui.scene.Step(1, 0.0625f);
    EXPECT_FALSE(object);
  }
}

TEST(CoinFX, WithGravityItIsThrownFirstFromTheSeededGenerator) {
  std::vector<float> delays[2];
  std::vector<glm::vec2> velocities[2];
  // Both runs start from a new scene, so equal delays and velocities show that the draws repeat.
  for (int run = 0; run < 2; ++run) {
    CoinScene s;
    CoinSpawner::SpawnCoins({500, 500, 0}, 8, -1, false, true);
    for (const CoinFX* c : s.Coins()) {
      EXPECT_GE(c->delay, 0.25f);
      EXPECT_LE(c->delay, 0.75f);
      EXPECT_LE(std::abs(c->Vel.x), 2.0f);  // 2 x a with a in [-1, 1] without spread
      EXPECT_LE(std::abs(c->Vel.y), 2.0f);
      delays[run].push_back(c->delay);
      velocities[run].push_back(c->Vel);
    }
    CoinFX& first = *s.Coins().at(0);
    const engine::Handle<engine::SceneObject> object = first.Object().Self();
    const float delay = first.delay;
    const glm::vec2 vel = first.Vel;
    const glm::vec3 start = object->LocalPosition();
    // A step of 0.1 s is shorter than the least delay of 0.25 s, so this is sure to be a throw
    // frame; gravity takes 5.5 x 0.1 = 0.55 from Vel.y.
    s.ui.scene.Step(1, 0.1f);
    // A throw frame: gravity first, then one frame's worth of velocity (y is up on the screen).
    const float vy = vel.y - 0.55f;
    EXPECT_NEAR(object->LocalPosition().x, start.x + vel.x, 1e-4f);
    EXPECT_NEAR(object->LocalPosition().y, start.y - vy, 1e-4f);
    EXPECT_FALSE(first.startPosSet);
    // 0.1 s of the delay is already spent, so about 0.4 s goes to homing and the timer reaches
    // about 0.8. The 0.15 s further down brings it to about 1.1, past the end.
    s.ui.scene.StepSeconds(delay + 0.3f, 0.01f);  // about 80 % home
    ASSERT_TRUE(object);
    EXPECT_TRUE(first.startPosSet);
    EXPECT_GT(first.animTimer, 0.7f);
    s.ui.scene.StepSeconds(0.15f, 0.01f);
    EXPECT_FALSE(object);
  }
  EXPECT_EQ(delays[0], delays[1]);
  EXPECT_EQ(velocities[0], velocities[1]);
}

TEST(CoinSpawner, AWorldPointIsSeenThroughTheGamesCamera) {
  CoinScene s;
  engine::SceneObject& eye = s.ui.scene.CreateObject("Camera");
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.viewport = {1000, 1000};
  Orvik::Core::GameManager::Cam = engine::Handle<engine::Camera>(&camera);
  CoinSpawner::SpawnCoins({0, 0, 10}, 1, -1, true, false);  // straight ahead: the screen's centre
  // Cleared straight after the spawn, so the static doesn't carry this scene's camera into another
  // test.
  Orvik::Core::GameManager::Cam = {};
  const glm::vec2 at = *PivotPixelOf(s.Coins().at(0)->Object());
  EXPECT_NEAR(at.x, 500, 1e-2f);
  EXPECT_NEAR(at.y, 500, 1e-2f);
}

TEST(CoinSpawner, NoCameraOrNoCounterMeansNoCoinsAndALine) {
  CoinScene s;
  engine::LogCapture log;
  CoinSpawner::SpawnCoins({0, 0, 10}, 3, -1, true, false);
  EXPECT_TRUE(log.Contains("no camera")) << log.Text();
  // The next call passes a pixel, so it needs no camera and gets as far as the counter check.
  s.counter.SetActive(false);
  CoinSpawner::SpawnCoins({0, 0, 0}, 3, -1, false, false);
  EXPECT_TRUE(log.Contains("counter is missing or not shown")) << log.Text();
  EXPECT_TRUE(s.Coins().empty());
}

}  // namespace
}  // namespace Orvik::GenericSystems
