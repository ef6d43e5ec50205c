/*
 * Gives each effect a lower-case name for messages, with a space in the two-word ones.
 */
#include "sdk/sound_effect.h"

namespace sdk {

std::string_view ToString(SoundEffect effect) {
  switch (effect) {
    case SoundEffect::Lift:
      return "lift";
    case SoundEffect::Place:
      return "place";
    case SoundEffect::Snap:
      return "snap";
    case SoundEffect::Complete:
      return "complete";
    case SoundEffect::Join:
      return "join";
    case SoundEffect::Sell:
      return "sell";
    case SoundEffect::PartLevel:
      return "part level";
    case SoundEffect::AreaOpen:
      return "area open";
    case SoundEffect::SpeedUp:
      return "speed up";
    case SoundEffect::Refused:
      return "refused";
    case SoundEffect::Press:
      return "press";
  }
  // Reached by a number cast to no listed effect; without a default label, compilers can warn when
  // a new effect lacks a case.
  return "unknown";
}

}  // namespace sdk
