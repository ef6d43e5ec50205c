#pragma once
// SDL key codes to the engine's (engine/input.h): printable keys keep their ASCII code.

namespace engine {

/// The engine key code of an SDL keycode, or -1 for keys the engine does not name.
int EngineKeyFromSdl(int sdlKeycode);

}  // namespace engine
