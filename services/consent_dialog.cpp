/*
 * Builds the consent pop-up and its Privacy button in code, and turns a click into a stored answer
 * and new SDK settings. Create makes one holder object with two UI roots: the button's, which
 * stays visible, and the modal's, whose node is switched on and off to open and close the dialog.
 * The dialog handle points at that node, and Show, IsShowing and Answer work through it. After a
 * scene loads, the stored record decides whether the dialog opens. Answer closes it, saves,
 * applies the settings and then raises onClosed, in that order.
 */
#include "services/consent_dialog.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget_builders.h"
#include "services/att_authorization_status.h"
#include "services/consent_record.h"
#include "services/plenara.h"
#include "services/plenara_logger.h"

namespace Quorvel {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

// The latest dialog created; set in OnCreate and cleared in OnDestroy, and not an owner.
ConsentDialog* gInstance = nullptr;

constexpr glm::vec2 kReference{1080, 1920};
constexpr Color kBackdrop{0.02f, 0.02f, 0.04f, 0.78f};
constexpr Color kCard{0.13f, 0.14f, 0.19f, 0.98f};
constexpr Color kMuted{0.75f, 0.78f, 0.84f, 1};
// Both answers look alike: neither is the "default" one.
constexpr Color kAnswer{0.30f, 0.56f, 0.96f, 1};
constexpr Color kQuiet{0.24f, 0.26f, 0.32f, 0.92f};

ui::Label& AddText(engine::Scene& scene, const char* name, SceneObject& parent, const ui::NodeDef& def,
                   std::string text, float size, Color color) {
  SceneObject& object = ui::CreateNode(scene, name, &parent, def);
  return object.AddComponent<ui::Label>(std::move(text), size, color);
}

ui::Button& AddButton(engine::Scene& scene, const char* name, SceneObject& parent, const ui::NodeDef& def,
                      const char* caption, Color fill) {
  SceneObject& object = ui::CreateNode(scene, name, &parent, def);
  object.AddComponent<ui::Panel>(fill, def.size.y * 0.5f);
  auto& button = object.AddComponent<ui::Button>();
  // No smaller than the display's smallest text, which stays readable on the smallest screens.
  const float size = std::max(def.size.y * 0.4f, 32.0f);
  AddText(scene, "Caption", object, ui::NodeDef::Fill(), caption, size, engine::colors::White).wrap = false;
  return button;
}

}  // namespace

ConsentDialog* ConsentDialog::Instance() { return gInstance; }

ConsentDialog& ConsentDialog::Create(engine::Scene& scene) {
  engine::Scene::BuildScope scope(scene);
  SceneObject& holder = scene.CreateObject("ConsentDialog");
  holder.KeepAcrossScenes();  // the services wait for its answer in every scene
  auto& self = holder.AddComponent<ConsentDialog>();

  // The Privacy button sits on its own root under the pop-ups, in the HUD's top-left corner.
  SceneObject& buttonRoot = scene.CreateObject("PrivacyButtonRoot", &holder);
  auto& buttonUi = buttonRoot.AddComponent<ui::Root>(kReference);
  // Far below kSortOrder, so the open dialog lies over this button.
  buttonUi.sortOrder = 2;
  buttonUi.standing = true;  // the board is framed clear of it
  ui::Button& privacy =
      AddButton(scene, kPrivacyButton, buttonRoot, ui::CentredAt({0, 0}, {170, 54}, {105, 44}), "Privacy", kQuiet);
  // The click handlers hold this handle instead of a raw pointer, and do nothing once it no longer
  // yields a dialog.
  engine::Handle<ConsentDialog> handle(&self);
  privacy.onClick.Add([handle] {
    if (ConsentDialog* d = handle.Get()) d->Show();
  });

  SceneObject& root = scene.CreateObject("ConsentDialogRoot", &holder);
  auto& layer = root.AddComponent<ui::Root>(kReference);
  layer.sortOrder = kSortOrder;
  layer.modal = true;
  SceneObject& modal = ui::CreateNode(scene, "Modal", &root, ui::NodeDef::Fill());
  modal.AddComponent<ui::Panel>(kBackdrop);  // catches every touch meant for the game behind
  SceneObject& card = ui::CreateNode(scene, "Card", &modal, ui::CentredAt({0.5f, 0.5f}, {900, 820}, {0, 0}));
  auto& panel = card.AddComponent<ui::Panel>(kCard, 44);
  panel.outlineColor = Color{1, 1, 1, 0.08f};
  panel.outlineWidth = 2;
  AddText(scene, "Title", card, ui::CentredAt({0.5f, 0}, {800, 90}, {0, 100}), "Your privacy", 60,
          engine::colors::White);
  AddText(scene, "Body", card, ui::CentredAt({0.5f, 0}, {780, 420}, {0, 380}),
          "Ravelock is free thanks to ads. With your consent, we and our ad partners store and read data on "
          "this device to show you personalised ads and measure them. Without it you still see ads, but not "
          "personalised ones. You can change your answer at any time with the Privacy button.",
          38, kMuted);
  // Accept and Refuse share size, colour and height on the card. They are 380 wide and placed 200
  // to either side of the middle, which leaves a gap of 20 between them.
  ui::Button& accept =
      AddButton(scene, kAcceptButton, card, ui::CentredAt({0.5f, 1}, {380, 120}, {-200, -110}), "Accept", kAnswer);
  ui::Button& refuse =
      AddButton(scene, kRefuseButton, card, ui::CentredAt({0.5f, 1}, {380, 120}, {200, -110}), "Refuse", kAnswer);
  accept.onClick.Add([handle] {
    if (ConsentDialog* d = handle.Get()) d->Answer(true);
  });
  refuse.onClick.Add([handle] {
    if (ConsentDialog* d = handle.Get()) d->Answer(false);
  });
  // Built closed; only this node is switched off, so its root stays in place and Show has a single
  // node to turn on.
  modal.SetActive(false);
  self.dialog = modal.Self();
  return self;
}

void ConsentDialog::OnCreate() { gInstance = this; }
void ConsentDialog::OnDestroy() {
  // If a newer dialog has taken over the pointer, destroying the older one must not clear it.
  if (gInstance == this) gInstance = nullptr;
}

void ConsentDialog::AfterSceneLoad() {
  if (ConsentRecord::Read().NeedsAnswer()) Show();
}

void ConsentDialog::Show() {
  SceneObject* d = dialog.Get();
  // A second call while the dialog is open changes nothing and logs nothing.
  if (!d || d->ActiveSelf()) return;
  d->SetActive(true);
  engine::LogInfo("consent dialog opened");
}

bool ConsentDialog::IsShowing() const {
  const SceneObject* d = dialog.Get();
  return d && d->ActiveSelf();
}

void ConsentDialog::Answer(bool accept) {
  // Hidden first, so IsShowing is already false when the onClosed listeners run.
  if (SceneObject* d = dialog.Get()) d->SetActive(false);
  engine::LogInfo("consent ", accept ? "accepted" : "refused");
  if (engine::Status written = ConsentRecord::WriteNow(accept); !written) {
    // The answer still holds for this run; the next start asks again.
    PlenaraLogger::Error("consent answer not saved: ", written.ErrorMessage());
    // The record cannot be relied on after a failed write, so the answer is passed on directly as
    // a status; the other branch reads it back from the record.
    Plenara::PrepareSettings(accept ? AttAuthorizationStatus::Authorized : AttAuthorizationStatus::Denied);
  } else {
    Plenara::PrepareSettingsFromRecord();
  }
  // Raised whether or not the write succeeded, so that whatever waits for an answer is not held up
  // by a storage error.
  onClosed.Emit();
}

}  // namespace Quorvel
