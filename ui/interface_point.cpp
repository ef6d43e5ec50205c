/*
 * Converts between screen pixels and interface positions by laying out an object's whole root and
 * picking out the one item that belongs to it. Both public functions start from that item and give
 * nothing when there is none.
 */
#include "ui/interface_point.h"

#include <vector>

#include "engine/scene_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/node.h"

namespace Orvik::Genericsystems {
namespace {

// Visible() is checked first because state.root is dereferenced right after it.
std::optional<engine::ui::LayoutItem> ItemOf(const engine::SceneObject& object) {
  const engine::ui::NodeState state = engine::ui::StateOf(object);
  if (!state.Visible()) return std::nullopt;
  std::vector<engine::ui::LayoutItem> items;
  engine::ui::LayoutRoot(*state.root, items);
  for (const engine::ui::LayoutItem& item : items) {
    if (item.object == &object) return item;
  }
  return std::nullopt;
}

}  // namespace

std::optional<glm::vec2> PivotPixelOf(const engine::SceneObject& object) {
  const auto item = ItemOf(object);
  if (!item) return std::nullopt;
  const engine::ui::Node* node = object.GetComponent<engine::ui::Node>();
  const glm::vec2 pivot = node ? node->pivot : glm::vec2(0.5f);
  return item->rect.Min() + pivot * item->rect.Size();
}

std::optional<glm::vec3> LocalPositionAtPixel(const engine::SceneObject& parent, const engine::ui::NodeDef* childNode,
                                              glm::vec2 pixel) {
  const auto item = ItemOf(parent);
  // Written as a negated comparison so that a NaN scale is refused along with zero and negative
  // ones, before the divisions below.
  if (!item || !(item->scale > 0)) return std::nullopt;
  // Children are placed in the parent's units: pixel = parent's corner + scale * (anchored pivot + local).
  const engine::ui::ScreenRect units{0, 0, item->rect.width / item->scale, item->rect.height / item->scale};
  const engine::ui::NodeDef def = childNode ? *childNode : engine::ui::NodeDef::Fill();
  glm::vec2 anchored;
  engine::ui::PlaceRect(def, units, {0, 0}, &anchored);
  // With the corner at 100, scale 0.5 and the anchored pivot at 300, pixel 300 gives (300 - 100) /
  // 0.5 - 300 = 100.
  const glm::vec2 local = (pixel - item->rect.Min()) / item->scale - anchored;
  return glm::vec3(local, 0);
}

}  // namespace Orvik::Genericsystems
