#pragma once
// The statistics panel: a button in the display's top row opens it over the game. It shows the
// totals and a chart of income per second over the kept history, refreshed every second while it
// is open. It also brings the level's StatisticsKeeper, which it reads.
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

class StatisticsPanel : public engine::Component {
 public:
  static constexpr std::string_view kOpenButton = "StatisticsButton";
  static constexpr std::string_view kClose = "StatisticsClose";
  /// Columns of the chart.
  static constexpr int kColumns = 48;
  /// Real seconds between two refreshes while open.
  static constexpr float kRefreshSeconds = 1;

  /// Builds the keeper, the button on the standing display root `hud` and the hidden panel as an
  /// overlay of that root.
  static StatisticsPanel& Build(engine::Scene& scene, engine::SceneObject& hud);

  void OnFrame() override;
  void Open();
  void Close();
  bool IsOpen() const;
  /// Writes the totals and the chart from the keeper.
  void Refresh();

  engine::Handle<engine::SceneObject> panel;
  std::vector<engine::Handle<engine::ui::Label>> values;
  std::vector<engine::Handle<engine::ui::Image>> columns;
  engine::Handle<engine::ui::Label> peakText, spanText;

 private:
  float sinceRefresh_ = 0;
};
