/*
 * Builds anchor descriptions, turns them into rectangles inside a parent's rectangle, and creates
 * objects that carry them.
 */
#include "engine/ui/node.h"

#include <glm/common.hpp>

#include "engine/scene.h"

namespace engine::ui {

NodeDef NodeDef::Pinned(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
  NodeDef d;
  d.anchorMin = d.anchorMax = d.pivot = anchor;
  d.size = size;
  d.offset = offset;
  return d;
}

NodeDef NodeDef::Fill(float margin) {
  NodeDef d;
  d.anchorMin = {0, 0};
  d.anchorMax = {1, 1};
  // Size adds to the anchor span: a margin of 25 in a parent 1000 wide leaves 950, and the default
  // centre pivot splits the rest evenly.
  d.size = {-2 * margin, -2 * margin};
  return d;
}

ScreenRect PlaceRect(const NodeDef& def, const ScreenRect& parent, glm::vec2 offset, glm::vec2* pivotPoint) {
  const glm::vec2 amin = parent.Min() + def.anchorMin * parent.Size();
  const glm::vec2 amax = parent.Min() + def.anchorMax * parent.Size();
  // A margin larger than the parent gives an empty rectangle, not a negative one.
  const glm::vec2 extent = glm::max(amax - amin + def.size, glm::vec2(0));
  const glm::vec2 p = amin + (amax - amin) * def.pivot + offset;
  if (pivotPoint) *pivotPoint = p;
  const glm::vec2 min = p - def.pivot * extent;
  return {min.x, min.y, extent.x, extent.y};
}

SceneObject& CreateNode(Scene& scene, std::string name, SceneObject* parent, const NodeDef& def) {
  SceneObject& object = scene.CreateObject(std::move(name), parent);
  // Node keeps no offset, so it has to go into the local position.
  object.SetLocalPosition({def.offset.x, def.offset.y, 0});
  object.AddComponent<Node>(def);
  return object;
}

}  // namespace engine::ui
