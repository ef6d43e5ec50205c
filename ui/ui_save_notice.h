#pragma once
// A notice across the top of the screen while saves fail: "Progress is not being saved: <reason>".
// It stays up while any save is owed and goes once every owed save has been written.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Scene;
namespace ui {
class Label;
}
}  // namespace engine

class UI_SaveNotice : public engine::Component {
 public:
  static constexpr const char* kPrefix = "Progress is not being saved: ";

  engine::Handle<engine::SceneObject> banner;
  engine::Handle<engine::ui::Label> text;

  void OnFrame() override;
  bool IsShown() const;

  /// The notice on its own root over the game's interface, hidden until a save fails.
  static UI_SaveNotice& Build(engine::Scene& scene);

 private:
  std::string shownReason_;
};
