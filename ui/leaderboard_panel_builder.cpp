/*
 * Assembles the panel's object tree and connects it to the controller. The list is made first and
 * the header and footer after it, so that they cover the rows that scroll past its ends. The
 * loader and the controller are added last, when the labels and objects they refer to exist. The
 * controller receives handles to those, copies of the two curves and pointers to the stored
 * values, and makes its rows later through the template given here.
 */
#include "ui/leaderboard_panel_builder.h"

#include "core/cref_loader.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "ui/leaderboard_controller.h"
#include "ui/leaderboard_row.h"

namespace Orvik::UI::Leaderboard {

namespace {

constexpr float kHeaderHeight = 230;
constexpr float kFooterHeight = 110;
// The covers reach this far past the panel, so rows scrolled out of the list never show.
constexpr float kCoverReach = 6000;
constexpr engine::Color kBoard{0.10f, 0.12f, 0.20f, 1};
constexpr engine::Color kList{0.16f, 0.19f, 0.29f, 1};
constexpr engine::Color kGold{1.0f, 0.82f, 0.30f, 1};
constexpr engine::Color kPale{0.78f, 0.82f, 0.92f, 1};

// Wrapping is off so that a large score stays on one line of its fixed-height box.
engine::ui::Label& AddLabel(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                            const engine::ui::NodeDef& def, const char* text, float size, engine::Color color) {
  auto& label = engine::ui::CreateNode(scene, name, &parent, def).AddComponent<engine::ui::Label>(text, size, color);
  label.wrap = false;
  return label;
}

}  // namespace

LeaderboardController& BuildLeaderboardPanel(engine::Scene& scene, engine::SceneObject* parent,
                                             const LeaderboardContent& content, const LeaderboardValues& values) {
  using engine::ui::NodeDef;
  // Stays open until the function returns, so the board's handles, curves and values are all set
  // before the panel wakes and the controller starts to use them.
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& panel = engine::ui::CreateNode(scene, "Leaderboard", parent, NodeDef::Fill());
  panel.AddComponent<engine::ui::Panel>(kBoard, 0);

  // The list fills what header and footer leave. On a panel 1000 high it is 1000 - 340 = 660 high
  // with its centre moved down by (230 - 110) / 2 = 60, so it runs from 230 to 890.
  engine::SceneObject& list = engine::ui::CreateNode(scene, "List", &panel,
                                                     NodeDef{{0, 0},
                                                             {1, 1},
                                                             {0.5f, 0.5f},
                                                             {0, -(kHeaderHeight + kFooterHeight)},
                                                             {0, (kHeaderHeight - kFooterHeight) / 2}});
  list.AddComponent<engine::ui::Panel>(kList, 0);
  engine::SceneObject& scroll =
      engine::ui::CreateNode(scene, "ScrollPanel", &list, NodeDef::Pinned({0.5f, 0}, {kLeaderboardRowSize.x, 10}));
  // Measures the scroll's position from its top edge, as the rows do with theirs, so that a row's
  // offset can be cancelled by the opposite offset here.
  scroll.GetComponent<engine::ui::Node>()->pivot = {0.5f, 0};

  // The pivot is the bottom edge, placed 230 below the panel's top; the extra 6000 reach upwards
  // out of the panel.
  engine::SceneObject& header =
      engine::ui::CreateNode(scene, "Header", &panel,
                             NodeDef{{0, 0}, {1, 0}, {0.5f, 1}, {0, kHeaderHeight + kCoverReach}, {0, kHeaderHeight}});
  header.AddComponent<engine::ui::Panel>(kBoard, 0);
  // Tied to the bottom 230 units of the header, the part inside the panel, so the labels can be
  // placed from the visible top and ignore the reach of the cover.
  engine::SceneObject& headerBody =
      engine::ui::CreateNode(scene, "HeaderBody", &header, NodeDef{{0, 1}, {1, 1}, {0.5f, 1}, {0, kHeaderHeight}, {}});
  auto& title = AddLabel(scene, headerBody, "Title", NodeDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 20}},
                         "LEADERBOARD", 56, kGold);
  AddLabel(scene, headerBody, "ScoreCaption", NodeDef{{0, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {0, 110}}, "LEVEL SCORE",
           26, kPale);
  // Level score and best score each take one half of the width. Their texts start empty and are
  // reached through the controller's handles.
  auto& score = AddLabel(scene, headerBody, "ScoreText", NodeDef{{0, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {0, 150}}, "",
                         48, engine::colors::White);
  AddLabel(scene, headerBody, "MaxScoreCaption", NodeDef{{0.5f, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 110}}, "BEST", 26,
           kPale);
  auto& best = AddLabel(scene, headerBody, "MaxScoreText", NodeDef{{0.5f, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 150}}, "",
                        48, engine::colors::White);

  // The header's mirror image: its top edge lies 110 above the panel's bottom and the reach goes
  // downwards.
  engine::SceneObject& footer =
      engine::ui::CreateNode(scene, "Footer", &panel,
                             NodeDef{{0, 1}, {1, 1}, {0.5f, 0}, {0, kFooterHeight + kCoverReach}, {0, -kFooterHeight}});
  footer.AddComponent<engine::ui::Panel>(kBoard, 0);
  // Made after the footer, so the notice lies on top of it, 55 units up from the bottom edge.
  engine::SceneObject& updating = engine::ui::CreateNode(
      scene, "UpdatingPanel", &panel, NodeDef::Pinned({0.5f, 1}, {420, 70}, {0, -kFooterHeight / 2}));
  updating.AddComponent<engine::ui::Panel>(kList, 14);
  AddLabel(scene, updating, "UpdatingText", NodeDef::Fill(6), "Updating...", 32, kPale);

  auto& loader = panel.AddComponent<Orvik::Cref::Helper::CrefLoader>();
  // These must be the same five values that the board is given below.
  loader.crefs = {values.nuberOfUser, values.maxScoreClampValue, values.playerMaxLevelScore, values.playerInLevelScore,
                  values.playerTotalScore};
  auto& board = panel.AddComponent<LeaderboardController>();
  // Captures nothing, so it can still make rows long after this function and its arguments are
  // gone.
  board.rowTemplate = [](engine::Scene& s, engine::SceneObject* p) -> engine::SceneObject& {
    return CreateLeaderboardRow(s, p);
  };
  board.ScrollPanel = scroll.Self();
  board.UpdatingPanel = updating.Self();
  board.ScoreText = &score;
  board.MaxScoreText = &best;
  board.titleText = &title;
  // The curves are copied, so the content may go once the panel is built; the stored values are
  // only pointed to and may not.
  board.slideAnim = content.slideAnim;
  board.ScoreCurve = content.ScoreCurve;
  board.loader = &loader;
  board.nuberOfUser = values.nuberOfUser;
  board.maxScoreClampValue = values.maxScoreClampValue;
  board.playerMaxLevelScore = values.playerMaxLevelScore;
  board.playerInLevelScore = values.playerInLevelScore;
  board.playerTotalScore = values.playerTotalScore;
  return board;
}

}  // namespace Orvik::UI::Leaderboard
