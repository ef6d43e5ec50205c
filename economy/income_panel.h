#pragma once
// The money strip at the top of the screen: the balance ("$ 1.25 K") and the income per second
// with its flashing icon. The balance follows the money value; the income text is the income text
// updater's, fed by the income calculator.
#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"

class IncomeCalculator;
class IncomeTextUpdater;
namespace engine {
class Scene;
namespace ui {
class Label;
}
}  // namespace engine

class IncomePanel : public engine::Component {
 public:
  Orvik::Cref::CrefULONG* money = nullptr;
  engine::Handle<engine::ui::Label> balanceText;

  /// Listens to the balance and writes it.
  void OnCreate() override;
  void OnDestroy() override;
  /// "$ " and the money text of the balance.
  void Refresh();

  struct Built {
    engine::Handle<IncomePanel> panel;
    engine::Handle<IncomeTextUpdater> incomeText;
    engine::Handle<IncomeCalculator> calculator;
  };
  /// The strip as a screen root under parent, its income text reading the calculator.
  static Built Build(engine::Scene& scene, engine::SceneObject* parent, Orvik::Cref::CrefULONG* money);

 private:
  bool _listening = false;
};
