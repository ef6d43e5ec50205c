#pragma once
// The display is laid out by centres: a rectangle of `size` whose centre sits `offset` away from
// `anchor` of its parent.
#include "engine/ui/node.h"

inline engine::ui::NodeDef CentredAt(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
  engine::ui::NodeDef def = engine::ui::NodeDef::Pinned(anchor, size, offset);
  def.pivot = {0.5f, 0.5f};
  return def;
}
