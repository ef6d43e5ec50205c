/*
 * Translates SDL keycodes by range where the codes run in sequence and by a switch for the other
 * named keys.
 */
#include "engine/render/key_map.h"

#include <SDL_keycode.h>

#include "engine/input.h"

namespace engine {

int EngineKeyFromSdl(int k) {
  // Must come before the printable range, which would pass capitals through unchanged: 'A' (65)
  // becomes 'a' (97).
  if (k >= 'A' && k <= 'Z') return k - 'A' + 'a';
  if (k >= 32 && k < 127) return k;  // SDL gives printable keys their (lower-case) ASCII code
  switch (k) {
    case SDLK_ESCAPE:
      return keys::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return keys::Enter;
    case SDLK_TAB:
      return keys::Tab;
    case SDLK_BACKSPACE:
      return keys::Backspace;
    case SDLK_LEFT:
      return keys::Left;
    case SDLK_RIGHT:
      return keys::Right;
    case SDLK_UP:
      return keys::Up;
    case SDLK_DOWN:
      return keys::Down;
    case SDLK_LSHIFT:
      return keys::LeftShift;
    case SDLK_LCTRL:
      return keys::LeftCtrl;
    case SDLK_LALT:
      return keys::LeftAlt;
    default:
      break;
  }
  // Needs the engine's function keys to be consecutive too: SDLK_F3 gives keys::F1 + 2.
  if (k >= SDLK_F1 && k <= SDLK_F12) return keys::F1 + (k - SDLK_F1);
  return -1;
}

}  // namespace engine
