#pragma once
// Builds the pop-ups that offer rewarded ads on a layer of their own over the display: the timed
// offers (one per boost button), the merge offer and the gear-area offer, each a card with a
// reward button and a no-thanks button, and the UI_AdUI the ads handler opens them through.
#include <memory>

#include "engine/scene.h"

struct BoardAssets;
struct TimedOffers;
class UI_AdUI;

/// Names of the pop-ups' buttons, for ClickByName: the offers' get buttons end in their index.
inline constexpr const char* kOfferGetButton = "OfferGetButton";
inline constexpr const char* kMergeGetButton = "MergeGetButton";
inline constexpr const char* kGearAreaGetButton = "GearAreaGetButton";
inline constexpr const char* kNoThanksButton = "NoThanksButton";

/// Over the display (1) and the settings cog (2), under the settings panel.
inline constexpr int kAdPopUpsSortOrder = 3;

/// Without offers no timed offer opens; the merge offer's gear takes its colour from `board`.
UI_AdUI& BuildAdUI(engine::Scene& scene, std::shared_ptr<const TimedOffers> offers,
                   std::shared_ptr<const BoardAssets> board);
