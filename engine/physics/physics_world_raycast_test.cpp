/*
 * Casts rays into small scenes and checks what they hit, where, and with which normal. The first
 * test runs a table of posed shapes against distances worked out by hand; the others cover
 * choosing the nearest hit, the distance limit, the layer mask and trigger switch, and changes
 * made just before a cast. No test runs a physics step, so each cast has to pick up the scene's
 * present state by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene.h"

namespace engine {
namespace {

const Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};

SphereCollider& MakeSphere(Scene& scene, const std::string& name, glm::vec3 at, float radius, int layer = 0) {
  SceneObject& o = scene.CreateObject(name);
  o.SetLocalPosition(at);
  o.SetLayer(layer);
  return o.AddComponent<SphereCollider>(radius);
}

// A miss becomes "none", so one string comparison covers hits and misses alike; no target may
// carry that name.
std::string NameOf(const std::optional<RaycastHit>& hit) { return hit ? hit->collider->Object().Name() : "none"; }

// Every shape, posed through its object (rotation, scale, parent, centre offset), is hit where
// its surface really is.
TEST(PhysicsRaycast, HitsEachShapeOnItsSurface) {
  // The ray starts at (rayX, 0, 0) and runs along +z towards a target at z = 10. A negative
  // distance marks a row that must miss.
  struct Row {
    const char* name;
    std::function<void(SceneObject&)> build;
    float rayX;
    float distance;
    glm::vec3 normal;
  };
  const float n = 0.70710678f;
  // Distances are 10 minus the depth of the surface at rayX. For the sphere off centre that depth
  // is sqrt(1 - 0.5) = 0.7071; for the side of the cylinder on y it is sqrt(1 - 0.36) = 0.8,
  // giving 9.2. The cylinder on x ends at x = 2, so 1.5 hits it and 2.2 passes by.
  const std::vector<Row> rows = {
      {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>(1.0f); }, 0, 9, {0, 0, -1}},
      {"sphere off centre", [](SceneObject& o) { o.AddComponent<SphereCollider>(1.0f); }, n, 10 - n, {n, 0, -n}},
      {"sphere takes the largest scale",
       [](SceneObject& o) {
         // The largest factor, 3, gives a radius of 1.5 and a hit at 8.5; using the z factor would
         // give 9.
         o.SetLocalScale({1, 3, 2});
         o.AddComponent<SphereCollider>(0.5f);
       },
       0,
       8.5f,
       {0, 0, -1}},
      {"box turned a quarter about x",
       [](SceneObject& o) {
         // The turn swings the 4 long side from z to y, leaving a half depth of 0.5. Without the
         // rotation the hit would be at 8.
         o.SetLocalEulerDegrees({90, 0, 0});
         o.AddComponent<BoxCollider>(glm::vec3(1, 1, 4));
       },
       0,
       9.5f,
       {0, 0, -1}},
      {"box turned 45 degrees about y hits the face, not the corner",
       [](SceneObject& o) {
         // The corner points at the ray's side from z = 10 - 1.414 and the face falls back one for
         // one with x, so at x = 0.5 the hit is at 9.086.
         o.SetLocalEulerDegrees({0, 45, 0});
         o.AddComponent<BoxCollider>(glm::vec3(2, 2, 2));
       },
       0.5f,
       10 - std::sqrt(2.0f) + 0.5f,
       {n, 0, -n}},
      {"box centre is scaled with the object",
       [](SceneObject& o) {
         o.SetLocalScale({2, 2, 2});
         // The offset doubles to -4 and the half depth to 1, so the front face is at 10 - 4 - 1 =
         // 5.
         o.AddComponent<BoxCollider>().center = {0, 0, -2};
       },
       0,
       5,
       {0, 0, -1}},
      {"cylinder on y, side",
       [](SceneObject& o) { o.AddComponent<CylinderCollider>(1.0f, 2.0f); },
       0.6f,
       9.2f,
       {0.6f, 0, -0.8f}},
      {"cylinder on z, cap",
       [](SceneObject& o) { o.AddComponent<CylinderCollider>(1.0f, 4.0f, CylinderCollider::Axis::Z); },
       0.9f,
       8,
       {0, 0, -1}},
      {"cylinder on x, side past the middle",
       [](SceneObject& o) { o.AddComponent<CylinderCollider>(1.0f, 4.0f, CylinderCollider::Axis::X); },
       1.5f,
       9,
       {0, 0, -1}},
      {"cylinder on x is short of a ray beyond its end",
       [](SceneObject& o) { o.AddComponent<CylinderCollider>(1.0f, 4.0f, CylinderCollider::Axis::X); },
       2.2f,
       -1,
       {}},
      {"child of a scaled parent",
       [](SceneObject& o) {
         // The child's radius of 1 becomes 2 through its parent, so the hit is at 8.
         o.SetLocalScale({2, 2, 2});
         SceneObject& child = o.GetScene().CreateObject("child", &o);
         child.AddComponent<SphereCollider>(1.0f);
       },
       0,
       8,
       {0, 0, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene scene;
    SceneObject& o = scene.CreateObject("target");
    o.SetLocalPosition({0, 0, 10});
    row.build(o);
    const auto hit = scene.Physics().Raycast({{row.rayX, 0, 0}, {0, 0, 1}}, 100);
    if (row.distance < 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, row.distance, 2e-3f);
    // The ray starts at z = 0 with a unit direction along z, so the point's z and the distance
    // must agree.
    EXPECT_NEAR(hit->point.z, row.distance, 2e-3f);
    EXPECT_NEAR(hit->point.x, row.rayX, 1e-5f);
    EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(row.normal)), 1, 1e-3f);
  }
}

TEST(PhysicsRaycast, ReturnsTheNearestOfSeveralHits) {
  Scene scene;
  // The farther sphere is added first, so returning the first one found would fail.
  MakeSphere(scene, "far", {0, 0, 10}, 1);
  MakeSphere(scene, "near", {0, 0, 5}, 1);
  MakeSphere(scene, "behind", {0, 0, -3}, 1);
  const auto hit = scene.Physics().Raycast(kAlongZ, 100);
  EXPECT_EQ(NameOf(hit), "near");
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4, 1e-3f);

  // From inside "near" the ray leaves it and hits the next one.
  EXPECT_EQ(NameOf(scene.Physics().Raycast({{0, 0, 5}, {0, 0, 1}}, 100)), "far");
  // Only the direction's way counts, whatever its length.
  EXPECT_EQ(NameOf(scene.Physics().Raycast({{0, 0, 0}, {0, 0, -7}}, 100)), "behind");
}

TEST(PhysicsRaycast, MaximumDistanceCutsOff) {
  Scene scene;
  MakeSphere(scene, "ball", {0, 0, 10}, 1);
  PhysicsWorld& physics = scene.Physics();
  // The sphere's surface is at 9, and the first two limits sit just either side of it. Zero and
  // negative limits hit nothing, while an infinite one is allowed.
  const std::vector<std::pair<float, std::string>> rows = {
      {8.99f, "none"}, {9.01f, "ball"}, {0, "none"}, {-5, "none"}, {std::numeric_limits<float>::infinity(), "ball"}};
  for (const auto& [maxDistance, expected] : rows) {
    EXPECT_EQ(NameOf(physics.Raycast(kAlongZ, maxDistance)), expected) << "max " << maxDistance;
  }
  EXPECT_EQ(NameOf(physics.Raycast({{0, 0, 0}, {0, 0, 0}}, 100)), "none") << "zero direction";
  // An infinite limit must still give a finite, correct distance, not just a hit.
  const auto far = physics.Raycast(kAlongZ, std::numeric_limits<float>::infinity());
  ASSERT_TRUE(far);
  EXPECT_NEAR(far->distance, 9, 1e-3f);
}

TEST(PhysicsRaycast, LayerMaskAndTriggersChooseWhatIsHit) {
  Scene scene;
  // The three stand in line along the ray, so leaving out the nearest uncovers the next: first the
  // layer 3 sphere, then the trigger, then the solid one.
  MakeSphere(scene, "on layer 3", {0, 0, 4}, 1, 3);
  MakeSphere(scene, "trigger", {0, 0, 7}, 1, 0).isTrigger = true;
  MakeSphere(scene, "on layer 0", {0, 0, 10}, 1, 0);
  PhysicsWorld& physics = scene.Physics();
  struct Row {
    std::uint32_t mask;
    bool triggers;
    const char* expected;
  };
  // Bit n of the mask admits layer n, so ~(1u << 3) lets through every layer but 3.
  for (const Row& row :
       {Row{kAllLayers, true, "on layer 3"}, Row{~(1u << 3), true, "trigger"}, Row{~(1u << 3), false, "on layer 0"},
        Row{1u << 3, false, "on layer 3"}, Row{1u << 5, true, "none"}, Row{0, true, "none"}}) {
    EXPECT_EQ(NameOf(physics.Raycast(kAlongZ, 100, row.mask, row.triggers)), row.expected)
        << "mask " << row.mask << " triggers " << row.triggers;
  }
  // The layer is read at the cast, not when the collider joined.
  scene.FindObject("on layer 3")->SetLayer(5);
  EXPECT_EQ(NameOf(physics.Raycast(kAlongZ, 100, 1u << 5)), "on layer 3");
}

// Without any physics step in between, a cast sees where objects are now and which colliders
// are enabled now.
TEST(PhysicsRaycast, FollowsObjectsAndEnabledState) {
  Scene scene;
  SphereCollider& ball = MakeSphere(scene, "ball", {0, 0, 10}, 1);
  PhysicsWorld& physics = scene.Physics();
  ASSERT_TRUE(physics.Raycast(kAlongZ, 100));

  ball.Object().SetLocalPosition({5, 0, 10});
  EXPECT_FALSE(physics.Raycast(kAlongZ, 100));
  ball.Object().SetLocalPosition({0, 0, 20});
  // A plain field write with no call to announce it; the cast must still use the new radius and
  // hit at 20 - 3 = 17.
  ball.radius = 3;
  auto hit = physics.Raycast(kAlongZ, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 17, 1e-3f);

  ball.SetEnabled(false);
  EXPECT_FALSE(physics.Raycast(kAlongZ, 100));
  ball.SetEnabled(true);
  EXPECT_TRUE(physics.Raycast(kAlongZ, 100));
  ball.Object().SetActive(false);
  EXPECT_FALSE(physics.Raycast(kAlongZ, 100));
  ball.Object().SetActive(true);
  EXPECT_TRUE(physics.Raycast(kAlongZ, 100));
  scene.DestroyImmediate(ball.Object());
  EXPECT_FALSE(physics.Raycast(kAlongZ, 100));
  EXPECT_EQ(physics.ColliderCount(), 0u);
}

}  // namespace
}  // namespace engine
