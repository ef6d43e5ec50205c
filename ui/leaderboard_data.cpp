/*
 * Holds the single definition of the board's shared data; the scores and name lists start empty,
 * and the animal names are fixed here.
 */
#include "ui/leaderboard_data.h"

namespace Orvik::UI::Leaderboard {

std::vector<std::int32_t> Data::scores;
std::vector<NickList> Data::allNicks;
const std::array<std::string_view, 29> Data::animals = {
    "Otter",  "Badger", "Falcon", "Lynx",    "Heron",  "Marten", "Ibex",  "Gecko",  "Puffin", "Walrus",
    "Bison",  "Coyote", "Dingo",  "Ferret",  "Gibbon", "Jackal", "Koala", "Lemur",  "Mole",   "Newt",
    "Ocelot", "Panda",  "Quokka", "Raccoon", "Stoat",  "Tapir",  "Vole",  "Wombat", "Yak"};

}  // namespace Orvik::UI::Leaderboard
