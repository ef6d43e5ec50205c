/*
 * Activates the control on the first live object of a given name, or says why it cannot; a hidden
 * match ends the search even if a later namesake is visible.
 */
#include "engine/ui/click_by_name.h"

#include "engine/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/layout.h"

namespace engine::ui {

const char* ToString(ClickResult result) {
  switch (result) {
    case ClickResult::Clicked:
      return "clicked";
    case ClickResult::NotFound:
      return "no control of that name";
    case ClickResult::Hidden:
      return "hidden";
    case ClickResult::NotInteractable:
      return "not interactable";
  }
  return "?";
}

ClickResult ClickByName(Scene& scene, std::string_view name, int option) {
  for (const auto& object : scene.Objects()) {
    if (!object->IsAlive() || object->Name() != name) continue;
    Control* control = object->GetComponent<Control>();
    // A namesake without a control is passed over.
    if (!control) continue;
    const NodeState state = StateOf(*object);
    if (!state.Visible() || !control->IsActiveAndEnabled()) return ClickResult::Hidden;
    // Checked after visibility, so a control that fails both tests reports Hidden.
    if (!state.interactable || !control->interactable) return ClickResult::NotInteractable;
    control->Activate(option);
    return ClickResult::Clicked;
  }
  return ClickResult::NotFound;
}

}  // namespace engine::ui
