#include "engine/assert.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/handle.h"
#include "engine/result.h"
#include "engine/scene.h"

namespace engine {
namespace {

// Each mistake aborts in every build type, with the message and where it was caught.

TEST(OwnMistakeDeathTest, ArrowOnAnEmptyHandle) {
  Scene scene;
  SceneObject& object = scene.CreateObject("gear");
  Handle<SceneObject> handle(&object);
  EXPECT_EQ(handle->Name(), "gear");
  scene.DestroyImmediate(object);
  EXPECT_DEATH(handle->Name(),
               "handle\\.h:[0-9]+: .*Handle used after its object was destroyed.*check it after every wait");
  EXPECT_DEATH(Handle<SceneObject>()->Name(), "Handle used after its object was destroyed");
}

TEST(OwnMistakeDeathTest, ErrorMessageOfAValue) {
  Result<int> value = 7;
  EXPECT_DEATH((void)value.ErrorMessage(), "Result::ErrorMessage\\(\\) called on a value: check Ok\\(\\) first");
  Result<int> error = Fail("no");
  EXPECT_EQ(error.ErrorMessage(), "no");
  EXPECT_DEATH((void)error.Value(), "Result::Value\\(\\) called on an error: check Ok\\(\\) first");
}

class StepsTheScene : public Component {
 public:
  void OnFrame() override { GetScene().Frame(1.0f / 60); }
};

TEST(OwnMistakeDeathTest, FrameFromInsideAFrame) {
  Scene scene;
  scene.CreateObject("bad").AddComponent<StepsTheScene>();
  EXPECT_DEATH(scene.Step(1), "Scene::Frame called during a frame: step the scene only from the loop that owns it");
}

// SDK callbacks arrive on other threads; touching the scene there must be caught, not raced.
TEST(OwnMistakeDeathTest, SceneCallsFromAnotherThread) {
  Scene scene;
  SceneObject& object = scene.CreateObject("gear");
  const char* const kFix = "a scene call came from another thread; hand the work to scene\\.Queue\\(\\)\\.Enqueue";
  auto offThread = [](auto call) {
    std::thread worker(call);
    worker.join();
  };
  EXPECT_DEATH(offThread([&] { scene.CreateObject("late"); }), kFix);
  EXPECT_DEATH(offThread([&] { scene.Destroy(object); }), kFix);
  EXPECT_DEATH(offThread([&] { scene.Frame(1.0f / 60); }), kFix);
  // The queue is the way in from other threads.
  offThread([&] { scene.Queue().Enqueue([&] { scene.CreateObject("queued"); }); });
  scene.Step(1);
  EXPECT_NE(scene.FindObject("queued"), nullptr);
}

}  // namespace
}  // namespace engine
