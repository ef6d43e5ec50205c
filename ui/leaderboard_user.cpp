/*
 * Fills a leaderboard row's labels, writing to each only if its handle still resolves, so a
 * missing label leaves the others to be set as usual.
 */
#include "ui/leaderboard_user.h"

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/leaderboard_data.h"

namespace Orvik::UI::Leaderboard {

void LeaderBoardUser::Build(std::int32_t _score, std::int32_t _id, bool User, engine::Random& random) {
  if (engine::ui::Label* id = ID.Get()) id->SetText("#" + std::to_string(_id));
  if (engine::ui::Label* score = Score.Get()) score->SetText(std::to_string(_score));
  std::string name;
  if (User) {
    for (const engine::Handle<engine::ui::Image>& image : backGrounds) {
      if (engine::ui::Image* i = image.Get()) i->SetColor(engine::colors::White);
    }
    name = kPlayerName;
  } else if (Data::allNicks.empty()) {
    engine::LogWarning("Leaderboard: no name lists are loaded; row #", _id, " shows no name");
  } else {
    // The list is drawn first and a name inside it second, so a name's chance hangs on the length
    // of its own list, not on the total number of names.
    const NickList& list =
        Data::allNicks[static_cast<std::size_t>(random.Range(0, static_cast<int>(Data::allNicks.size())))];
    // An empty list leaves the name blank, and the name label is then set to that blank text.
    if (!list.names.empty())
      name = list.names[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.names.size())))];
  }
  if (engine::ui::Label* label = Name.Get()) label->SetText(std::move(name));
}

void LeaderBoardUser::UpdateValues(std::string _score, std::string _ID) {
  if (engine::ui::Label* score = Score.Get()) score->SetText(std::move(_score));
  if (engine::ui::Label* id = ID.Get()) id->SetText(std::move(_ID));
}

}  // namespace Orvik::UI::Leaderboard
