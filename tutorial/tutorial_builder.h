#pragma once
// Builds the level's tutorial: the manager, the guide that hovers over the point to use, and the
// three board points the table gears go to. Nothing runs until the level's start-up calls Init.
#include <array>
#include <cstdint>

#include "board/board_builder.h"
#include "core/cref_brain.h"
#include "core/cref_value.h"
#include "engine/handle.h"
#include "engine/scene.h"

class TutorialManager;

/// The values the tutorial reads and resets.
struct TutorialValues {
  static constexpr const char* kGearLevel = "gearLevel";

  Orvik::Cref::CrefBOOL* tutorial = nullptr;
  /// The tutorial's own count of finished tutorial tables, not the part level: the join that ends
  /// the tutorial has already raised that.
  Orvik::Cref::CrefINT* gearLevel = nullptr;
  Orvik::Cref::CrefFLOAT* exactMoney = nullptr;
  Orvik::Cref::CrefULONG* money = nullptr;
  Orvik::Cref::CrefINT* addLevel = nullptr;
  Orvik::Cref::CrefINT* incomeLevel = nullptr;

  /// The values of brain, the flag shared with the board's; any missing is a value of its own.
  static TutorialValues From(const Orvik::Cref::CrefBrain* brain, const BoardValues& board);
};

/// The ids of the three board points the table gears go to, in step order: open points (normal,
/// in no area) where the first and last touch the main point and the middle one touches both, so
/// the first two sort their parts and all three turn. Empty without such points.
std::vector<std::int32_t> ChooseTutorialPoints(const Board& board);

/// Builds the tutorial under parent, on the board's table points.
engine::Handle<TutorialManager> BuildTutorial(engine::Scene& scene, engine::SceneObject* parent, const Board& board,
                                              const TutorialValues& values);
