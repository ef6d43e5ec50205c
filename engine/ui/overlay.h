#pragma once
// Marks an interface object under a screen root as drawn over everything (pop-ups, their
// backdrops, flying effects): it is laid out against the whole screen even when its root keeps
// to an area, and it takes no space from the 3D view.
#include "engine/component.h"

namespace engine::ui {

class Overlay : public Component {};

}  // namespace engine::ui
