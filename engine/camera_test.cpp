/*
 * Checks the mapping between pixels and world points in both directions, for a perspective and an
 * orthographic lens. The free functions are tested first, on fixed poses turned into view
 * matrices; the last test goes through a Camera component whose pose comes from a parent and a
 * child in a scene. A screen point holds the pixel, counted from the top left corner, in x and y,
 * and the distance along the camera's +z forward axis in z.
 */
#include "engine/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/scene.h"

namespace engine {
namespace {

CameraLens Perspective() { return {}; }
CameraLens Orthographic() {
  CameraLens lens;
  lens.orthographic = true;
  // Half the visible height: the edge test expects a point 5 units below the axis on row 720, and
  // one 5 * 1280 / 720 = 8.89 units to the left on column 0.
  lens.orthographicSize = 5;
  return lens;
}

struct Pose {
  glm::vec3 eye;
  glm::quat rotation;
};

// One pose without rotation, one turned about all three axes, and one pitched so that forward
// points mostly down. The four-number quaternion takes w first, so (1, 0, 0, 0) is no rotation.
std::vector<Pose> Poses() {
  return {
      {{0, 0, 0}, glm::quat(1, 0, 0, 0)},
      {{3, -2, 7}, glm::quat(glm::radians(glm::vec3(30, -70, 15)))},
      {{0, 40, -12}, glm::quat(glm::radians(glm::vec3(75, 0, 0)))},
  };
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraMath, ScreenWorldRoundTrip) {
  const Viewport viewport{1280, 720};
  for (const CameraLens& lens : {Perspective(), Orthographic()}) {
    for (const Pose& pose : Poses()) {
      const glm::mat4 view = ViewMatrix(pose.eye, pose.rotation);
      for (glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(640, 360), glm::vec2(1280, 720), glm::vec2(100, 650)}) {
        for (float depth : {0.5f, 8.0f, 300.0f}) {
          SCOPED_TRACE(::testing::Message() << "ortho " << lens.orthographic << " eye.x " << pose.eye.x << " pixel "
                                            << pixel.x << "," << pixel.y << " depth " << depth);
          const glm::vec3 world = ScreenToWorld(lens, view, viewport, glm::vec3(pixel, depth));
          // The point lies at that depth along the view axis, on the ray through the pixel.
          const glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
          // The allowed error grows with depth, from 0.0005 at 0.5 to 0.3 at 300.
          EXPECT_NEAR(glm::dot(world - pose.eye, forward), depth, 1e-3f * depth);
          const Ray ray = ScreenPointToRay(lens, view, viewport, pixel);
          // For a unit direction, the length of the cross product is the point's distance from the
          // ray. Measuring from ray.origin and not from the eye also suits orthographic rays,
          // which start beside the eye.
          const glm::vec3 fromRay = world - ray.origin;
          EXPECT_NEAR(glm::length(glm::cross(fromRay, ray.direction)), 0, 1e-3f * depth);
          const glm::vec3 back = WorldToScreen(lens, view, viewport, world);
          EXPECT_NEAR(back.x, pixel.x, 0.02f);
          EXPECT_NEAR(back.y, pixel.y, 0.02f);
          EXPECT_NEAR(back.z, depth, 1e-4f * depth);
        }
      }
    }
  }
}

TEST(CameraMath, CentreRayRunsAlongTheForwardAxis) {
  const Viewport viewport{1280, 720};
  for (const CameraLens& lens : {Perspective(), Orthographic()}) {
    for (const Pose& pose : Poses()) {
      const Ray ray = ScreenPointToRay(lens, ViewMatrix(pose.eye, pose.rotation), viewport, {640, 360});
      ExpectNear(ray.direction, pose.rotation * glm::vec3(0, 0, 1), 1e-5f);
      ExpectNear(ray.origin, pose.eye, 1e-4f);
    }
  }
}

// The camera's right and up axes show to the right of and above the centre, and the frustum's
// edges land on the screen's edges.
TEST(CameraMath, AxesAndEdgesLandWhereExpected) {
  const Viewport viewport{1280, 720};
  const float aspect = 1280.0f / 720.0f;
  for (const Pose& pose : Poses()) {
    const glm::mat4 view = ViewMatrix(pose.eye, pose.rotation);
    const glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 right = pose.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = pose.rotation * glm::vec3(0, 1, 0);
    const float d = 10;

    const CameraLens p = Perspective();
    // The field of view is vertical: 60 degrees, for instance, would reach 10 * tan(30) = 5.77
    // units above the axis at this depth.
    const float halfHeight = d * std::tan(glm::radians(p.fieldOfViewDegrees) / 2);
    ExpectNear(WorldToScreen(p, view, viewport, pose.eye + forward * d + up * halfHeight), {640, 0, d}, 1e-2f);
    ExpectNear(WorldToScreen(p, view, viewport, pose.eye + forward * d + right * halfHeight * aspect), {1280, 360, d},
               1e-2f);
    // Depth keeps its sign, which tells a point behind the eye from one in front.
    EXPECT_LT(WorldToScreen(p, view, viewport, pose.eye - forward * d).z, 0) << "behind the eye";

    const CameraLens o = Orthographic();
    ExpectNear(WorldToScreen(o, view, viewport, pose.eye + forward * d - up * o.orthographicSize), {640, 720, d},
               1e-2f);
    ExpectNear(WorldToScreen(o, view, viewport, pose.eye + forward * d - right * o.orthographicSize * aspect),
               {0, 360, d}, 1e-2f);
  }
}

TEST(CameraComponent, UsesItsObjectsWorldTransform) {
  Scene scene;
  SceneObject& rig = scene.CreateObject("rig");
  rig.SetLocalPosition({0, 5, 0});
  rig.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
  SceneObject& eye = scene.CreateObject("eye", &rig);
  // In the rig's space: the 90 degree turn about y takes this to (-3, 0, 0), and the rig's
  // position adds (0, 5, 0).
  eye.SetLocalPosition({0, 0, -3});
  Camera& camera = eye.AddComponent<Camera>();

  // The rig turns +z into +x, so the eye sits at (-3, 5, 0) looking along +x.
  const Ray ray = camera.ScreenPointToRay({camera.viewport.width / 2, camera.viewport.height / 2});
  ExpectNear(ray.origin, {-3, 5, 0}, 1e-4f);
  ExpectNear(ray.direction, {1, 0, 0}, 1e-5f);
  // From x = -3 to x = 7 is 10 units along the view axis, hence the depth of 10.
  ExpectNear(camera.WorldToScreenPoint({7, 5, 0}), {camera.viewport.width / 2, camera.viewport.height / 2, 10}, 1e-3f);
  ExpectNear(camera.ScreenToWorldPoint({camera.viewport.width / 2, camera.viewport.height / 2, 10}), {7, 5, 0}, 1e-3f);
}

}  // namespace
}  // namespace engine
