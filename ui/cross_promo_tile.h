#pragma once
// The cross-promotion tile in a corner of the display: one of the studio's other games, its
// poster and name, a bar with its clip's progress, and a tap opens its store page. It removes
// itself when the list holds nothing to show.
#include <cstdint>

#include "engine/scene.h"

namespace Quorvel {
class CPButton;
}

inline constexpr const char* kCrossPromoTile = "CrossPromoTile";

/// Builds the tile under the display's standing root `hud`.
Quorvel::CPButton& BuildCrossPromoTile(engine::Scene& scene, engine::SceneObject& hud);
