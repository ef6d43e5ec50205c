#pragma once
// The no-connection panel: a full-screen cover with a Retry button, on a screen root of its own
// over the game's display (under the consent dialog and the test ads). Built hidden; the ads
// handler shows it while the internet is out of reach.
#include "engine/scene.h"

namespace OrvikAds {

inline constexpr const char* kNoConnectionPanel = "NoConnectionPanel";
inline constexpr const char* kNoConnectionRetryButton = "NoConnectionRetryButton";
inline constexpr int kNoConnectionSortOrder = 50;

/// Builds the panel (hidden) and returns the object the handler shows; Retry checks again.
engine::SceneObject& BuildNoConnectionPanel(engine::Scene& scene);

}  // namespace OrvikAds
