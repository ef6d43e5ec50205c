#pragma once
// Where every interface object is on the screen this frame. Computed from the object tree (it
// changes under tweens and scripts at any time). FrameLayout is the one layout of a frame: made
// once, after a frame ends or before the next one's first look, and shared by the renderer, the
// pointer hit test and the roots' clicks, so they all see what is on the screen.
#include <cstdint>
#include <vector>

#include "engine/ui/screen_rect.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class Root;

struct LayoutItem {
  SceneObject* object = nullptr;
  Root* root = nullptr;
  ScreenRect rect;            ///< pixels
  float scale = 1;            ///< pixels per interface unit here (font sizes, corner radii)
  float opacity = 1;          ///< product of the groups above, itself included
  bool interactable = true;   ///< no group above forbids clicks
  bool blocksPointer = true;  ///< no group above (nor the root) lets the pointer through
};

/// The visible objects of one root in drawing order (the root first, then depth-first).
/// Inactive objects and everything under a hidden group are left out.
void LayoutRoot(const Root& root, std::vector<LayoutItem>& out);
/// Every root's objects, roots in rising sortOrder (creation order on ties), laid out now.
std::vector<LayoutItem> LayoutInterface(const Scene& scene);
/// LayoutInterface as of the end of the last frame (or of the first call after it), kept until
/// the end of the next frame or a change of screen size.
const std::vector<LayoutItem>& FrameLayout(const Scene& scene);
/// Goes up each time FrameLayout is made again: what was worked out from it holds while this stays.
std::uint64_t FrameLayoutStamp(const Scene& scene);
/// Drops the kept FrameLayout (the screen size changed).
void InvalidateFrameLayout(const Scene& scene);

/// Opacity, interactivity and visibility of one object from its ancestors, without a layout.
struct NodeState {
  Root* root = nullptr;  ///< nullptr: not under an active root
  bool active = false;   ///< alive and active in the hierarchy
  float opacity = 1;
  bool interactable = true;
  bool Visible() const;
};
NodeState StateOf(const SceneObject& object);

/// The pixel rectangle of an object this frame; empty when it is not laid out (hidden, no root).
ScreenRect ScreenRectOf(const SceneObject& object);

}  // namespace engine::ui
