/*
 * Drives the spawner in a real scene, stepping time and watching the spawned text through a handle
 * that reads empty once the object is destroyed. SpawnerScene supplies a spawner with a working
 * template, and single tests replace the template or clear the shared instance to reach the paths
 * where nothing is shown. The instance is static and outlasts a test, so the test that needs no
 * spawner resets it first.
 */
#include "ui/floating_text_spawner.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"

namespace Orvik::Genericsystems {
namespace {

// The FloatingText goes on the returned root because Make looks for it there; the label sits on a
// child and is linked by handle.
engine::SceneObject& BuildText(engine::Scene& scene, engine::SceneObject* parent) {
  engine::SceneObject& root = scene.CreateObject("FloatingText", parent);
  engine::SceneObject& labelObject = scene.CreateObject("Label", &root);
  auto& label = labelObject.AddComponent<engine::ui::Label>();
  root.AddComponent<FloatingText>().text = engine::Handle<engine::ui::Label>(&label);
  return root;
}

// Creating this fixture also makes its spawner the shared instance, so with two fixtures the spawn
// calls go to the later one.
struct SpawnerScene {
  engine::Scene scene;
  FloatingTextSpawner* spawner = nullptr;

  SpawnerScene() {
    engine::Scene::BuildScope scope(scene);
    spawner = &scene.CreateObject("Spawner").AddComponent<FloatingTextSpawner>();
    spawner->floatingTextTemplate = BuildText;
  }
  // Collects the texts alive at this moment. The pointers go stale when a text is destroyed, so
  // the tests keep an object handle across steps.
  std::vector<FloatingText*> Texts() {
    std::vector<FloatingText*> out;
    scene.FindComponents(out);
    return out;
  }
};

TEST(FloatingTextSpawner, WithoutASpawnerNothingHappens) {
  FloatingTextSpawner::instance = {};
  engine::Scene scene;
  engine::SceneObject& target = scene.CreateObject("target");
  bool ended = false;
  FloatingTextSpawner::SpawnFloatingText({0, 0, 0}, {0, 1, 0}, "x");
  FloatingTextSpawner::SpawnFloatingText({0, 0, 0}, {0, 1, 0}, "x", engine::colors::White, engine::colors::Clear, 1,
                                         [&] { ended = true; });
  FloatingTextSpawner::SpawnJumpingText({0, 0, 0}, target, "x", engine::colors::White, 1, [&] { ended = true; });
  // Two seconds outlast the movements asked for above, so a tween started by mistake would have
  // ended and set the flag. The one object counted is the target.
  scene.StepSeconds(2);
  EXPECT_EQ(scene.ObjectCount(), 1u);
  EXPECT_FALSE(ended);
}

TEST(FloatingTextSpawner, TheLatestSpawnerIsTheInstance) {
  SpawnerScene a;
  SpawnerScene b;
  // The spawner of a is still alive here, so this shows replacement and not an expired handle.
  EXPECT_EQ(FloatingTextSpawner::instance.Get(), b.spawner);
}

TEST(FloatingTextSpawner, FloatingTextGlidesLinearlyFadesAndEndsOnArrival) {
  SpawnerScene s;
  int ended = 0;
  const engine::Color from{1, 0, 0, 1}, to{1, 0, 0, 0};
  FloatingTextSpawner::SpawnFloatingText({0, 0, 0}, {0, 4, 0}, "+5", from, to, 1.0f, [&] { ++ended; });
  ASSERT_EQ(s.Texts().size(), 1u);
  FloatingText& text = *s.Texts()[0];
  const engine::Handle<engine::SceneObject> object = text.Object().Self();
  EXPECT_EQ(text.text->GetText(), "+5");
  EXPECT_EQ(text.text->GetColor(), from);

  s.scene.Step(30, 1.0f / 60);  // half way: linear, so half the height
  ASSERT_TRUE(object);
  EXPECT_NEAR(object->Position().y, 2.0f, 1e-3f);
  EXPECT_EQ(ended, 0);
  // 30 + 31 steps is one more than the second needs, which leaves room for rounding in the summed
  // 1/60 steps.
  s.scene.Step(31, 1.0f / 60);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(object);
  // Further steps show that the end action does not repeat.
  s.scene.Step(60);
  EXPECT_EQ(ended, 1);
}

TEST(FloatingTextSpawner, ShortFormIsOneSecondOfOpaqueWhite) {
  SpawnerScene s;
  FloatingTextSpawner::SpawnFloatingText({1, 0, 0}, {1, 2, 0}, "hi");
  FloatingText& text = *s.Texts().at(0);
  const engine::Handle<engine::SceneObject> object = text.Object().Self();
  // 59 steps stop just short of the second, and the two below pass it.
  s.scene.Step(59);
  ASSERT_TRUE(object);
  EXPECT_EQ(text.text->GetColor(), engine::colors::White);
  s.scene.Step(2);
  EXPECT_FALSE(object);
}

TEST(FloatingTextSpawner, JumpingTextLandsOnItsTargetInHalfASecond) {
  SpawnerScene s;
  engine::SceneObject& target = s.scene.CreateObject("counter");
  target.SetPosition({5, 0, 0});
  int ended = 0;
  FloatingTextSpawner::SpawnJumpingText({0, 0, 0}, target, "star", engine::colors::Black, 2.0f, [&] { ++ended; });
  FloatingText& text = *s.Texts().at(0);
  const engine::Handle<engine::SceneObject> object = text.Object().Self();
  EXPECT_EQ(object->Parent(), &target);
  EXPECT_EQ(object->Position(), glm::vec3(0, 0, 0));  // spawned where asked, then re-parented
  EXPECT_EQ(text.text->GetColor(), engine::colors::Black);
  float highest = 0;
  // Half a second is 30 steps, so the text must survive these 29. The samples need not hit the
  // exact top of the jump, hence the tolerance on the height.
  for (int i = 0; i < 29; ++i) {
    s.scene.Step(1);
    ASSERT_TRUE(object);
    highest = std::max(highest, object->LocalPosition().y);
  }
  EXPECT_NEAR(highest, 2.0f, 0.05f);
  EXPECT_EQ(ended, 0);
  s.scene.Step(2);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(object);
}

TEST(FloatingTextSpawner, ATemplateWithoutAFloatingTextIsLoggedAndRemoved) {
  SpawnerScene s;
  s.spawner->floatingTextTemplate = [](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
    return scene.CreateObject("Plain", parent);
  };
  engine::LogCapture log;
  bool ended = false;
  FloatingTextSpawner::SpawnFloatingText({0, 0, 0}, {0, 1, 0}, "x", engine::colors::White, engine::colors::White, 1,
                                         [&] { ended = true; });
  s.scene.Step(1);
  EXPECT_TRUE(log.Contains("without a FloatingText")) << log.Text();
  EXPECT_EQ(s.scene.FindObject("Plain"), nullptr);
  // The spawn stopped before a tween was started, so waiting past the duration must not run the
  // end action.
  s.scene.StepSeconds(2);
  EXPECT_FALSE(ended);
}

}  // namespace
}  // namespace Orvik::Genericsystems
