/*
 * Wires a value to a label and refreshes the label's text whenever the listener hears of a change.
 */
#include "core/cref_text_updater.h"

#include "engine/ui/label.h"

namespace Orvik::Cref::Helper {

CrefTextUpdater& CrefTextUpdater::Add(engine::SceneObject& object, CrefBase* cref,
                                      engine::Handle<engine::ui::Label> label) {
  // The lambda holds label by reference, so it must run before Add returns.
  return AddWired<CrefTextUpdater>(object, cref, [&label](CrefTextUpdater& u) { u._text = label; });
}

void CrefTextUpdater::OnValueChange() {
  RaiseValueChange();
  // A null label or a null cref leaves the old text standing.
  if (engine::ui::Label* label = _text.Get(); label && cref) label->SetText(cref->ToString());
}

}  // namespace Orvik::Cref::Helper
