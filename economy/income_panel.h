#pragma once
// The money strip at the top of the screen: the balance ("$ 1.25 K") and the income per second
// with its flashing icon. The balance is a money text updater on the money value beside its "$";
// the income text is the income text updater's, fed by the income calculator.
#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/group.h"

class IncomeCalculator;
class IncomeTextUpdater;
namespace Orvik::Cref::Helper {
class CrefMoneyTextUpdater;
}
namespace engine {
class Scene;
}

class IncomePanel : public engine::Component {
 public:
  struct Built {
    engine::Handle<IncomePanel> panel;
    engine::Handle<Orvik::Cref::Helper::CrefMoneyTextUpdater> balance;
    engine::Handle<IncomeTextUpdater> incomeText;
    engine::Handle<IncomeCalculator> calculator;
    engine::Handle<engine::ui::Group> layer;  ///< on the root: fades the whole strip
  };
  /// The strip as a screen root under parent, its balance following money and its income text
  /// reading the calculator.
  static Built Build(engine::Scene& scene, engine::SceneObject* parent, Orvik::Cref::CrefULONG* money);
};
