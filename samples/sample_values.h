#pragma once
// The samples' own Cref values. Their ids all begin with "Sample", so their files sit beside the
// player's without touching them, and the values are never in the game's registry. They live for
// the whole run, as the registry's do, and are shared by every visit to the samples.
#include "core/cref_value.h"
#include "ui/leaderboard_content.h"
#include "ui/leaderboard_panel_builder.h"

namespace Orvik::Samples {

struct SampleValues {
  Orvik::Cref::CrefINT* rndVal = nullptr;
  /// Also the leaderboard's level score, so R shows what the presses earned.
  Orvik::Cref::CrefINT* playerInlevelScore = nullptr;
  Orvik::Cref::CrefULONG* playerMoney = nullptr;
  Orvik::Cref::CrefEvent* revealLeadderBoard = nullptr;
  Orvik::Cref::CrefEvent* WinGameEvent = nullptr;
  Orvik::Cref::CrefEvent* LoseGameEvent = nullptr;
  Orvik::Cref::CrefEvent* EndLevelEvent = nullptr;
  Orvik::UI::Leaderboard::LeaderboardValues leaderboard;
};

/// "Sample" followed by the id with its first letter in capitals.
std::string SampleId(std::string_view id);

/// The samples' values; the leaderboard's take their defaults from its content.
SampleValues GetSampleValues(const Orvik::UI::Leaderboard::LeaderboardContent& leaderboard);

}  // namespace Orvik::Samples
