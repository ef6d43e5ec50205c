/*
 * Gives each listed multiplier gear its turning speed: a board speed of 3 becomes -30.
 */
#include "board/multiplier_gear_manager.h"

#include "board/multiplier_gear.h"

engine::Handle<MultiplierGearManager> MultiplierGearManager::instance;

void MultiplierGearManager::UpdateSpeed(float newSpeed) {
  for (const auto& h : multiplierGears) {
    if (MultiplierGear* m = h.Get()) m->rotateAmount.y = newSpeed * -10.0f;
  }
}
