#pragma once
// The game's level: initialises the board and every gameplay system in one fixed order, each
// step relying on the ones before it.
#include <string>
#include <vector>

#include "core/level_manager.h"
#include "core/player_controller.h"

class RavelockLevelManager : public Orvik::Core::LevelManager {
 public:
  engine::Handle<PlayerController> playerController;

  void InitLevel() override;

  /// The steps InitLevel went through, in order; a step whose system is missing ends in " (absent)".
  const std::vector<std::string>& InitTrace() const { return initTrace_; }

 private:
  std::vector<std::string> initTrace_;
};
