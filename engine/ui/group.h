#pragma once
// A group's opacity multiplies everything under it (itself included). At opacity 0 the group is
// hidden: nothing under it is drawn, takes the pointer or can be clicked. `interactable` and
// `blocksPointer` switch clicks and pointer catching off for the whole group at any opacity.
#include "engine/component.h"

namespace engine::ui {

/// Below this opacity a group counts as hidden.
inline constexpr float kHiddenOpacity = 0.001f;

class Group : public Component {
 public:
  Group() = default;
  explicit Group(float startOpacity) : opacity(startOpacity) {}

  float opacity = 1.0f;
  bool interactable = true;
  bool blocksPointer = true;

  float GetOpacity() const { return opacity; }
  void SetOpacity(float o) { opacity = o; }
};

}  // namespace engine::ui
