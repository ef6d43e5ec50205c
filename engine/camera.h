#pragma once
// A camera on a scene object: its object's world transform is the eye; it looks along the
// object's forward axis (+z) with +y up and its right axis (+x) to the right of the screen, so the
// world is left-handed as seen through it. Screen coordinates are pixels with the origin at the
// top-left corner and y pointing down, the same as pointer input. Depth is the distance along the
// view axis, in both projections.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ray.h"

namespace engine {

struct Viewport {
  float width = 1280;
  float height = 720;
};

/// Projection settings, separate from the component so the math is testable on its own.
struct CameraLens {
  bool orthographic = false;
  float fieldOfViewDegrees = 60;  ///< vertical, for perspective
  float orthographicSize = 5;     ///< half the visible height in world units, for orthographic
  float nearPlane = 0.1f;
  float farPlane = 1000;
};

glm::mat4 ProjectionMatrix(const CameraLens& lens, const Viewport& viewport);
/// World to view space for an eye at `eye` turned by `rotation` (looking along rotation * +z).
/// View space is the usual GL one (x right, y up, looking down -z). The z flip makes the matrix a
/// reflection: a triangle whose right-hand normal, cross(b - a, c - a), faces the eye shows
/// clockwise on screen, so such meshes are drawn with glFrontFace(GL_CW).
glm::mat4 ViewMatrix(glm::vec3 eye, glm::quat rotation);
/// Screen pixels and depth of a world point; depth below 0 means behind the eye.
glm::vec3 WorldToScreen(const CameraLens& lens, const glm::mat4& view, const Viewport& viewport, glm::vec3 world);
/// The world point at a screen pixel and a depth along the view axis.
glm::vec3 ScreenToWorld(const CameraLens& lens, const glm::mat4& view, const Viewport& viewport, glm::vec3 screen);
/// The ray through a screen pixel: from the eye (perspective) or from the eye's plane (orthographic).
Ray ScreenPointToRay(const CameraLens& lens, const glm::mat4& view, const Viewport& viewport, glm::vec2 screen);

class Camera : public Component {
 public:
  CameraLens lens;
  Viewport viewport;
  glm::vec3 clearColor{0.07f, 0.08f, 0.10f};
  int depth = 0;         ///< cameras draw in rising depth; overlays draw over lower depths
  bool overlay = false;  ///< draws over the cameras below without clearing colour

  glm::mat4 View() const;
  glm::mat4 Projection() const { return ProjectionMatrix(lens, viewport); }
  glm::mat4 ViewProjection() const { return Projection() * View(); }
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const { return WorldToScreen(lens, View(), viewport, world); }
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const { return ScreenToWorld(lens, View(), viewport, screen); }
  Ray ScreenPointToRay(glm::vec2 screen) const { return engine::ScreenPointToRay(lens, View(), viewport, screen); }

 private:
  // The last view matrix and the eye it was made for: world labels ask for it many times a frame.
  mutable glm::mat4 view_{1};
  mutable glm::vec3 viewEye_{0};
  mutable glm::quat viewTurn_{1, 0, 0, 0};
  mutable bool viewKept_ = false;
};

}  // namespace engine
