#pragma once
// Makes floating texts from a template: texts that glide to a point, or jump into an object.
// The static operations do nothing while no spawner exists.
#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "engine/component.h"
#include "engine/graphics/color.h"
#include "engine/handle.h"
#include "engine/template_registry.h"
#include "ui/floating_text.h"

namespace Orvik::Genericsystems {

class FloatingTextSpawner : public engine::Component {
 public:
  /// The latest spawner created.
  static engine::Handle<FloatingTextSpawner> instance;

  /// Builds one floating text object; its root carries a FloatingText.
  engine::TemplateRegistry::Builder floatingTextTemplate;

  void OnCreate() override;

  /// A text at spawnPos that moves linearly to `target` over `duration` seconds while its colour
  /// goes from c to targetColor; when it arrives, endAction runs and the text is destroyed.
  static void SpawnFloatingText(glm::vec3 spawnPos, glm::vec3 target, const std::string& text, engine::Color c,
                                engine::Color targetColor, float duration, std::function<void()> endAction);
  /// The same in opaque white over one second, without an end action.
  static void SpawnFloatingText(glm::vec3 spawnPos, glm::vec3 target, const std::string& text);
  /// A text at spawnPos that becomes a child of `target` and jumps to its origin (one jump of
  /// height jumpPower over 0.5 s); then endAction runs and the text is destroyed.
  static void SpawnJumpingText(glm::vec3 spawnPos, engine::SceneObject& target, const std::string& text,
                               engine::Color c, float jumpPower, std::function<void()> endAction);

 private:
  /// A new text object at spawnPos with no rotation, or nullptr (logged) when the template fails.
  FloatingText* Make(glm::vec3 spawnPos);
};

}  // namespace Orvik::Genericsystems
