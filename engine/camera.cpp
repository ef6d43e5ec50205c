#include "engine/camera.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene_object.h"

namespace engine {
namespace {

float Aspect(const Viewport& viewport) { return viewport.height > 0 ? viewport.width / viewport.height : 1.0f; }

// The view-space point under a screen pixel at a depth along the view axis. Kept apart from the
// projection matrix so picking needs no matrix inverse and stays exact far from the eye.
glm::vec3 ViewPointAt(const CameraLens& lens, const Viewport& viewport, glm::vec2 screen, float depth) {
  const float ndcX = viewport.width > 0 ? screen.x / viewport.width * 2.0f - 1.0f : 0;
  const float ndcY = viewport.height > 0 ? 1.0f - screen.y / viewport.height * 2.0f : 0;
  const float aspect = Aspect(viewport);
  if (lens.orthographic) {
    return {ndcX * lens.orthographicSize * aspect, ndcY * lens.orthographicSize, -depth};
  }
  const float halfHeight = std::tan(glm::radians(lens.fieldOfViewDegrees) * 0.5f);
  return {ndcX * halfHeight * aspect * depth, ndcY * halfHeight * depth, -depth};
}

}  // namespace

glm::mat4 ProjectionMatrix(const CameraLens& lens, const Viewport& viewport) {
  const float aspect = Aspect(viewport);
  if (lens.orthographic) {
    const float h = lens.orthographicSize;
    const float w = h * aspect;
    return glm::ortho(-w, w, -h, h, lens.nearPlane, lens.farPlane);
  }
  return glm::perspective(glm::radians(lens.fieldOfViewDegrees), aspect, lens.nearPlane, lens.farPlane);
}

glm::mat4 ViewMatrix(glm::vec3 eye, glm::quat rotation) {
  // Into the camera's own axes (x right, y up, z forward), then z flipped so the view looks down
  // -z as GL's projections expect. lookAt would keep the frame right-handed and show the
  // camera's right axis on the left of the screen.
  const glm::quat r = glm::normalize(rotation);
  const glm::mat4 toCamera = glm::mat4_cast(glm::conjugate(r)) * glm::translate(glm::mat4(1), -eye);
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * toCamera;
}

glm::vec3 WorldToScreen(const CameraLens& lens, const glm::mat4& view, const Viewport& viewport, glm::vec3 world) {
  const glm::vec4 viewPoint = view * glm::vec4(world, 1);
  const glm::vec4 clip = ProjectionMatrix(lens, viewport) * viewPoint;
  const float w = clip.w != 0 ? clip.w : 1e-6f;
  const float x = (clip.x / w * 0.5f + 0.5f) * viewport.width;
  const float y = (0.5f - clip.y / w * 0.5f) * viewport.height;
  return {x, y, -viewPoint.z};
}

glm::vec3 ScreenToWorld(const CameraLens& lens, const glm::mat4& view, const Viewport& viewport, glm::vec3 screen) {
  const glm::vec3 viewPoint = ViewPointAt(lens, viewport, glm::vec2(screen), screen.z);
  return glm::vec3(glm::inverse(view) * glm::vec4(viewPoint, 1));
}

Ray ScreenPointToRay(const CameraLens& lens, const glm::mat4& view, const Viewport& viewport, glm::vec2 screen) {
  const glm::mat4 inverseView = glm::inverse(view);
  const glm::vec3 from = ViewPointAt(lens, viewport, screen, 0);
  const glm::vec3 to = ViewPointAt(lens, viewport, screen, 1);
  Ray ray;
  ray.origin = glm::vec3(inverseView * glm::vec4(from, 1));
  ray.direction = glm::normalize(glm::vec3(inverseView * glm::vec4(to - from, 0)));
  return ray;
}

glm::mat4 Camera::View() const {
  const glm::vec3 eye = Object().Position();
  const glm::quat turn = Object().Rotation();
  // Bit for bit, so the kept matrix is exactly the one ViewMatrix would make now.
  if (!viewKept_ || std::memcmp(&eye, &viewEye_, sizeof eye) || std::memcmp(&turn, &viewTurn_, sizeof turn)) {
    view_ = ViewMatrix(eye, turn);
    viewEye_ = eye;
    viewTurn_ = turn;
    viewKept_ = true;
  }
  return view_;
}

}  // namespace engine
