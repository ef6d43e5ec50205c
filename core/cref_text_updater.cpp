#include "core/cref_text_updater.h"

#include "engine/scene.h"
#include "engine/ui/label.h"

namespace Orvik::Cref::Helper {

CrefTextUpdater& CrefTextUpdater::Add(engine::SceneObject& object, CrefBase* cref,
                                      engine::Handle<engine::ui::Label> label) {
  // Wired before it wakes: outside a build scope OnCreate would run on empty fields.
  engine::Scene::BuildScope scope(object.GetScene());
  auto& updater = object.AddComponent<CrefTextUpdater>();
  updater.cref = cref;
  updater._text = label;
  return updater;
}

void CrefTextUpdater::OnValueChange() {
  RaiseValueChange();
  if (engine::ui::Label* label = _text.Get(); label && cref) label->SetText(cref->ToString());
}

}  // namespace Orvik::Cref::Helper
