/*
 * Builds the look of a part from a JSON object, stopping at the first bad member with a message
 * that starts with the source. Only the colour is required; the mark's shape, count and colour are
 * optional.
 */
#include "parts/gear_part_look.h"

#include <nlohmann/json.hpp>

namespace {

// A missing member is an error here, so a caller with an optional colour has to test for it first.
engine::Result<engine::Color> ColorMember(const nlohmann::json& json, const char* name, std::string_view source) {
  auto it = json.find(name);
  if (it == json.end() || !it->is_string()) {
    return engine::Fail(std::string(source) + ": \"" + name + "\" must be a colour such as \"#e69f00\"");
  }
  auto color = engine::ParseColor(it->get<std::string>());
  if (!color)
    return engine::Fail(std::string(source) + ": \"" + name + "\" is not a colour: " + it->get<std::string>());
  return *color;
}

}  // namespace

engine::Color ContrastingMark(engine::Color background) {
  // A grey value of 0.6 gets the near-black mark and 0.3 the white one; exactly 0.45 gets white.
  return engine::Greyscale(background).r > 0.45f ? engine::Color{0.08f, 0.08f, 0.1f, 1} : engine::Color{1, 1, 1, 1};
}

engine::Result<GearPartLook> GearPartLook::FromJson(const nlohmann::json& json, std::string_view source) {
  if (!json.is_object()) return engine::Fail(std::string(source) + ": expected an object");
  GearPartLook look;
  auto color = ColorMember(json, "color", source);
  if (!color) return engine::Fail(color.ErrorMessage());
  look.color = *color;
  // Derived from the part's colour first, so that a markColor in the JSON can replace it further
  // down.
  look.markColor = ContrastingMark(look.color);
  if (auto it = json.find("mark"); it != json.end()) {
    // A mark that is not a string becomes an empty shape, which matches no name and ends in the
    // error.
    const std::string shape = it->is_string() ? it->get<std::string>() : "";
    if (shape == "dot")
      look.markShape = PartMarkShape::Dot;
    else if (shape == "square")
      look.markShape = PartMarkShape::Square;
    else if (shape == "bar")
      look.markShape = PartMarkShape::Bar;
    else if (shape == "ring")
      look.markShape = PartMarkShape::Ring;
    else
      return engine::Fail(std::string(source) + ": \"mark\" must be \"dot\", \"square\", \"bar\" or \"ring\"");
  }
  if (auto it = json.find("marks"); it != json.end()) {
    // The type test comes first because get<int> throws on a value such as a string. 4 passes,
    // while 5 and 2.0 are refused.
    if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 4) {
      return engine::Fail(std::string(source) + ": \"marks\" must be a whole number from 0 to 4");
    }
    look.markCount = it->get<int>();
  }
  if (json.contains("markColor")) {
    auto mark = ColorMember(json, "markColor", source);
    if (!mark) return engine::Fail(mark.ErrorMessage());
    look.markColor = *mark;
  }
  return look;
}
