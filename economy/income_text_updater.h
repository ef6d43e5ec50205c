#pragma once
// The income per second on the heads-up display, rewritten every 0.3 s, and its icon flashing
// from green to white over 2 s on every tap.
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

class IncomeTextUpdater : public engine::Component {
 public:
  static engine::Handle<IncomeTextUpdater> instance;

  engine::Handle<engine::ui::Label> moneyText;
  engine::Handle<engine::ui::Image> incomeImage;
  engine::RoutineHandle colorCor;
  float timer = 0;  ///< seconds since the text was last written
  /// The money a player earns per second now, 0 when nothing turns. The level's start-up
  /// points it at the income calculator; while unset the text shows no income.
  std::function<float()> incomePerSecond;

  /// Seconds between two writes of the text.
  static constexpr float kRefreshSeconds = 0.3f;
  /// The flash's colour at the tap; it blends to white.
  static constexpr engine::Color kFlashColor{0.6f, 1.0f, 0.51f, 1.0f};
  static constexpr float kFlashSeconds = 2.0f;

  void OnCreate() override;
  /// Writes the text once; the level's start-up calls it.
  void Init();
  void OnFrame() override;

  /// "12.5/sec" below 1,000 (one decimal, halves away from zero), else the money text of the
  /// whole amount and "/sec" ("1.5 K/sec"). Anything but a finite amount of 0 or more shows 0.
  static std::string IncomeText(float perSecond);

 private:
  void WriteText();

  bool _reportedNoSource = false;
  bool _reportedBadFigure = false;
};
