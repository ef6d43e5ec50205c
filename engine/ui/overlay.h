#pragma once
// Marks an interface object under a screen root as drawn over everything (pop-ups, their
// backdrops, flying effects, pointing hands): it is no standing piece of its root's display and
// takes no space from the 3D view. As a child of its root it is laid out against the whole
// screen even when the root keeps to an area.
#include "engine/component.h"

namespace engine::ui {

class Overlay : public Component {};

}  // namespace engine::ui
