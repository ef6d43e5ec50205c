/*
 * Finds what lies under a point by walking the laid-out items backwards, from the last drawn to
 * the first. An open drop-down is looked for first and takes the point wherever it is; otherwise
 * the topmost element that catches the pointer wins, and ClickableControl climbs from it to the
 * control that a click reaches. FramePointerHit keeps the answer per scene, so that it is worked
 * out again only for a new layout or another point.
 */
#include "engine/ui/pointer_hit.h"

#include "engine/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/root.h"

namespace engine::ui {
namespace {

bool CatchesPointer(const SceneObject& object) {
  for (const auto& c : object.Components()) {
    const auto* e = ComponentCast<Element>(static_cast<const Component*>(c.get()));
    if (e && e->IsAlive() && e->Enabled() && e->pointerTarget) return true;
  }
  return false;
}

Control* FindControl(const SceneObject& object) {
  for (const auto& c : object.Components()) {
    auto* control = ComponentCast<Control>(c.get());
    if (control && control->IsAlive() && control->Enabled()) return control;
  }
  return nullptr;
}

// A drop-down list open anywhere in the scene. Seldom: the scene's list of them answers without
// asking every laid-out object for one.
bool AnyDropDownOpen(const Scene& scene) {
  for (const DropDown* dd : scene.Components<DropDown>()) {
    if (dd->IsOpen() && dd->IsActiveAndEnabled()) return true;
  }
  return false;
}

}  // namespace

Control* ClickableControl(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (Control* control = FindControl(*o)) {
      // The nearest enabled control decides alone: if it is hidden or not interactable the click
      // reaches nothing, and controls further up are not tried.
      const NodeState state = StateOf(*o);
      const bool ok = state.Visible() && state.interactable && control->interactable && control->IsActiveAndEnabled();
      return ok ? control : nullptr;
    }
    if (o->GetComponent<Root>()) break;
  }
  return nullptr;
}

PointerHit FindPointerHit(const std::vector<LayoutItem>& items, glm::vec2 point) {
  // The scene is reached through the first item, so an empty layout has to be ruled out first.
  const bool anyOpen = !items.empty() && AnyDropDownOpen(items.front().object->GetScene());
  for (auto it = items.rbegin(); anyOpen && it != items.rend(); ++it) {
    auto* dd = it->object->GetComponent<DropDown>();
    if (!dd || !dd->IsOpen() || !dd->IsActiveAndEnabled()) continue;
    PointerHit hit{it->object, it->root, nullptr, -1};
    for (int i = 0; i < static_cast<int>(dd->options.size()); ++i) {
      // The entries are tested apart from the drop-down's own rectangle, and a hit on one also
      // records its index.
      if (DropDown::OptionRect(it->rect, i).Contains(point)) {
        hit.option = i;
        hit.control = ClickableControl(*it->object) == dd ? dd : nullptr;
        return hit;
      }
    }
    if (it->rect.Contains(point)) hit.control = ClickableControl(*it->object) == dd ? dd : nullptr;
    return hit;
  }
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // An object that fails here leaves the point to whatever was drawn beneath it.
    if (!it->blocksPointer || !it->rect.Contains(point) || !CatchesPointer(*it->object)) continue;
    return {it->object, it->root, ClickableControl(*it->object), -1};
  }
  return {};
}

namespace {
struct KeptHit : SceneExtension {
  PointerHit hit;
  glm::vec2 point{0};
  std::uint64_t stamp = 0;
};
}  // namespace

const PointerHit& FramePointerHit(const Scene& scene, glm::vec2 point) {
  KeptHit& kept = scene.Extension<KeptHit>();
  const std::vector<LayoutItem>& items = FrameLayout(scene);
  // FrameLayout may make the layout again and raise the stamp, so the stamp is read after it.
  const std::uint64_t stamp = FrameLayoutStamp(scene);
  if (kept.stamp != stamp || kept.point != point) {
    kept.hit = FindPointerHit(items, point);
    kept.point = point;
    kept.stamp = stamp;
  }
  return kept.hit;
}

bool IsPointerOverInterface(const Scene& scene, glm::vec2 point) {
  // Lays everything out anew, so it also sees changes made since the frame's layout.
  return FindPointerHit(LayoutInterface(scene), point).Over();
}

void UpdatePointerOverInterface(Scene& scene, glm::vec2 point) {
  // The frame's layout: what was drawn, and what the roots' clicks of the coming frame use.
  const PointerHit& hit = FramePointerHit(scene, point);
  scene.GetInput().SetPointerOverInterface(hit.Over(), hit.root && hit.root->modal);
}

}  // namespace engine::ui
