/*
 * Builds the logo scene in code and leaves it after a wait. Build puts the manager on the display
 * object; its first frame starts a routine that sleeps and then loads the scene at the next index.
 * The gear turns by itself, frame by frame, and has no say in when the scene ends.
 */
#include "ui/logo_scene_manager.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/log.h"
#include "engine/scene_list.h"
#include "engine/ui/label.h"
#include "engine/ui/root.h"
#include "engine/ui/widget_builders.h"
#include "ui/hud_parts.h"

namespace {

// Turns its object about its up axis.
class Turning : public engine::Component {
 public:
  float degreesPerSecond = 60;
  void OnFrame() override {
    // Scaling by the frame's time keeps the speed the same at any frame rate: at 60 degrees a
    // second, a frame of 1/60 s turns the gear by 1 degree.
    const float step = glm::radians(degreesPerSecond * Time().deltaTime);
    Object().SetLocalRotation(Object().LocalRotation() * glm::angleAxis(step, glm::vec3(0, 1, 0)));
  }
};

}  // namespace

void LogoSceneManager::OnFirstFrame() { StartRoutine(LoadNextAfterWait(engine::Handle<LogoSceneManager>(this))); }

// Static and given a handle, because the manager may be gone by the end of the wait; the handle is
// looked up afresh afterwards, and an empty one ends the routine.
engine::Routine LogoSceneManager::LoadNextAfterWait(engine::Handle<LogoSceneManager> self) {
  co_await engine::WaitSeconds{kSeconds};
  LogoSceneManager* logo = self.Get();
  if (!logo) co_return;
  engine::SceneList& scenes = engine::SceneList::Of(logo->GetScene());
  if (auto loaded = scenes.Load(scenes.ActiveIndex() + 1); !loaded) engine::LogError("logo: ", loaded.ErrorMessage());
}

LogoSceneManager& LogoSceneManager::Build(engine::Scene& scene) {
  namespace ui = engine::ui;
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetPosition({0, 4.5f, -6});
  // With GLM's default right-handed quatLookAt, -z faces the given direction; the half turn about
  // y makes +z face the origin instead.
  cameraObject.SetRotation(glm::quatLookAt(glm::normalize(glm::vec3(0, -4.5f, 6)), glm::vec3(0, 1, 0)) *
                           glm::quat(glm::vec3(0, glm::pi<float>(), 0)));
  cameraObject.AddComponent<engine::Camera>();

  engine::SceneObject& light = scene.CreateObject("Light");
  light.SetRotation(glm::quatLookAt(glm::normalize(glm::vec3(0.3f, -1, 0.5f)), glm::vec3(0, 1, 0)));
  light.AddComponent<engine::Light>();

  engine::SceneObject& gear = scene.CreateObject("Logo Gear");
  gear.SetPosition({0, -0.6f, 0});
  gear.AddComponent<engine::MeshRenderer>(engine::GearMesh{14, 1.6f, 0.3f, 0.35f, 0.55f},
                                          engine::Material{"logo gear", hud_parts::kWarm, 0.1f, 0.6f});
  gear.AddComponent<Turning>();

  engine::SceneObject& rootObject = scene.CreateObject("Logo Display");
  rootObject.AddComponent<ui::Root>(glm::vec2(1080, 1920));
  hud_parts::AddLabel(scene, "Name", rootObject, ui::CentredAt({0.5f, 0.3f}, {1000, 200}, {0, 0}), "Ravelock", 150);
  return rootObject.AddComponent<LogoSceneManager>();
}
