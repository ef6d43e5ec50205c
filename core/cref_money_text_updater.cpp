/*
 * Writes a CrefULONG as money text into a label whenever it changes. The typed pointer is taken
 * from cref on the first change or first frame and then reused, so the cast is not repeated for
 * the same value.
 */
#include "core/cref_money_text_updater.h"

#include "core/cref_value.h"
#include "core/money_string.h"
#include "engine/assert.h"
#include "engine/log.h"
#include "engine/ui/label.h"

namespace Orvik::Cref::Helper {

CrefMoneyTextUpdater& CrefMoneyTextUpdater::Add(engine::SceneObject& object, CrefBase* cref,
                                                engine::Handle<engine::ui::Label> label) {
  ENGINE_ASSERT(cref && dynamic_cast<CrefULONG*>(cref),
                "CrefMoneyTextUpdater::Add: money is a CrefULONG; bind other values with CrefTextUpdater");
  return AddWired<CrefMoneyTextUpdater>(object, cref, [&label](CrefMoneyTextUpdater& u) { u._text = label; });
}

void CrefMoneyTextUpdater::TakeMoneyValue() {
  // Also returns while both are null, when there is nothing to take.
  if (_moneyCref == cref) return;
  // Values live for the whole run, so one taken stays valid.
  if (auto* money = dynamic_cast<CrefULONG*>(cref)) _moneyCref = money;
}

void CrefMoneyTextUpdater::OnValueChange() {
  TakeMoneyValue();
  RaiseValueChange();
  if (!_moneyCref) {
    // Set by hand past Add: say so once rather than show a wrong figure.
    if (!reportedNotMoney_) {
      engine::LogError("money text on ", Object().Name(), ": ", cref ? cref->Id : "no value",
                       " is not a money value (CrefULONG); the label is left as it is");
    }
    reportedNotMoney_ = true;
    return;
  }
  // A label that is gone is skipped; the wired calls have run by then.
  if (engine::ui::Label* label = _text.Get()) label->SetText(Orvik::Genericsystems::ToMoneyString(_moneyCref->Value()));
}

void CrefMoneyTextUpdater::OnFirstFrame() {
  // This takes the value only if it runs the change; with runOnValueChangeOnStart off, the next
  // line does.
  CrefListener::OnFirstFrame();
  TakeMoneyValue();
}

}  // namespace Orvik::Cref::Helper
