#pragma once
// The merge preview: where two complete gears would be joined.
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"

class GhostGear : public engine::Component {
 public:
  static engine::Handle<GhostGear> instance;
  engine::Handle<engine::SceneObject> root;

  void OnCreate() override { instance = engine::Handle<GhostGear>(this); }
  /// Shows the preview at position.
  void GetIntoPos(glm::vec3 position);
  void Hide();
  bool IsShown() const;
};
