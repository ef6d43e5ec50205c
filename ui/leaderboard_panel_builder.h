#pragma once
// Builds the whole leaderboard panel: a full-screen board with a header (title, level score,
// best score), the scrolling list between covers, and the "updating" notice. For scenes that
// show the board; the panel starts hidden, as the controller leaves it.
#include "core/cref_value.h"
#include "ui/leaderboard_content.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace Orvik::UI::Leaderboard {

class LeaderboardController;

/// The five stored values the board reads and writes; they outlive the panel.
struct LeaderboardValues {
  Orvik::Cref::CrefINT* nuberOfUser = nullptr;
  Orvik::Cref::CrefINT* maxScoreClampValue = nullptr;
  Orvik::Cref::CrefINT* playerMaxLevelScore = nullptr;
  Orvik::Cref::CrefINT* playerInLevelScore = nullptr;
  Orvik::Cref::CrefINT* playerTotalScore = nullptr;
};

/// Builds the panel under parent (an interface root or one of its objects) and wakes it: the
/// controller loads the values, builds the scores and hides the panel.
LeaderboardController& BuildLeaderboardPanel(engine::Scene& scene, engine::SceneObject* parent,
                                             const LeaderboardContent& content, const LeaderboardValues& values);

}  // namespace Orvik::UI::Leaderboard
