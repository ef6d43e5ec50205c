#pragma once
// Clicks a control by its object's name, as the pointer would: only when it is visible and can
// take a click. Tests and the autoplay bot use it; the result says why nothing happened.
#include <string_view>

namespace engine {
class Scene;
}

namespace engine::ui {

enum class ClickResult {
  Clicked,
  NotFound,         ///< no live object of that name carries a control
  Hidden,           ///< inactive, disabled, not under an active root, or under a group at opacity 0
  NotInteractable,  ///< the control or a group above it does not take clicks
};

const char* ToString(ClickResult result);

/// Clicks the first control whose object has this name; `option` picks an entry of a drop-down.
ClickResult ClickByName(Scene& scene, std::string_view name, int option = -1);

}  // namespace engine::ui
