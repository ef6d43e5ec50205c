#pragma once
// What the pointer is over: the topmost element that catches the pointer, the control a click
// there would reach, and whether it is over the interface at all. The window (and any script
// that moves the pointer, such as the autoplay bot) calls UpdatePointerOverInterface after
// queuing pointer events and before Scene::Frame, so game code sees the answer in that frame.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/ui/layout.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class Control;

struct PointerHit {
  SceneObject* object = nullptr;  ///< nullptr: nothing of the interface is under the pointer
  Root* root = nullptr;
  Control* control = nullptr;  ///< the control a click reaches, if it can take one
  int option = -1;             ///< an entry of an open drop-down list
  bool Over() const { return object != nullptr; }
};

/// While a drop-down list is open it takes the whole screen: a press anywhere outside it only
/// closes it, so the hit is the drop-down's object with no control.
PointerHit FindPointerHit(const std::vector<LayoutItem>& items, glm::vec2 point);
/// FindPointerHit on the frame's layout (FrameLayout), found once per layout and point: every
/// root's click handling asks for the same hit.
const PointerHit& FramePointerHit(const Scene& scene, glm::vec2 point);
/// True over a visible element that catches the pointer (panels, images, controls; not labels).
bool IsPointerOverInterface(const Scene& scene, glm::vec2 point);
/// Feeds IsPointerOverInterface into the scene's input, on the frame's layout (FrameLayout).
void UpdatePointerOverInterface(Scene& scene, glm::vec2 point);

/// The control a click on `object` reaches: the nearest one at or above it that can take a click now.
Control* ClickableControl(const SceneObject& object);

}  // namespace engine::ui
