#pragma once
// Stand-in visuals for the window until the board draws itself: gears of a few part levels on
// their placement points, turning, a light, and a small interface (a money label, a button that
// throws confetti over a gear, a switch that greys the gears out).
#include "engine/scene.h"

namespace app {

/// Adds the demo to the scene; uses the scene's main camera, or makes one when there is none.
void BuildDemoScene(engine::Scene& scene);

}  // namespace app
