/*
 * Init makes its controller the shared instance, replacing any earlier one.
 */
#include "core/player_controller.h"

engine::Handle<PlayerController> PlayerController::instance;

void PlayerController::Init() { instance = engine::Handle<PlayerController>(this); }
