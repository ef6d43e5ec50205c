#pragma once
// The game's scenes by build index (engine::SceneList): the program adds them in this order.
namespace scene_index {

constexpr int kLogo = 0;
constexpr int kGame = 1;
constexpr int kSamples = 2;  // debug tools only
constexpr int kAdTest = 3;   // debug tools only

constexpr const char* kNames[] = {"Logo", "Game", "Samples", "AdTest"};

}  // namespace scene_index
