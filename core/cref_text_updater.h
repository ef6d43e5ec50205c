#pragma once
// A listener that also writes its value's text (ToString) into a label on every change.
#include "core/cref_listener.h"
#include "engine/handle.h"

namespace engine::ui {
class Label;
}

namespace Orvik::Cref::Helper {

class CrefTextUpdater : public CrefListener {
 public:
  engine::Handle<engine::ui::Label> _text;

  /// An updater on object writing cref's text into label.
  static CrefTextUpdater& Add(engine::SceneObject& object, CrefBase* cref, engine::Handle<engine::ui::Label> label);

  /// Raises the wired calls, then writes the text.
  void OnValueChange() override;
};

}  // namespace Orvik::Cref::Helper
