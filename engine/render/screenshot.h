#pragma once
// Reading back what was drawn, before the buffers are swapped.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/result.h"

namespace engine {

/// RGBA bytes of the back buffer, rows from the top, alpha forced opaque.
std::vector<std::uint8_t> ReadPixels(glm::ivec2 size);
/// Writes the back buffer as a PNG (stb_image_write), atomically: a failed write leaves no torn file.
Status WriteScreenshot(const std::filesystem::path& path, glm::ivec2 size);

}  // namespace engine
