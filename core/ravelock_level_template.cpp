#include "core/ravelock_level_template.h"

#include "core/player_controller.h"
#include "core/ravelock_level_manager.h"
#include "engine/scene.h"

void RegisterRavelockLevelTemplate(engine::TemplateRegistry& templates) {
  templates.Register(kRavelockLevelTemplate, [](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
    engine::SceneObject& root = scene.CreateObject(kRavelockLevelTemplate, parent);
    auto& level = root.AddComponent<RavelockLevelManager>();
    engine::SceneObject& player = scene.CreateObject("Player", &root);
    level.playerController = engine::Handle<PlayerController>(&player.AddComponent<PlayerController>());
    return root;
  });
}
