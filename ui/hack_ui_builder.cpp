/*
 * Assembles the debug panel as one card of rows and wires its controls to two components on the
 * root, UI_HackUI for the game and ScreenChanger for the window. Small helpers place each kind of
 * control on its row, and the builder stores handles to the inputs in the components, where the
 * button operations can reach them. The button callbacks hold handles as well and do nothing once
 * their component is gone. Only the panel node is hidden at the end, so the components on the root
 * stay active while the card is closed.
 */
#include "ui/hack_ui_builder.h"

#include <string>
#include <string_view>
#include <vector>

#include "board/gear.h"
#include "core/scene_index.h"
#include "engine/scene_list.h"
#include "engine/ui/button.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/root.h"
#include "engine/ui/switch.h"
#include "engine/ui/text_field.h"
#include "engine/ui/widget_builders.h"
#include "ui/hud_parts.h"
#include "ui/screen_changer.h"
#include "ui/ui_hack_ui.h"

namespace {

namespace ui = engine::ui;
using engine::SceneObject;
using hud_parts::At;

constexpr glm::vec2 kReference{1080, 1920};
constexpr glm::vec2 kCardSize{960, 1480};
// Opaque enough that the display under it does not read through.
constexpr engine::Color kSheet{0.13f, 0.14f, 0.19f, 0.98f};
// Rows run down the card from kTop, one every kRow units; a row's controls sit on its centre line.
constexpr float kTop = 190;
constexpr float kRow = 150;
// At 96 high on a pitch of 150, controls leave 54 free between rows. Row 7, the last, is centred
// at 190 + 7 * 150 = 1240 and ends at 1288, just above the message area that starts at 1290, so
// one more row would need a taller card.
constexpr float kControlHeight = 96;

float RowY(int row) { return kTop + kRow * static_cast<float>(row); }

// Gives the texts "1" to count, so the option at index i stands for the number i + 1. A count of
// zero or less gives an empty list.
std::vector<std::string> Numbers(int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(std::to_string(i));
  return out;
}

// The position is the control's centre, measured from the card's top-left corner. The options come
// by value, so one list of levels can serve two drop-downs.
ui::DropDown& AddDropDown(engine::Scene& scene, std::string_view name, SceneObject& card, glm::vec2 at, float width,
                          std::vector<std::string> options) {
  SceneObject& object = ui::CreateNode(scene, std::string(name), &card, At({0, 0}, {width, kControlHeight}, at));
  auto& dropDown = object.AddComponent<ui::DropDown>();
  dropDown.options = std::move(options);
  dropDown.fontSize = 40;
  return dropDown;
}

ui::TextField& AddField(engine::Scene& scene, std::string_view name, SceneObject& card, glm::vec2 at, float width,
                        const char* placeholder) {
  SceneObject& object = ui::CreateNode(scene, std::string(name), &card, At({0, 0}, {width, kControlHeight}, at));
  auto& field = object.AddComponent<ui::TextField>();
  field.placeholder = placeholder;
  field.characterLimit = 24;
  field.fontSize = 40;
  return field;
}

void AddRowCaption(engine::Scene& scene, SceneObject& card, glm::vec2 at, float width, const char* text) {
  ui::AddCaption(scene, card, At({0, 0}, {width, kControlHeight}, at), text, 38, hud_parts::kMuted).align =
      ui::HorizontalAlign::Left;
}

// Fixes the height and the corner that positions are measured from, and moves the callback on. The
// callback type is left open so that both the results of On and the lambdas below fit.
template <typename F>
void AddKey(engine::Scene& scene, std::string_view name, SceneObject& card, glm::vec2 at, float width,
            const char* caption, engine::Color fill, F onClick) {
  ui::AddKey(scene, std::string(name), card, At({0, 0}, {width, kControlHeight}, at), caption, fill,
             std::move(onClick));
}

// Calls an operation of the panel's component, if it is still there.
template <typename T, typename Op>
auto On(engine::Handle<T> h, Op op) {
  return [h, op] {
    if (T* t = h.Get()) (t->*op)();
  };
}

}  // namespace

UI_HackUI& BuildHackUI(engine::Scene& scene, const HackUIOptions& options) {
  engine::Scene::BuildScope scope(scene);
  SceneObject& rootObject = scene.CreateObject("HackUI");
  // A root of its own gives the panel its own sort order: 50, against 1 for the root of the
  // display.
  rootObject.AddComponent<ui::Root>(kReference).sortOrder = kHackUISortOrder;
  auto& hack = rootObject.AddComponent<UI_HackUI>();
  // The callbacks below copy this handle and the next one, so both components have to exist before
  // the first button is made.
  const engine::Handle<UI_HackUI> me(&hack);
  auto& changer = rootObject.AddComponent<ScreenChanger>();
  const engine::Handle<ScreenChanger> sizes(&changer);

  SceneObject& panel = ui::CreateNode(scene, "HackUIRoot", &rootObject, ui::NodeDef::Fill());
  SceneObject& card = ui::CreateNode(scene, "Card", &panel, At({0.5f, 0.5f}, kCardSize, {0, 0}));
  // The card takes the presses on it, so nothing under it is lifted meanwhile.
  hud_parts::AddCard(card, kSheet, 44, true);
  ui::AddCaption(scene, card, At({0.5f, 0}, {800, 80}, {0, 90}), "Debug", 56);

  using hud_parts::kCool;
  using hud_parts::kQuiet;
  using hud_parts::kWarm;
  // Shared by the gear and the part drop-down. With partLevels left at 0 both lists are empty.
  const std::vector<std::string> levels = Numbers(options.partLevels);

  // Row 0: a complete gear of a level.
  AddRowCaption(scene, card, {150, RowY(0)}, 200, "Level");
  // The caption spans 50 to 250 and the drop-down 250 to 410, so they meet without overlapping;
  // the button starts at 480.
  hack.gearSpawnDropdown =
      engine::Handle<ui::DropDown>(&AddDropDown(scene, UI_HackUI::kGearLevel, card, {330, RowY(0)}, 160, levels));
  AddKey(scene, UI_HackUI::kSpawnGear, card, {690, RowY(0)}, 420, "Spawn gear", kCool, On(me, &UI_HackUI::SpawnGear));

  // Row 1: an incomplete gear of so many parts of a level.
  AddRowCaption(scene, card, {150, RowY(1)}, 200, "Parts");
  hack.incompleteGearPartAmountDropdown = engine::Handle<ui::DropDown>(
      &AddDropDown(scene, UI_HackUI::kPartAmount, card, {330, RowY(1)}, 160, Numbers(Gear::kMaxParts)));
  AddRowCaption(scene, card, {150, RowY(2)}, 200, "of level");
  hack.incompleteGearPartLevelDropdown =
      engine::Handle<ui::DropDown>(&AddDropDown(scene, UI_HackUI::kPartLevel, card, {330, RowY(2)}, 160, levels));
  // Centred between rows 1 and 2, at 340 + 75 = 415, because it belongs to the drop-downs of both
  // rows.
  AddKey(scene, UI_HackUI::kSpawnIncompleteGear, card, {690, RowY(1) + kRow / 2}, 500, "Spawn incomplete gear", kCool,
         On(me, &UI_HackUI::SpawnIncompleteGear));

  // Row 3: money.
  hack.inputField = engine::Handle<ui::TextField>(
      &AddField(scene, UI_HackUI::kMoneyInput, card, {250, RowY(3)}, 380, "Amount, e.g. 1e6"));
  AddKey(scene, UI_HackUI::kGetMoney, card, {690, RowY(3)}, 420, "Get money", kWarm, On(me, &UI_HackUI::GetMoney));

  // Row 4: the window's size and full screen.
  changer.width = engine::Handle<ui::TextField>(&AddField(scene, UI_HackUI::kWidth, card, {150, RowY(4)}, 200, "w"));
  changer.height = engine::Handle<ui::TextField>(&AddField(scene, UI_HackUI::kHeight, card, {370, RowY(4)}, 200, "h"));
  // The row is tightly packed: the fields end at 250 and 470, the switch covers 495 to 625 and the
  // button starts at 660.
  SceneObject& fullObject =
      ui::CreateNode(scene, std::string(UI_HackUI::kFullScreen), &card, At({0, 0}, {130, 70}, {560, RowY(4)}));
  changer.toggle = engine::Handle<ui::Switch>(&fullObject.AddComponent<ui::Switch>());
  AddKey(scene, UI_HackUI::kChangeResolution, card, {780, RowY(4)}, 240, "Set size", kQuiet, [sizes] {
    if (ScreenChanger* s = sizes.Get()) (void)s->ChangeResolution();
  });

  // Rows 5 and 6: the game and the scenes.
  AddKey(scene, UI_HackUI::kToggleUI, card, {250, RowY(5)}, 400, "Toggle UI", kQuiet, On(me, &UI_HackUI::ToggleUI));
  AddKey(scene, UI_HackUI::kResetGame, card, {710, RowY(5)}, 400, "Reset game", engine::Color{0.86f, 0.30f, 0.28f, 1},
         On(me, &UI_HackUI::ResetGame));
  // The exporter is copied into the callback, since options is a reference that need not last
  // until the press. A missing exporter and a failed export both end in a message on the panel.
  AddKey(scene, UI_HackUI::kExportData, card, {250, RowY(6)}, 400, "Export data", kQuiet,
         [me, exportData = options.exportData] {
           UI_HackUI* h = me.Get();
           if (!h) return;
           if (!exportData) return h->Tell("No exporter in this build");
           const engine::Result<std::string> written = exportData();
           h->Tell(written ? "Data files in " + *written : "Export failed: " + written.ErrorMessage());
         });
  // Makes a press handler for one scene index. The index and the panel's handle are copied,
  // because the handler runs long after this call; the scene is held by reference and has to
  // outlive the button. A failed load shows its reason on the panel if the panel still exists.
  const auto load = [me, &scene](int index) {
    return [me, &scene, index] {
      if (engine::Status s = engine::SceneList::Of(scene).Load(index); !s)
        if (UI_HackUI* h = me.Get()) h->Tell(s.ErrorMessage());
    };
  };
  AddKey(scene, UI_HackUI::kSamples, card, {710, RowY(6)}, 400, "Samples", kQuiet, load(scene_index::kSamples));
  AddKey(scene, UI_HackUI::kAdTest, card, {250, RowY(7)}, 400, "Ad test", kQuiet, load(scene_index::kAdTest));
  AddKey(scene, UI_HackUI::kClose, card, {710, RowY(7)}, 400, "Close (Tab)", kQuiet, [me] {
    if (UI_HackUI* h = me.Get()) h->SetShown(false);
  });

  // The outcome of the last button, across the foot of the card.
  ui::Label& message =
      ui::AddCaption(scene, card, At({0.5f, 1}, {880, 160}, {0, -110}), " ", 36, engine::colors::White);
  message.wrap = true;
  // Both components get the same label, so game actions and window changes report in one place. It
  // can be set after the buttons are made because their callbacks reach it through the components
  // at press time.
  hack.message = engine::Handle<ui::Label>(&message);
  changer.message = hack.message;

  hack.hackUIRoot = panel.Self();
  panel.SetActive(false);
  return hack;
}
