#pragma once
#include <glm/vec2.hpp>

namespace engine {
class Scene;
}

namespace engine::ui {

/// Tells every camera (its viewport) and every interface root the size of the screen in pixels.
/// The window calls it before each frame, so screen conversions in game code match the drawing.
void SetScreenSize(Scene& scene, glm::vec2 pixels);

}  // namespace engine::ui
