/*
 * Builds the settings screen and the cog that opens it, and keeps what it shows in step with the
 * SettingsManager. A click does not touch the labels: it calls a setter on the manager, whose
 * changed signal leads back to Refresh, which redraws every row from the current settings. Build
 * makes all the objects once and hides them; opening and closing only switch them active or
 * inactive. Esc is handled here for the confirmation, the unlock pop-ups and the panel together.
 */
#include "settings/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget_builders.h"
#include "services/consent_dialog.h"
#include "settings/settings_manager.h"
#include "settings/start_over.h"
#include "ui/ui_unlock_popup.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using Orvik::Genericsystems::MoneyNotation;

constexpr Color kSheet{0.13f, 0.14f, 0.19f, 0.98f};
constexpr Color kShade{0.02f, 0.02f, 0.04f, 0.66f};
constexpr Color kKey{0.24f, 0.26f, 0.32f, 1};
constexpr Color kDanger{0.86f, 0.30f, 0.28f, 1};
constexpr Color kSoft{0.66f, 0.69f, 0.76f, 1};

// Rows are laid out from the top of the sheet, one every kRow units.
constexpr float kRow = 120;
// Row n is centred at 200 + 120n, so the last one, row 4, lies at 680. Start over is centred 240
// above the foot of the 1140-unit sheet, at 900, which is the limit for further rows.
constexpr float kTop = 200;
constexpr float kCogSize = 72;  // fits the top row beside the Privacy button; its (empty) caption stays readable

// Makes a one-line label on an object of its own. Callers change the alignment or turn wrapping on
// through the returned reference.
ui::Label& Text(engine::Scene& scene, SceneObject& parent, const ui::NodeDef& def, std::string text, float size,
                Color color = engine::colors::White) {
  SceneObject& object = ui::CreateNode(scene, "Text", &parent, def);
  auto& label = object.AddComponent<ui::Label>(std::move(text), size, color);
  label.wrap = false;
  return label;
}

// Makes a button with a rounded panel and a caption in a child object. The corner radius is half
// the height, so a wide button has round ends and the square cog button is a circle; the caption
// scales too, to 40.5 units on a button 90 high.
template <typename F>
ui::Button& Key(engine::Scene& scene, std::string_view name, SceneObject& parent, const ui::NodeDef& def,
                const char* caption, Color fill, F onClick) {
  SceneObject& object = ui::CreateNode(scene, std::string(name), &parent, def);
  object.AddComponent<ui::Panel>(fill, def.size.y * 0.5f);
  auto& button = object.AddComponent<ui::Button>();
  Text(scene, object, ui::NodeDef::Fill(), caption, def.size.y * 0.45f);
  button.onClick.Add(std::move(onClick));
  return button;
}

// A captioned row with a switch at its right end that sets one setting.
template <typename F>
ui::Switch& SwitchRow(engine::Scene& scene, SceneObject& sheet, int row, std::string_view name, const char* caption,
                      F set) {
  const float y = kTop + kRow * static_cast<float>(row);
  Text(scene, sheet, ui::CentredAt({0, 0}, {480, 70}, {300, y}), caption, 44).align = ui::HorizontalAlign::Left;
  SceneObject& object = ui::CreateNode(scene, std::string(name), &sheet, ui::CentredAt({1, 0}, {130, 70}, {-130, y}));
  auto& sw = object.AddComponent<ui::Switch>();
  // Called with the new state when the switch changes; Refresh sets the switch without this call.
  sw.onValueChanged.Add(std::move(set));
  return sw;
}

// A cog drawn from panels (the interface font has no symbol for one): teeth, a wheel and its hole.
void AddCogIcon(engine::Scene& scene, SceneObject& button, float scale) {
  constexpr Color kLight{0.92f, 0.93f, 0.96f, 1};
  const struct {
    glm::vec2 size;
    float corners;
    Color color;
  } parts[] = {{{76, 18}, 4, kLight}, {{18, 76}, 4, kLight}, {{56, 56}, 28, kLight}, {{24, 24}, 12, kKey}};
  // Later parts lie over earlier ones: two crossed bars for the teeth, a wheel whose corner radius
  // of 28 is half its side, and a hole in the button's own fill colour. The order of the table
  // therefore matters, and so does kKey as the button's fill.
  for (const auto& p : parts) {
    SceneObject& piece = ui::CreateNode(scene, "Cog", &button, ui::CentredAt({0.5f, 0.5f}, p.size * scale, {0, 0}));
    // The pieces do not take the pointer, so a click on the cog reaches the button under it.
    piece.AddComponent<ui::Panel>(p.color, p.corners * scale).pointerTarget = false;
  }
}

// Runs a change on the settings manager, or nothing if there is none. The manager is looked up at
// each click, because it does not exist yet while the panel is being built.
template <typename F>
void Apply(F change) {
  if (SettingsManager* s = SettingsManager::instance.Get()) change(*s);
}

}  // namespace

// Creates the panel's root, the separate root for the cog, and every row and button, and returns
// the component with its handles filled in. Everything starts hidden except the cog; the values
// are blank until Refresh runs on the first frame.
SettingsPanel& SettingsPanel::Build(engine::Scene& scene) {
  engine::Scene::BuildScope scope(scene);
  SceneObject& rootObject = scene.CreateObject("Settings Display");
  auto& root = rootObject.AddComponent<ui::Root>(glm::vec2(1080, 1920));
  root.sortOrder = kSortOrder;
  root.modal = true;
  auto& self = rootObject.AddComponent<SettingsPanel>();
  // The click handlers hold this handle, not a reference, and do nothing once the panel is gone.
  // The cog needs that most: it hangs on another root object and does not go with the panel.
  const engine::Handle<SettingsPanel> me(&self);

  // The cog stands in the HUD's top row, right of the Privacy button and above the money strip, on
  // a standing root of its own: the board is framed clear of it and the panel below stays an
  // overlay.
  SceneObject& buttonRoot = scene.CreateObject("SettingsButtonRoot");
  auto& buttonUi = buttonRoot.AddComponent<ui::Root>(glm::vec2(1080, 1920));
  buttonUi.sortOrder = 2;
  buttonUi.standing = true;
  ui::Button& open =
      Key(scene, kOpenButton, buttonRoot, ui::CentredAt({1, 0}, {kCogSize, kCogSize}, {-64, 44}), "", kKey, [me] {
        if (SettingsPanel* p = me.Get()) p->Open();
      });
  // The icon is drawn for a button of 110 units; at 72 the scale is about 0.65, so the 76-unit
  // teeth span about 50.
  AddCogIcon(scene, open.Object(), kCogSize / 110.0f);

  // This shade is the object that opening and closing switch. The sheet and the confirmation are
  // its children, so they appear and vanish with it.
  SceneObject& shade = ui::CreateNode(scene, "SettingsPanel", &rootObject, ui::NodeDef::Fill());
  shade.AddComponent<ui::Panel>(kShade);
  SceneObject& sheet = ui::CreateNode(scene, "Sheet", &shade, ui::CentredAt({0.5f, 0.5f}, {860, 1140}, {0, 0}));
  sheet.AddComponent<ui::Panel>(kSheet, 44).pointerTarget = true;
  Text(scene, sheet, ui::CentredAt({0.5f, 0}, {700, 90}, {0, 90}), "Settings", 60);

  // Row 0: the effects volume.
  Text(scene, sheet, ui::CentredAt({0, 0}, {300, 70}, {200, kTop}), "Effects", 44).align = ui::HorizontalAlign::Left;
  // The step starts from the value at the time of the click. The manager clamps the result, so
  // pressing "-" at 0 leaves it at 0.
  Key(scene, kVolumeDown, sheet, ui::CentredAt({1, 0}, {90, 90}, {-360, kTop}), "-", kKey,
      [] { Apply([](SettingsManager& s) { s.SetEffectsVolume(s.Current().effectsVolume - kVolumeStep); }); });
  // Kept as a handle because Refresh rewrites the text; the blank is only a placeholder until
  // then.
  self.volumeText =
      engine::Handle<ui::Label>(&Text(scene, sheet, ui::CentredAt({1, 0}, {140, 70}, {-240, kTop}), " ", 44));
  Key(scene, kVolumeUp, sheet, ui::CentredAt({1, 0}, {90, 90}, {-120, kTop}), "+", kKey,
      [] { Apply([](SettingsManager& s) { s.SetEffectsVolume(s.Current().effectsVolume + kVolumeStep); }); });
  self.muteSwitch = engine::Handle<ui::Switch>(
      &SwitchRow(scene, sheet, 1, kMute, "Mute", [](bool on) { Apply([on](SettingsManager& s) { s.SetMuted(on); }); }));
  self.motionSwitch =
      engine::Handle<ui::Switch>(&SwitchRow(scene, sheet, 2, kReducedMotion, "Reduced motion", [](bool on) {
        Apply([on](SettingsManager& s) { s.SetReducedMotion(on); });
      }));

  // Row 3: the money notation, switched by one button that shows the current one.
  const float notationY = kTop + kRow * 3;
  Text(scene, sheet, ui::CentredAt({0, 0}, {300, 70}, {200, notationY}), "Money", 44).align = ui::HorizontalAlign::Left;
  ui::Button& notation =
      Key(scene, kNotation, sheet, ui::CentredAt({1, 0}, {330, 90}, {-235, notationY}), " ", kKey, [] {
        Apply([](SettingsManager& s) {
          s.SetNotation(s.Current().notation == MoneyNotation::Letters ? MoneyNotation::Scientific
                                                                       : MoneyNotation::Letters);
        });
      });
  // Key puts a single label under the button, so the first one found is its caption.
  self.notationText = engine::Handle<ui::Label>(notation.Object().GetComponentInChildren<ui::Label>());
  self.fullScreenSwitch =
      engine::Handle<ui::Switch>(&SwitchRow(scene, sheet, 4, kFullScreen, "Full screen (F11)",
                                            [](bool on) { Apply([on](SettingsManager& s) { s.SetFullScreen(on); }); }));

  // Only brings up the confirmation; nothing is lost by this click.
  Key(scene, kStartOver, sheet, ui::CentredAt({0.5f, 1}, {460, 100}, {0, -240}), "Start over", kDanger, [me] {
    if (SettingsPanel* p = me.Get(); p && p->confirm.Get()) p->confirm.Get()->SetActive(true);
  });
  Key(scene, kClose, sheet, ui::CentredAt({0.5f, 1}, {460, 100}, {0, -100}), "Close", kKey, [me] {
    if (SettingsPanel* p = me.Get()) p->Close();
  });

  // The confirmation lies over the sheet and says what goes.
  SceneObject& confirm = ui::CreateNode(scene, "StartOverConfirmation", &shade, ui::NodeDef::Fill());
  // A second shade over the sheet dims it while the question stands.
  confirm.AddComponent<ui::Panel>(kShade);
  SceneObject& card = ui::CreateNode(scene, "Card", &confirm, ui::CentredAt({0.5f, 0.5f}, {780, 620}, {0, 0}));
  card.AddComponent<ui::Panel>(kSheet, 44).pointerTarget = true;
  Text(scene, card, ui::CentredAt({0.5f, 0}, {700, 80}, {0, 90}), "Start over?", 58);
  ui::Label& body = Text(scene, card, ui::CentredAt({0.5f, 0}, {640, 180}, {0, 240}),
                         "Your board, money and levels go, and the game starts fresh. Settings stay.", 40, kSoft);
  body.wrap = true;
  // The only button here that asks for the game to start over. It does not hide the confirmation
  // or the panel itself.
  Key(scene, kConfirmStartOver, card, ui::CentredAt({0.5f, 1}, {460, 100}, {0, -210}), "Start over", kDanger,
      [] { RequestStartOver(); });
  Key(scene, kCancelStartOver, card, ui::CentredAt({0.5f, 1}, {460, 100}, {0, -90}), "Cancel", kKey, [me] {
    if (SettingsPanel* p = me.Get(); p && p->confirm.Get()) p->confirm.Get()->SetActive(false);
  });

  self.panel = shade.Self();
  self.confirm = confirm.Self();
  // Hidden by its own flag as well as by the shade, so that opening the panel later does not bring
  // the question up with it.
  confirm.SetActive(false);
  shade.SetActive(false);
  return self;
}

void SettingsPanel::OnFirstFrame() {
  // The settings start with the scene's other objects, after this panel was built.
  const engine::Handle<SettingsPanel> me(this);
  // Without a manager there is nothing to follow, and the rows keep their blank texts.
  if (SettingsManager* s = SettingsManager::instance.Get())
    s->changed.Connect(this, [me] {
      if (SettingsPanel* p = me.Get()) p->Refresh();
    });
  // The manager emitted changed when it started, before this connection was made, so the first
  // values are fetched here.
  Refresh();
}

// Each press of Esc acts on one layer only. With the confirmation up, the first press removes it,
// the second closes the panel and the third opens the panel again.
void SettingsPanel::OnFrame() {
  if (!GetScene().GetInput().KeyPressed(engine::keys::Escape)) return;
  // The consent dialog keeps Esc from the settings: it must be answered.
  std::vector<Quorvel::ConsentDialog*> dialogs;
  GetScene().FindComponents(dialogs);
  for (const Quorvel::ConsentDialog* d : dialogs) {
    if (d->IsShowing()) return;
  }
  // The topmost layer goes first: the confirmation, an unlock pop-up (as its button would), then
  // the panel; with none open Esc opens it.
  std::vector<UI_UnlockPopup*> popups;
  GetScene().FindComponents(popups);
  // Takes the first open pop-up found; if several are open, the others wait for further presses.
  const auto open = std::find_if(popups.begin(), popups.end(), [](const UI_UnlockPopup* p) { return p->IsOpen(); });
  // ConfirmShown has already checked the handle, so it can be used directly in this branch.
  if (ConfirmShown()) {
    confirm.Get()->SetActive(false);
  } else if (open != popups.end()) {
    (*open)->OnPressed();
  } else if (IsOpen()) {
    Close();
  } else {
    Open();
  }
}

// The rows are refreshed before the panel is shown, so it does not appear with old values.
void SettingsPanel::Open() {
  Refresh();
  if (SceneObject* p = panel.Get()) p->SetActive(true);
}

// The confirmation has to be switched off too. Hiding only the panel would leave the
// confirmation's own flag set, and the next Open would show the question straight away.
void SettingsPanel::Close() {
  if (SceneObject* c = confirm.Get()) c->SetActive(false);
  if (SceneObject* p = panel.Get()) p->SetActive(false);
}

// Reads the object's own flag; a panel whose object is gone counts as closed.
bool SettingsPanel::IsOpen() const {
  const SceneObject* p = panel.Get();
  return p && p->ActiveSelf();
}

// The confirmation's flag alone is not enough, as it says nothing about whether the panel around
// it is open.
bool SettingsPanel::ConfirmShown() const {
  const SceneObject* c = confirm.Get();
  return IsOpen() && c && c->ActiveSelf();
}

// Copies the manager's current settings into the labels and switches. Each handle is checked by
// itself, so a missing widget does not keep the others from being updated. It changes no setting,
// which makes it fit to run on every changed signal.
void SettingsPanel::Refresh() {
  const SettingsManager* s = SettingsManager::instance.Get();
  if (!s) return;
  const GameSettings& now = s->Current();
  // Rounded and not cut off, so a product just under a whole percent still shows that percent; the
  // default 0.8 reads "80%".
  if (ui::Label* v = volumeText.Get())
    v->SetText(std::to_string(static_cast<int>(std::lround(now.effectsVolume * 100))) + "%");
  // The button shows a sample amount in the notation now in use, not the one a click would switch
  // to.
  if (ui::Label* n = notationText.Get()) n->SetText(now.notation == MoneyNotation::Letters ? "1.5 M" : "1.5e6");
  // Shown as set, without calling back into the settings.
  if (ui::Switch* m = muteSwitch.Get()) m->SetIsOn(now.muted, false);
  // A call back from here would run the setter again, which saves and emits changed, and that
  // leads into Refresh once more.
  if (ui::Switch* m = motionSwitch.Get()) m->SetIsOn(now.reducedMotion, false);
  if (ui::Switch* f = fullScreenSwitch.Get()) f->SetIsOn(now.fullScreen, false);
}
