#pragma once
// Object templates as named builder functions. A builder creates an object tree (reading its
// authored values from content as it likes); Instantiate runs it inside a build scope, so the
// tree's components wake only once the whole tree is wired.
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/handle.h"

namespace engine {

class Scene;
class SceneObject;

class TemplateRegistry {
 public:
  using Builder = std::function<SceneObject&(Scene& scene, SceneObject* parent)>;

  /// Adds or replaces a template.
  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  /// Builds the template under parent (or at the root), at a world position when given. An
  /// unknown name logs an error and returns an empty handle.
  Handle<SceneObject> Instantiate(Scene& scene, std::string_view name, SceneObject* parent = nullptr,
                                  std::optional<glm::vec3> position = std::nullopt) const;

 private:
  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
