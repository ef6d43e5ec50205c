#pragma once
// The leaderboard panel: generated scores by rank, the player's entry placed among them by the
// stored total, and on Reveal a list that slides the player's row from its old rank to its new
// one while the score counts up.
#include <cstdint>
#include <vector>

#include "core/cref_loader.h"
#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/template_registry.h"
#include "ui/leaderboard_curve.h"
#include "ui/leaderboard_user.h"

namespace engine::ui {
class Label;
}

namespace Orvik::UI::Leaderboard {

class LeaderboardController : public engine::Component {
 public:
  /// Makes one row under the parent it is given; the row carries a LeaderBoardUser.
  engine::TemplateRegistry::Builder rowTemplate;
  engine::Handle<engine::SceneObject> ScrollPanel;
  engine::Handle<engine::SceneObject> UpdatingPanel;
  engine::Handle<engine::ui::Label> ScoreText;
  engine::Handle<engine::ui::Label> MaxScoreText;
  engine::Handle<engine::ui::Label> titleText;
  Curve slideAnim;
  engine::Handle<Orvik::Cref::Helper::CrefLoader> loader;
  Orvik::Cref::CrefINT* nuberOfUser = nullptr;
  Orvik::Cref::CrefINT* maxScoreClampValue = nullptr;
  Orvik::Cref::CrefINT* playerMaxLevelScore = nullptr;
  Orvik::Cref::CrefINT* playerInLevelScore = nullptr;
  Orvik::Cref::CrefINT* playerTotalScore = nullptr;
  Curve ScoreCurve;

  std::vector<engine::Handle<LeaderBoardUser>> _userspool;
  engine::Handle<LeaderBoardUser> oldUser;
  engine::Handle<LeaderBoardUser> newUser;
  std::int32_t OldUserRank = -1;
  std::int32_t NewUserRank = -1;

  /// Loads the stored values, builds the scores and hides the panel.
  void OnCreate() override;
  /// Generates Data::scores from ScoreCurve for nuberOfUser entries (clamped to [24, 100,000]).
  void Build();
  /// Shows the panel with the player's entry moving from the stored total's rank to the rank of
  /// the total with the level score added, then stores the new total.
  void Reveal();

  /// The slide of the last Reveal is still running.
  bool IsSliding() const;

 private:
  LeaderBoardUser* MakeRow(std::int32_t score, std::int32_t rank, bool isPlayer);
  void MakeRows(std::int32_t first, std::int32_t last);
  void DropRow(engine::Handle<LeaderBoardUser>& row);
  void LayOutRows();
  void ShowUpdating(bool shown);
  engine::Routine Slide(std::int32_t oldTotal, std::int32_t newTotal);

  engine::RoutineHandle slide_;
};

}  // namespace Orvik::UI::Leaderboard
