#pragma once
#include "engine/camera.h"

namespace engine {

class Scene;

/// The camera the game is seen through: the active, enabled, non-overlay camera of lowest
/// depth (the first made, on equal depth); nullptr when there is none.
Camera* FindMainCamera(const Scene& scene);

}  // namespace engine
