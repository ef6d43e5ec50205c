#include "ui/ui_sell_all.h"

#include <vector>

#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/placement_point_manager.h"
#include "board/placement_point_save_handler.h"
#include "engine/log.h"
#include "sdk/sound_board.h"

void UI_SellAll::OnPressed() {
  lastSold_ = 0;
  ++presses_;
  if (GearManager* gears = GearManager::instance.Get()) {
    // Only gears standing on their points come back, each unable to be lifted again, so every
    // one sold sends exactly one star.
    for (Gear* gear : gears->SellAllCompleted()) {
      gear->SellMovement();
      ++lastSold_;
    }
    if (lastSold_ > 0) sdk::SoundBoard::Play(sdk::SoundEffect::Sell);
  } else {
    engine::LogWarning("sell all: no gear manager in this level; nothing is sold");
  }
  const PlacementPointManager* board = PlacementPointManager::instance.Get();
  if (PlacementPointSaveHandler* save = board ? board->GetPlacementPointSaveHandler() : nullptr) {
    save->SaveEverythingInHere();
  } else {
    engine::LogWarning("sell all: no board save in this level; the board is not saved");
  }
}
