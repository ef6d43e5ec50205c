#pragma once
// Placeholder until the collision world lands: stepped once per fixed physics step.
namespace engine {

class Scene;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene) : scene_(&scene) {}
  void Step() {}

 private:
  Scene* scene_;
};

}  // namespace engine
