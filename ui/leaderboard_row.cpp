/*
 * Builds one row as a fixed-size outer object with a single Placer inside, which holds all that is
 * visible: plate, badge and three labels. The outer object keeps the row's place in the list,
 * while the Placer can be taken to another parent with the whole picture. The LeaderBoardUser on
 * the outer object keeps handles to the parts, through which the texts and colours are set later.
 */
#include "ui/leaderboard_row.h"

#include "engine/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "ui/leaderboard_user.h"

namespace Orvik::UI::Leaderboard {

namespace {

// Light enough that the dark text reads on them and on the player's white.
constexpr engine::Color kPlate{0.62f, 0.68f, 0.80f, 1};
constexpr engine::Color kBadge{0.45f, 0.52f, 0.68f, 1};
constexpr engine::Color kText{0.08f, 0.10f, 0.18f, 1};

engine::ui::Label& AddLabel(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                            const engine::ui::NodeDef& def, engine::ui::HorizontalAlign align) {
  auto& label = engine::ui::CreateNode(scene, name, &parent, def).AddComponent<engine::ui::Label>("", 28, kText);
  label.align = align;
  label.wrap = false;
  label.autoSize = true;
  return label;
}

}  // namespace

engine::SceneObject& CreateLeaderboardRow(engine::Scene& scene, engine::SceneObject* parent) {
  using engine::ui::NodeDef;
  engine::SceneObject& row =
      engine::ui::CreateNode(scene, "LeaderBoardUser", parent, NodeDef::Pinned({0.5f, 0}, kLeaderboardRowSize));
  // With the pivot on the top edge, rows stack by plain multiples of their height: 0, 62, 124.
  row.GetComponent<engine::ui::Node>()->pivot = {0.5f, 0};
  auto& user = row.AddComponent<LeaderBoardUser>();
  engine::SceneObject& placer = engine::ui::CreateNode(scene, "Placer", &row, NodeDef::Fill());
  user.Placer = placer.Self();

  // The backgrounds are made before the labels so that the text lies over them.
  auto& plate = engine::ui::CreateNode(scene, "Plate", &placer, NodeDef::Fill(3)).AddComponent<engine::ui::Image>();
  plate.color = kPlate;
  plate.cornerRadius = 10;
  auto& badge = engine::ui::CreateNode(scene, "Badge", &placer, NodeDef{{0, 0}, {0, 1}, {0, 0.5f}, {110, -12}, {8, 0}})
                    .AddComponent<engine::ui::Image>();
  badge.color = kBadge;
  badge.cornerRadius = 8;
  // These are the images that turn white on the player's row; one left out would keep its normal
  // colour there.
  user.backGrounds = {&plate, &badge};

  // Uses the badge's rectangle, 8 to 118 across, so the centred rank sits in the middle of the
  // badge. Change both together.
  user.ID = &AddLabel(scene, placer, "ID", NodeDef{{0, 0}, {0, 1}, {0, 0.5f}, {110, -12}, {8, 0}},
                      engine::ui::HorizontalAlign::Center);
  user.Name = &AddLabel(scene, placer, "Name", NodeDef{{0, 0}, {1, 1}, {0, 0.5f}, {-260, -12}, {132, 0}},
                        engine::ui::HorizontalAlign::Left);
  user.Score = &AddLabel(scene, placer, "Score", NodeDef{{1, 0}, {1, 1}, {1, 0.5f}, {150, -12}, {-16, 0}},
                         engine::ui::HorizontalAlign::Right);
  return row;
}

}  // namespace Orvik::UI::Leaderboard
