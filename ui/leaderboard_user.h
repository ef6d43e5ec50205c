#pragma once
// One row of the leaderboard: rank, score and name over tinted backgrounds, all under `Placer`,
// the part that is lifted out and moved while the player's entry climbs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/random.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace Orvik::UI::Leaderboard {

class LeaderBoardUser : public engine::Component {
 public:
  static constexpr const char* kPlayerName = "YOU";

  engine::Handle<engine::ui::Label> ID;
  engine::Handle<engine::ui::Label> Score;
  engine::Handle<engine::ui::Label> Name;
  engine::Handle<engine::SceneObject> Placer;
  std::vector<engine::Handle<engine::ui::Image>> backGrounds;

  /// "#<id>", the score, and "YOU" on white for the player; another row takes a name drawn from
  /// Data::allNicks (a key, then a name under it).
  void Build(std::int32_t _score, std::int32_t _id, bool User, engine::Random& random);
  void UpdateValues(std::string _score, std::string _ID);
};

}  // namespace Orvik::UI::Leaderboard
