#pragma once
// The heads-up display of a level for tests: a progress handler with the test's unlock counts, a
// camera that looks at the board as the game's does, and the display wired to both, in a scene
// of the test's (a test board's) or of its own. Header-only so only tests include it.
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "board/gear_manager.h"
#include "core/cref_value.h"
#include "engine/camera.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen_size.h"
#include "parts/gear_part_manager.h"
#include "parts/gear_progress_handler.h"
#include "parts/gear_unlock_progress.h"
#include "tests/support/unlock_counts.h"
#include "ui/hud_builder.h"
#include "ui/ui_major.h"

namespace hud_test {

/// Half the reference resolution: one interface unit is half a pixel.
inline constexpr glm::vec2 kScreen{540, 960};

struct HudRig {
  /// Builds the progress handler and the display into scene; Start() initialises them.
  HudRig(engine::Scene& s, std::vector<std::int32_t> counts, std::shared_ptr<const BoardAssets> assets = nullptr,
         bool tutorialRuns = false)
      : scene(s), unlock("GearUnlockProgress", WithLastLevel(std::move(counts))) {
    tutorial.SetValue(tutorialRuns);
    engine::Scene::BuildScope scope(scene);
    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetPosition({0, 12, -9});
    cameraObject.SetRotation(glm::quatLookAt(glm::normalize(glm::vec3(0, -12, 9)), glm::vec3(0, 1, 0)) *
                             glm::quat(glm::vec3(0, glm::pi<float>(), 0)));
    cameraObject.AddComponent<engine::Camera>();
    auto& h = scene.CreateObject("Progress").AddComponent<GearProgressHandler>();
    h.gearPartLevel = &level;
    h.gearPartProgress = &progress;
    h.onGearProgressChange = &change;
    h.gearUnlockProgress = &unlock;
    handler = engine::Handle<GearProgressHandler>(&h);
    hud = BuildHud(scene, nullptr, std::move(assets), HudValues{&level, &tutorial, &lose});
  }

  // The display and the handler listen to the values below: they go first, while those live.
  ~HudRig() {
    if (engine::SceneObject* root = hud.root.Get()) scene.DestroyImmediate(*root);
    if (GearProgressHandler* h = handler.Get()) scene.DestroyImmediate(h->Object());
  }
  HudRig(const HudRig&) = delete;
  HudRig& operator=(const HudRig&) = delete;

  /// The level's start-up: the progress first, then the display's own first frame.
  void Start() {
    engine::ui::SetScreenSize(scene, kScreen);
    handler->Init();
    hud.major->Init();
    scene.Step(1);
  }

  GearProgressHandler& H() const { return *handler.Get(); }
  /// An object of the display by name (the first one found).
  engine::SceneObject& Find(const char* name) const { return *hud.root->FindChild(name); }
  /// Where an object is drawn this frame, in pixels.
  engine::ui::ScreenRect Rect(const char* name) const { return engine::ui::ScreenRectOf(Find(name)); }

  engine::Scene& scene;
  Orvik::Cref::CrefINT level{"gearPartLevel", 0};
  Orvik::Cref::CrefINT progress{"gearPartProgress", 0};
  Orvik::Cref::CrefEvent change{"onGearProgressChange"};
  Orvik::Cref::CrefEvent lose{"loseEvent"};
  Orvik::Cref::CrefBOOL tutorial{"tutorial", false};
  GearUnlockProgress unlock;
  engine::Handle<GearProgressHandler> handler;
  Hud hud;
};

/// The display alone in a scene with its own data folder, and an empty gear manager whose events
/// (stars, payments) the display listens to; without a part manager the part levels are the unlock
/// counts and the last level's (WithLastLevel).
struct LoneHud {
  explicit LoneHud(std::vector<std::int32_t> counts = {3, 4, 5}, bool tutorialRuns = false)
      : data(), path(data), rig(scene, std::move(counts), nullptr, tutorialRuns) {
    engine::Scene::BuildScope scope(scene);
    auto& manager = scene.CreateObject("GearManager").AddComponent<GearManager>();
    manager.Init();
    gears = engine::Handle<GearManager>(&manager);
  }

  struct DataPath {
    explicit DataPath(const engine::ScratchFolder& folder) {
      engine::SetPersistentDataPath(folder.Path().string());
      GearPartManager::instance = nullptr;
    }
  };

  engine::ScratchFolder data;
  DataPath path;
  engine::Scene scene;
  HudRig rig;
  engine::Handle<GearManager> gears;
};

}  // namespace hud_test
