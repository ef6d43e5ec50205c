#pragma once
// The short sounds the game plays, one per kind of action.
#include <cstddef>
#include <string_view>

namespace sdk {

enum class SoundEffect {
  Lift,       ///< a gear is picked up
  Place,      ///< a gear is put down on a point
  Snap,       ///< a part snaps onto a gear
  Complete,   ///< a gear has all its parts
  Join,       ///< two gears become one
  Sell,       ///< coins for a sold gear
  PartLevel,  ///< the part level rises
  AreaOpen,   ///< a locked area opens
  SpeedUp,    ///< a tap speeds the board up
  Refused,    ///< not enough money, a full point
  Press,      ///< a card or button press
};

inline constexpr std::size_t kSoundEffectCount = 11;

/// "lift", "place", ...; "unknown" for a value outside the list.
std::string_view ToString(SoundEffect effect);

}  // namespace sdk
