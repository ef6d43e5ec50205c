/*
 * Keeps the income text up to date and flashes the income icon when the pointer is pressed.
 * OnFrame adds up frame time and, once it exceeds kRefreshSeconds, has the figure fetched from
 * incomePerSecond, checked, formatted and put in the label. Init writes the first text without
 * that wait. The flash runs as a separate routine that touches only the icon.
 */
#include "economy/income_text_updater.h"

#include <algorithm>
#include <cmath>

#include "core/decimal_text.h"
#include "core/invariant_number.h"
#include "core/money_string.h"
#include "economy/money_component.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace {

engine::Routine ColorFlash(engine::Handle<IncomeTextUpdater> self) {
  float time = 0;
  for (;;) {
    co_await engine::WaitEndOfFrame{};
    IncomeTextUpdater* u = self.Get();
    if (!u) co_return;
    time += u->Time().deltaTime;
    const float t = std::clamp(time / IncomeTextUpdater::kFlashSeconds, 0.0f, 1.0f);
    if (engine::ui::Image* icon = u->incomeImage.Get()) {
      icon->SetColor(IncomeTextUpdater::kFlashColor + (engine::colors::White - IncomeTextUpdater::kFlashColor) * t);
    }
    if (time >= IncomeTextUpdater::kFlashSeconds) co_return;
  }
}

}  // namespace

engine::Handle<IncomeTextUpdater> IncomeTextUpdater::instance;

void IncomeTextUpdater::OnCreate() { instance = engine::Handle<IncomeTextUpdater>(this); }

void IncomeTextUpdater::Init() { WriteText(); }

std::string IncomeTextUpdater::IncomeText(float perSecond) {
  // Negative, infinite and NaN figures become 0, which is shown as "0.0/sec".
  if (!(std::isfinite(perSecond) && perSecond > 0)) perSecond = 0;
  if (perSecond < 1000) return Orvik::Genericsystems::FormatDecimals(perSecond, 1, 1) + "/sec";
  return Orvik::Genericsystems::ToMoneyString(MoneyComponent::WholeMoney(perSecond)) + "/sec";
}

void IncomeTextUpdater::WriteText() {
  float figure = 0;
  if (incomePerSecond) {
    figure = incomePerSecond();
    // Zero is a valid figure here. The flag limits the warning to one per updater, since this runs
    // at every refresh.
    if (!(std::isfinite(figure) && figure >= 0) && !_reportedBadFigure) {
      engine::LogWarning("income text: the income per second is ", Orvik::Cref::FormatInvariant(figure),
                         ", not an amount of money; showing none");
      _reportedBadFigure = true;
    }
  } else if (!_reportedNoSource) {
    engine::LogWarning("income text \"", Object().Name(), "\" has no income source; showing none");
    _reportedNoSource = true;
  }
  if (engine::ui::Label* label = moneyText.Get()) label->SetText(IncomeText(figure));
}

void IncomeTextUpdater::OnFrame() {
  timer += Time().deltaTime;
  if (timer > kRefreshSeconds) {
    // Starting again from zero drops the overshoot, so refreshes come slightly more than
    // kRefreshSeconds apart.
    timer = 0;
    WriteText();
  }
  if (GetScene().GetInput().PointerPressed()) {
    // Stopping the running flash first lets a quick second press start over from the full flash
    // colour, without two routines setting the same icon.
    StopRoutine(colorCor);
    colorCor = StartRoutine(ColorFlash(engine::Handle<IncomeTextUpdater>(this)));
  }
}
