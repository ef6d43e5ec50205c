/*
 * Checks which level the two static handles name as levels are initialised and destroyed. The base
 * class's handle follows whichever level was initialised last, while the example's own handle
 * follows examples only.
 */
#include "samples/example_level_manager.h"

#include <gtest/gtest.h>

#include "engine/scene.h"
#include "samples/counter_level.h"

namespace Orvik::Samples {
namespace {

using Orvik::Core::LevelManager;

TEST(ExampleLevelManager, InitLevelMakesItBothInstancesUntilItGoes) {
  engine::Scene scene;
  auto& first = scene.CreateObject("First").AddComponent<ExampleLevelManager>();
  auto& second = scene.CreateObject("Second").AddComponent<ExampleLevelManager>();
  first.InitLevel();
  EXPECT_EQ(ExampleLevelManager::instance.Get(), &first);
  EXPECT_EQ(LevelManager::instance.Get(), &first);
  second.InitLevel();
  EXPECT_EQ(ExampleLevelManager::instance.Get(), &second);
  EXPECT_EQ(LevelManager::instance.Get(), &second);

  // Another kind of level takes the shared instance only.
  auto& counter = scene.CreateObject("Counter").AddComponent<CounterLevel>();
  counter.InitLevel();
  EXPECT_EQ(LevelManager::instance.Get(), &counter);
  EXPECT_EQ(ExampleLevelManager::instance.Get(), &second);

  scene.DestroyImmediate(second.Object());
  // Nothing reset this handle by hand: it is empty because its target was destroyed. The shared
  // one already named the counter, so it is unaffected.
  EXPECT_FALSE(ExampleLevelManager::instance);
  EXPECT_EQ(LevelManager::instance.Get(), &counter);
}

}  // namespace
}  // namespace Orvik::Samples
