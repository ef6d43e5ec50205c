#pragma once
// A camera on a scene object: its object's world transform is the eye; it looks along the
// object's forward axis (+z) with +y up. Screen coordinates are pixels with the origin at the
// top-left corner and y pointing down, the same as pointer input.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  ///< unit length
};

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
glm::mat4 ViewMatrix(glm::vec3 eye, glm::quat rotation);
/// Screen pixels and depth (distance along the view axis) of a world point.
glm::vec3 WorldToScreen(const glm::mat4& viewProjection, const Viewport& viewport, glm::vec3 world);
/// The world point at a screen pixel and a depth along the view axis.
glm::vec3 ScreenToWorld(const CameraLens& lens, const glm::mat4& view, const Viewport& viewport, glm::vec3 screen);
Ray ScreenPointToRay(const CameraLens& lens, const glm::mat4& view, const Viewport& viewport, glm::vec2 screen);

class Camera : public Component {
 public:
  CameraLens lens;
  Viewport viewport;
  glm::vec3 clearColor{0.07f, 0.08f, 0.10f};
  int depth = 0;  ///< cameras draw in rising depth; overlays draw over lower depths
  bool overlay = false;  ///< draws over the cameras below without clearing colour

  glm::mat4 View() const;
  glm::mat4 Projection() const { return ProjectionMatrix(lens, viewport); }
  glm::mat4 ViewProjection() const { return Projection() * View(); }
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const { return WorldToScreen(ViewProjection(), viewport, world); }
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const { return ScreenToWorld(lens, View(), viewport, screen); }
  Ray ScreenPointToRay(glm::vec2 screen) const { return engine::ScreenPointToRay(lens, View(), viewport, screen); }
};

}  // namespace engine
