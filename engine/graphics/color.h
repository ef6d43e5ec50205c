#pragma once
// Colours are linear RGBA in [0, 1]; a plain glm vector so tweens and blends work on it directly.
#include <glm/vec4.hpp>
#include <optional>
#include <string_view>

namespace engine {

using Color = glm::vec4;

namespace colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
}  // namespace colors

/// "#rgb", "#rrggbb", "#rrggbbaa" or one of the names red, green, blue, white, black, yellow,
/// cyan, magenta, orange, grey/gray, clear; nothing for anything else.
std::optional<Color> ParseColor(std::string_view text);
/// The same colour as a grey of equal brightness (Rec. 709 weights), alpha kept.
Color Greyscale(Color c);
/// Packs to 0xAABBGGRR, the byte order of ImGui and of RGBA images in memory.
unsigned PackRgba(Color c);

}  // namespace engine
