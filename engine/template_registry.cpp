/*
 * Keeps builder functions by name and runs them on request, handing back a handle to the root of
 * the tree they built.
 */
#include "engine/template_registry.h"

#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

void TemplateRegistry::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool TemplateRegistry::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

Handle<SceneObject> TemplateRegistry::Instantiate(Scene& scene, std::string_view name, SceneObject* parent,
                                                  std::optional<glm::vec3> position) const {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    LogError("no object template named \"", name, "\"");
    return {};
  }
  Handle<SceneObject> result;
  {
    Scene::BuildScope scope(scene);
    SceneObject& root = it->second(scene, parent);
    // Placed while the build scope is still open, so components wake with the root already at its
    // final position.
    if (position) root.SetPosition(*position);
    // Taken inside the scope but returned after it closes.
    result = root.Self();
  }
  return result;
}

}  // namespace engine
