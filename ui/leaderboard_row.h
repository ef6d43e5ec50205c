#pragma once
// The leaderboard's row template: a LeaderBoardUser with its labels and backgrounds under a
// Placer that fills the row.
#include <glm/vec2.hpp>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace Orvik::UI::Leaderboard {

/// Interface units; rows stack at this height.
inline constexpr glm::vec2 kLeaderboardRowSize{520, 62};

/// Builds one row under parent (an object with a LeaderBoardUser); its values are empty until Build.
engine::SceneObject& CreateLeaderboardRow(engine::Scene& scene, engine::SceneObject* parent);

}  // namespace Orvik::UI::Leaderboard
