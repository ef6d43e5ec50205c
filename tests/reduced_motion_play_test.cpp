// Reduced motion through a join and a sale on the real board: no punches and no particle bursts,
// and the gears end where they end with it off.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "board/gear.h"
#include "engine/graphics/particle_burst.h"
#include "engine/tween_runner.h"
#include "tests/input_test_board.h"
#include "ui/ui_sell_all.h"

namespace {

using input_test::InputBoard;

const std::vector<int> kLevel3{3, 3, 3, 3, 3, 3};

struct Outcome {
  int framesWithParticles = 0;
  int framesWithATippedBody = 0;
  std::vector<std::vector<int>> levels;  // per point 1..12
  std::vector<glm::vec3> positions;      // of every gear left
};

Outcome JoinAndSell(bool reduced) {
  InputBoard b;
  b.t.scene.Tweens().SetReducedMotion(reduced);
  b.Frames(60);  // the opened areas' bursts of the board's set-up end
  b.t.Stand(6, kLevel3);
  b.t.Stand(8, kLevel3);
  b.t.Stand(5, kLevel3);
  Outcome out;
  auto sample = [&] {
    std::vector<engine::ParticleBurst*> bursts;
    b.t.scene.FindComponents(bursts);
    for (const auto* p : bursts) {
      if (p->IsPlaying()) {
        ++out.framesWithParticles;
        break;
      }
    }
    std::vector<Gear*> gears;
    b.t.scene.FindComponents(gears);
    for (const Gear* g : gears) {
      const engine::SceneObject* body = g->root.Get();
      // Gears spin about their up axis as they play; a punch tips them off it.
      const glm::vec3 up = body ? body->LocalRotation() * glm::vec3(0, 1, 0) : glm::vec3(0, 1, 0);
      if (glm::distance(up, glm::vec3(0, 1, 0)) > 1e-4f) {
        ++out.framesWithATippedBody;
        break;
      }
    }
  };
  b.DragTo(6, 8);
  for (int i = 0; i < 120; ++i) {
    b.Frames(1);
    sample();
  }
  b.t.scene.CreateObject("SellAll").AddComponent<UI_SellAll>().OnPressed();
  for (int i = 0; i < 240; ++i) {
    b.Frames(1);
    sample();
  }
  for (int id = 1; id <= 12; ++id) out.levels.push_back(b.t.Levels(id));
  std::vector<Gear*> gears;
  b.t.scene.FindComponents(gears);
  for (const Gear* g : gears) out.positions.push_back(g->Object().Position());
  return out;
}

TEST(ReducedMotion, AJoinAndASaleKeepStillAndEndWhereTheyWouldHaveEnded) {
  const Outcome full = JoinAndSell(false);
  const Outcome reduced = JoinAndSell(true);
  EXPECT_GT(full.framesWithParticles, 0) << "with full motion the join and the sale burst";
  EXPECT_GT(full.framesWithATippedBody, 0) << "with full motion the sold gears punch";
  EXPECT_EQ(reduced.framesWithParticles, 0);
  EXPECT_EQ(reduced.framesWithATippedBody, 0);
  EXPECT_EQ(reduced.levels, full.levels);
  ASSERT_EQ(reduced.positions.size(), full.positions.size());
  for (std::size_t i = 0; i < full.positions.size(); ++i)
    EXPECT_LT(glm::distance(reduced.positions[i], full.positions[i]), 1e-5f) << i;
}

}  // namespace
