#pragma once
// A listener that writes its money value as money text ("1.5 K") into a label on every change.
// Only a CrefULONG holds money: Add refuses any other value.
#include "core/cref_listener.h"
#include "engine/handle.h"

namespace engine::ui {
class Label;
}

namespace Orvik::Cref {
class CrefULONG;
}

namespace Orvik::Cref::Helper {

class CrefMoneyTextUpdater : public CrefListener {
 public:
  engine::Handle<engine::ui::Label> _text;
  /// cref as the money value, taken at run time.
  CrefULONG* _moneyCref = nullptr;

  /// An updater on object writing the money text of cref into label; cref must be a CrefULONG.
  static CrefMoneyTextUpdater& Add(engine::SceneObject& object, CrefBase* cref,
                                   engine::Handle<engine::ui::Label> label);

  /// Takes the money value, raises the wired calls, then writes the money text.
  void OnValueChange() override;
  void OnFirstFrame() override;

 private:
  void TakeMoneyValue();
  bool reportedNotMoney_ = false;
};

}  // namespace Orvik::Cref::Helper
