/*
 * Builds the statistics button and sheet once, and afterwards only rewrites label texts and bar
 * fills. Build puts the keeper and the panel component on a holder and hides only the shade below
 * it, so closing the sheet does not stop the counting. Open shows the shade and calls Refresh,
 * which reads the keeper's totals and history; OnFrame repeats that while the sheet is open.
 * Rows() serves both Build and Refresh, and its order is what pairs each label with its value.
 */
#include "stats/statistics_panel.h"

#include <cmath>
#include <functional>
#include <string>

#include "core/money_string.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/overlay.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget_builders.h"
#include "stats/income_chart.h"
#include "stats/play_time_text.h"
#include "stats/statistics_keeper.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

constexpr Color kSheet{0.13f, 0.14f, 0.19f, 0.98f};
constexpr Color kShade{0.02f, 0.02f, 0.04f, 0.66f};
constexpr Color kKey{0.24f, 0.26f, 0.32f, 1};
constexpr Color kSoft{0.66f, 0.69f, 0.76f, 1};

// The sheet's rows, from its top. It stays within 1440 units, what a 540-pixel-high window
// shows at the display's smallest scale, so nothing of it is cut off there.
constexpr float kFirstRow = 160;
// Eleven rows from 160 end the list at 776, the chart's texts reach 1175 and the close key begins
// at 1280. One more row of 56 still fits, two would overlap the key.
constexpr float kRow = 56;
constexpr glm::vec2 kSheetSize{900, 1400};
constexpr glm::vec2 kChartSize{780, 260};

std::string Money(double amount) {
  // NaN, infinite and negative amounts become 0; the rest loses its fraction, so 1234.9 shows as
  // 1234.
  const double whole = std::isfinite(amount) && amount > 0 ? std::floor(amount) : 0;
  // Converting a double beyond the 64-bit range is undefined, so the cut is made at 1.8e19, just
  // below 2^64 (about 1.845e19).
  return Orvik::Genericsystems::ToMoneyString(whole >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(whole));
}

struct Row {
  const char* caption;
  std::function<std::string(const Statistics&)> value;
};

// Built once and shared, so captions and values cannot drift apart. The part level is stored from
// zero and shown from one: a stored 0 reads "1".
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"Time played", [](const Statistics& s) { return PlayTimeText(s.gameSeconds); }},
      {"Real time", [](const Statistics& s) { return PlayTimeText(s.realSeconds); }},
      {"Money earned", [](const Statistics& s) { return "$ " + Money(s.moneyEarned); }},
      {"Gears placed", [](const Statistics& s) { return std::to_string(s.gearsPlaced); }},
      {"Gears joined", [](const Statistics& s) { return std::to_string(s.gearsJoined); }},
      {"Gears sold", [](const Statistics& s) { return std::to_string(s.gearsSold); }},
      {"Highest part level", [](const Statistics& s) { return std::to_string(s.highestPartLevel + 1); }},
      {"Areas opened", [](const Statistics& s) { return std::to_string(s.areasOpened); }},
      {"Upgrades bought", [](const Statistics& s) { return std::to_string(s.upgradesBought); }},
      {"Interstitial ads", [](const Statistics& s) { return std::to_string(s.interstitialsWatched); }},
      {"Rewarded ads", [](const Statistics& s) { return std::to_string(s.rewardedWatched); }},
  };
  return rows;
}

// Three rising bars, the chart's own picture, drawn from panels like the settings cog.
void AddChartIcon(engine::Scene& scene, SceneObject& button) {
  const float heights[] = {16, 28, 40};
  for (int i = 0; i < 3; ++i) {
    const float x = -16.0f + 16.0f * static_cast<float>(i);
    // The centre is lifted by half the height, so the bars all stand on y = 20: the 16-high bar is
    // centred at 12, the 40-high one at 0.
    SceneObject& bar = ui::CreateNode(scene, "Bar", &button,
                                      ui::CentredAt({0.5f, 0.5f}, {11, heights[i]}, {x, 20 - heights[i] * 0.5f}));
    bar.AddComponent<ui::Panel>(Color{0.92f, 0.93f, 0.96f, 1}, 2).pointerTarget = false;
  }
}

void BuildChart(engine::Scene& scene, SceneObject& sheet, StatisticsPanel& self, float top) {
  ui::AddCaption(scene, sheet, ui::CentredAt({0.5f, 0}, {780, 56}, {0, top}), "Income per second", 44);
  // For a top of 796 the chart is centred at 986 and spans 856 to 1116, clear of the caption above
  // it.
  const float chartY = top + 60 + kChartSize.y * 0.5f;
  SceneObject& chart = ui::CreateNode(scene, "IncomeChart", &sheet, ui::CentredAt({0.5f, 0}, kChartSize, {0, chartY}));
  chart.AddComponent<ui::Panel>(Color{0.20f, 0.21f, 0.27f, 1}, 12).pointerTarget = false;
  const float inset = 12;
  // (780 - 24) / 48 = 15.75 units a column; each is drawn 3 narrower, which leaves the gap to its
  // neighbour.
  const float width = (kChartSize.x - 2 * inset) / static_cast<float>(StatisticsPanel::kColumns);
  for (int i = 0; i < StatisticsPanel::kColumns; ++i) {
    const float x = inset + width * (static_cast<float>(i) + 0.5f);
    SceneObject& column = ui::CreateNode(scene, "Column", &chart,
                                         ui::CentredAt({0, 0.5f}, {width - 3, kChartSize.y - 2 * inset}, {x, 0}));
    auto& image = column.AddComponent<ui::Image>();
    image.color = Color{0.40f, 0.80f, 0.56f, 1};  // the progress bar's green
    // The node has the full chart height and the fill cuts it from the bottom, so a column shows
    // nothing until Refresh sets its share.
    image.fill = 0;
    image.fillFrom = ui::FillFrom::Bottom;
    image.pointerTarget = false;
    // Pushed from left to right: Refresh writes height i into column i.
    self.columns.push_back(engine::Handle<ui::Image>(&image));
  }
  const float below = chartY + kChartSize.y * 0.5f + 34;
  ui::Label& peak = ui::AddCaption(scene, sheet, ui::CentredAt({0.5f, 0}, {380, 50}, {-200, below}), " ", 36, kSoft);
  peak.align = ui::HorizontalAlign::Left;
  ui::Label& span = ui::AddCaption(scene, sheet, ui::CentredAt({0.5f, 0}, {380, 50}, {200, below}), " ", 36, kSoft);
  span.align = ui::HorizontalAlign::Right;
  self.peakText = engine::Handle<ui::Label>(&peak);
  self.spanText = engine::Handle<ui::Label>(&span);
}

}  // namespace

StatisticsPanel& StatisticsPanel::Build(engine::Scene& scene, SceneObject& hud) {
  engine::Scene::BuildScope scope(scene);
  SceneObject& holder = ui::CreateNode(scene, "Statistics", &hud, ui::NodeDef::Fill());
  holder.AddComponent<ui::Overlay>();
  // Sits on the holder and not under the shade, which Close deactivates.
  holder.AddComponent<StatisticsKeeper>();
  auto& self = holder.AddComponent<StatisticsPanel>();
  // The key callbacks hold a handle, so a press after the panel is gone does nothing.
  const engine::Handle<StatisticsPanel> me(&self);

  // The button stands in the display's top row, left of the settings cog.
  ui::Button& open =
      ui::AddKey(scene, std::string(kOpenButton), hud, ui::CentredAt({1, 0}, {72, 72}, {-150, 44}), "", kKey, [me] {
        if (StatisticsPanel* p = me.Get()) p->Open();
      });
  AddChartIcon(scene, open.Object());

  SceneObject& shade = ui::CreateNode(scene, "StatisticsPanel", &holder, ui::NodeDef::Fill());
  shade.AddComponent<ui::Panel>(kShade);
  SceneObject& sheet = ui::CreateNode(scene, "Sheet", &shade, ui::CentredAt({0.5f, 0.5f}, kSheetSize, {0, 0}));
  sheet.AddComponent<ui::Panel>(kSheet, 44).pointerTarget = true;
  ui::AddCaption(scene, sheet, ui::CentredAt({0.5f, 0}, {700, 90}, {0, 80}), "Statistics", 60);
  float y = kFirstRow;
  for (const Row& row : Rows()) {
    // Captions cover 60 to 540 and values 540 to 840 of the 900 wide sheet, so both columns meet
    // without overlapping and keep a margin of 60.
    ui::AddCaption(scene, sheet, ui::CentredAt({0, 0}, {480, 56}, {300, y}), row.caption, 40, kSoft).align =
        ui::HorizontalAlign::Left;
    ui::Label& value = ui::AddCaption(scene, sheet, ui::CentredAt({1, 0}, {300, 56}, {-210, y}), " ", 40);
    value.align = ui::HorizontalAlign::Right;
    self.values.push_back(engine::Handle<ui::Label>(&value));
    y += kRow;
  }
  BuildChart(scene, sheet, self, y + 20);
  ui::AddKey(scene, std::string(kClose), sheet, ui::CentredAt({0.5f, 1}, {460, 90}, {0, -75}), "Close", kKey, [me] {
    if (StatisticsPanel* p = me.Get()) p->Close();
  });
  self.panel = shade.Self();
  shade.SetActive(false);
  return self;
}

void StatisticsPanel::Open() {
  if (SceneObject* p = panel.Get()) p->SetActive(true);
  // Fills the sheet at once; otherwise it would show old values until the next timed refresh.
  Refresh();
}

void StatisticsPanel::Close() {
  if (SceneObject* p = panel.Get()) p->SetActive(false);
}

bool StatisticsPanel::IsOpen() const {
  // A missing object counts as closed, which also holds before Build has set the handle.
  const SceneObject* p = panel.Get();
  return p && p->ActiveSelf();
}

void StatisticsPanel::OnFrame() {
  if (!IsOpen()) return;
  // Real time, so the sheet keeps refreshing while game time is held.
  sinceRefresh_ += Time().realDeltaTime;
  if (sinceRefresh_ >= kRefreshSeconds) Refresh();
}

void StatisticsPanel::Refresh() {
  // Reset even without a keeper, so the next try comes after kRefreshSeconds and not on the next
  // frame.
  sinceRefresh_ = 0;
  const StatisticsKeeper* keeper = StatisticsKeeper::instance.Get();
  if (!keeper) return;
  const Statistics& stats = keeper->Current();
  const std::vector<Row>& rows = Rows();
  for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i) {
    if (ui::Label* l = values[i].Get()) l->text = rows[i].value(stats);
  }
  const IncomeChart chart = IncomeChart::Of(stats.history, kColumns);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Columns past the available heights are emptied: with 10 heights, columns 10 to 47 show
    // nothing.
    if (ui::Image* image = columns[i].Get()) image->fill = i < chart.heights.size() ? chart.heights[i] : 0;
  }
  if (ui::Label* l = peakText.Get())
    l->text = stats.history.empty() ? "A sample a minute" : "Peak $ " + Money(chart.peak) + "/sec";
  // A sample stands for the interval before it, so one interval is added: a span of 540 s reads as
  // 600 s.
  if (ui::Label* l = spanText.Get())
    l->text = stats.history.empty() ? " " : "Last " + PlayTimeText(chart.spanSeconds + Statistics::kSampleSeconds);
}
