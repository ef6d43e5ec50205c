#pragma once
// The icon of a part level: the level's sprite when its data names one, over a disc in the
// level's part colour, with the level's number (level + 1) on it, so a level is never told by
// colour alone.
#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "engine/graphics/color.h"
#include "engine/handle.h"
#include "engine/ui/node.h"

struct BoardAssets;
namespace engine::ui {
class Image;
class Label;
class Panel;
}  // namespace engine::ui

class PartIcon : public engine::Component {
 public:
  /// The disc of a level without a look.
  static constexpr engine::Color kUnknownColor{0.45f, 0.47f, 0.52f, 1};

  engine::Handle<engine::ui::Panel> disc;
  engine::Handle<engine::ui::Image> picture;
  engine::Handle<engine::ui::Label> number;
  /// The part colours and data; without them every level is a grey disc.
  std::shared_ptr<const BoardAssets> assets;

  /// Shows part level `level` (0-based); the number reads level + 1.
  void Show(std::int32_t level);
  std::int32_t ShownLevel() const { return shown_; }

  /// An icon object named `name` under parent: disc, picture and number.
  static PartIcon& Build(engine::Scene& scene, const char* name, engine::SceneObject* parent,
                         const engine::ui::NodeDef& def, std::shared_ptr<const BoardAssets> assets);

 private:
  std::int32_t shown_ = -1;
};
