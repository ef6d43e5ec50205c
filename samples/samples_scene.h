#pragma once
// The samples scene (debug tools only): the framework's sample components on a small stage, with
// the leaderboard, a shuttling obstacle, a placeholder ad billboard and a way back to the game.
#include "ui/leaderboard_content.h"

namespace engine {
class Scene;
}
namespace Orvik::UI::Leaderboard {
class LeaderboardController;
}
namespace Orvik::Genericsystems {
class ObstacleMover;
}
class AdUnitHider;

namespace Orvik::Samples {

class CounterLevel;
class CrefTester;
class ExampleLevelManager;

/// What the builder made, for whoever wants to drive it.
struct SamplesScene {
  CounterLevel* counter = nullptr;
  ExampleLevelManager* example = nullptr;
  CrefTester* tester = nullptr;
  Orvik::UI::Leaderboard::LeaderboardController* leaderboard = nullptr;
  Orvik::Genericsystems::ObstacleMover* obstacle = nullptr;
  AdUnitHider* adHider = nullptr;  ///< only with hideSceneAds
};

/// Builds the samples into scene. With hideSceneAds the billboard's ad surface is painted over,
/// for clean captures.
SamplesScene BuildSamplesScene(engine::Scene& scene, const Orvik::UI::Leaderboard::LeaderboardContent& leaderboard,
                               bool hideSceneAds);

}  // namespace Orvik::Samples
