#pragma once
// Builds the debug panel (hidden until Tab) on a screen root of its own, over the display and
// its pop-ups: the gear spawners, the money input, the window size, and the buttons for the
// start over, the display's toggle, the data export and the sample and ad test scenes.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/result.h"
#include "engine/scene.h"

class UI_HackUI;

struct HackUIOptions {
  /// The content's part levels: the drop-downs list 1 to this (the numbers the game shows).
  std::int32_t partLevels = 0;
  /// Writes the data files and returns the folder written, or why nothing was; without it the
  /// export button says so.
  std::function<engine::Result<std::string>()> exportData;
};

/// Over the display and the settings, under the consent dialog and a test ad.
inline constexpr int kHackUISortOrder = 50;

UI_HackUI& BuildHackUI(engine::Scene& scene, const HackUIOptions& options);
