/*
 * Builds the money strip as one tree of UI nodes and connects it to its two sources. The balance
 * label follows the money value through its own updater. The income label and the coin image go to
 * the income text updater, which asks the calculator for a figure through a callback. Build does
 * not call that updater's Init, so the income label stays blank until the caller does or the first
 * refresh comes.
 */
#include "economy/income_panel.h"

#include "core/cref_money_text_updater.h"
#include "economy/income_calculator.h"
#include "economy/income_text_updater.h"
#include "engine/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
namespace {

constexpr engine::Color kCoinGold{0.93f, 0.69f, 0.18f, 1};

}  // namespace

// The strip does not own money; the balance updater stays subscribed to it, so the value must
// outlive the strip.
IncomePanel::Built IncomePanel::Build(engine::Scene& scene, engine::SceneObject* parent,
                                      Orvik::Cref::CrefULONG* money) {
  namespace ui = engine::ui;
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& rootObject = scene.CreateObject("MoneyStrip", parent);
  rootObject.AddComponent<ui::Root>(glm::vec2(1080, 1920)).standing = true;
  auto& layer = rootObject.AddComponent<ui::Group>(1.0f);
  engine::SceneObject& strip =
      ui::CreateNode(scene, "Strip", &rootObject, ui::NodeDef::Pinned({0.5f, 0}, {860, 130}, {0, 90}));
  strip.AddComponent<ui::Panel>(engine::Color{0.10f, 0.11f, 0.15f, 0.88f}, 28);

  engine::SceneObject& dollar =
      ui::CreateNode(scene, "BalanceSign", &strip, ui::NodeDef::Pinned({0, 0.5f}, {44, 110}, {40, 0}));
  auto& dollarLabel = dollar.AddComponent<ui::Label>("$", 62, engine::Color{1.0f, 0.835f, 0.29f, 1});
  dollarLabel.wrap = false;
  engine::SceneObject& balance =
      ui::CreateNode(scene, "Balance", &strip, ui::NodeDef::Pinned({0, 0.5f}, {360, 110}, {96, 0}));
  auto& balanceLabel = balance.AddComponent<ui::Label>(" ", 62);
  balanceLabel.align = ui::HorizontalAlign::Left;
  balanceLabel.wrap = false;
  balanceLabel.autoSize = true;

  engine::SceneObject& icon =
      ui::CreateNode(scene, "IncomeIcon", &strip, ui::NodeDef::Pinned({1, 0.5f}, {44, 44}, {-370, 0}));
  // A coin drawn from shapes: its face is the image the income flashes, then a gold rim and mark.
  auto& image = icon.AddComponent<ui::Image>();
  image.pointerTarget = false;
  // Half of the icon's 44 units, which turns the square into a circle. The rim is inset by 3 on
  // each side, leaving 44 - 6 = 38, so its radius is 19. A new icon size or inset needs both radii
  // worked out again.
  image.cornerRadius = 22;
  engine::SceneObject& rim = ui::CreateNode(scene, "Rim", &icon, ui::NodeDef::Fill(3));
  // The clear fill leaves only the outline visible, so the image behind it can still show the
  // flash.
  auto& rimPanel = rim.AddComponent<ui::Panel>(engine::colors::Clear, 19);
  rimPanel.outlineColor = kCoinGold;
  rimPanel.outlineWidth = 4;
  rimPanel.pointerTarget = false;
  engine::SceneObject& mark = ui::CreateNode(scene, "Mark", &icon, ui::NodeDef::Fill());
  auto& markLabel = mark.AddComponent<ui::Label>("$", 32, kCoinGold);
  markLabel.wrap = false;
  engine::SceneObject& income =
      ui::CreateNode(scene, "Income", &strip, ui::NodeDef::Pinned({1, 0.5f}, {300, 110}, {-40, 0}));
  // The single space is a placeholder until the updater writes the first figure.
  auto& incomeLabel = income.AddComponent<ui::Label>(" ", 52, engine::Color{0.56f, 0.83f, 1.0f, 1});
  incomeLabel.align = ui::HorizontalAlign::Right;
  incomeLabel.wrap = false;
  incomeLabel.autoSize = true;

  auto& panel = rootObject.AddComponent<IncomePanel>();
  auto& balanceUpdater =
      Orvik::Cref::Helper::CrefMoneyTextUpdater::Add(balance, money, engine::Handle<ui::Label>(&balanceLabel));
  auto& calculator = rootObject.AddComponent<IncomeCalculator>();
  auto& updater = rootObject.AddComponent<IncomeTextUpdater>();
  // The updater reaches the label and the image only through these handles; it skips the text or
  // the flash colour when the matching one is empty.
  updater.moneyText = engine::Handle<ui::Label>(&incomeLabel);
  updater.incomeImage = engine::Handle<ui::Image>(&image);
  // The callback holds a handle, not a reference to the calculator, so if the calculator goes
  // first the income reads 0 instead of touching a destroyed object.
  const engine::Handle<IncomeCalculator> source(&calculator);
  updater.incomePerSecond = [source] {
    const IncomeCalculator* c = source.Get();
    return c ? c->CalculateIncomeAmount() : 0.0f;
  };
  // The values are matched to the fields of Built by position, so their order must follow the
  // struct.
  return {engine::Handle<IncomePanel>(&panel),
          engine::Handle<Orvik::Cref::Helper::CrefMoneyTextUpdater>(&balanceUpdater),
          engine::Handle<IncomeTextUpdater>(&updater), engine::Handle<IncomeCalculator>(&calculator),
          engine::Handle<ui::Group>(&layer)};
}
