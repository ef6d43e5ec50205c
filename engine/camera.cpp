#include "engine/camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene_object.h"

namespace engine {

glm::mat4 ProjectionMatrix(const CameraLens& lens, const Viewport& viewport) {
  const float aspect = viewport.height > 0 ? viewport.width / viewport.height : 1.0f;
  if (lens.orthographic) {
    const float h = lens.orthographicSize;
    const float w = h * aspect;
    return glm::ortho(-w, w, -h, h, lens.nearPlane, lens.farPlane);
  }
  return glm::perspective(glm::radians(lens.fieldOfViewDegrees), aspect, lens.nearPlane, lens.farPlane);
}

glm::mat4 ViewMatrix(glm::vec3 eye, glm::quat rotation) {
  // The camera looks along +z of its object; lookAt builds the matching view space.
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  return glm::lookAt(eye, eye + forward, up);
}

glm::vec3 WorldToScreen(const glm::mat4& viewProjection, const Viewport& viewport, glm::vec3 world) {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1);
  const float w = clip.w != 0 ? clip.w : 1e-6f;
  const glm::vec3 ndc = glm::vec3(clip) / w;
  const float x = (ndc.x * 0.5f + 0.5f) * viewport.width;
  const float y = (1.0f - (ndc.y * 0.5f + 0.5f)) * viewport.height;
  return {x, y, clip.w};
}

glm::vec3 ScreenToWorld(const CameraLens& lens, const glm::mat4& view, const Viewport& viewport, glm::vec3 screen) {
  const Ray ray = ScreenPointToRay(lens, view, viewport, glm::vec2(screen));
  // Depth is measured along the view axis, not along the ray.
  const glm::mat4 inverseView = glm::inverse(view);
  const glm::vec3 axis = glm::normalize(glm::vec3(inverseView * glm::vec4(0, 0, -1, 0)));
  const float along = glm::dot(ray.direction, axis);
  const float t = along != 0 ? screen.z / along : 0;
  if (lens.orthographic) {
    return ray.origin + ray.direction * screen.z;
  }
  return ray.origin + ray.direction * t;
}

Ray ScreenPointToRay(const CameraLens& lens, const glm::mat4& view, const Viewport& viewport, glm::vec2 screen) {
  const glm::mat4 inverse = glm::inverse(ProjectionMatrix(lens, viewport) * view);
  const float ndcX = viewport.width > 0 ? screen.x / viewport.width * 2.0f - 1.0f : 0;
  const float ndcY = viewport.height > 0 ? 1.0f - screen.y / viewport.height * 2.0f : 0;
  glm::vec4 nearPoint = inverse * glm::vec4(ndcX, ndcY, -1, 1);
  glm::vec4 farPoint = inverse * glm::vec4(ndcX, ndcY, 1, 1);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  Ray ray;
  ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
  // Perspective rays start at the eye; orthographic ones on the near plane, shifted to depth 0.
  if (lens.orthographic) {
    ray.origin = glm::vec3(nearPoint) - ray.direction * lens.nearPlane;
  } else {
    ray.origin = glm::vec3(glm::inverse(view) * glm::vec4(0, 0, 0, 1));
  }
  return ray;
}

glm::mat4 Camera::View() const { return ViewMatrix(Object().Position(), Object().Rotation()); }

}  // namespace engine
