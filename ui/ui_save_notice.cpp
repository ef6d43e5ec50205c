/*
 * Polls the owed saves every frame and shows or hides a banner to match, so the code that saves
 * needs no link to the interface. The text is written only when it would change or the banner is
 * about to appear. Build makes the holder, the banner and its label, and hands the component their
 * handles.
 */
#include "ui/ui_save_notice.h"

#include "core/owed_saves.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget_builders.h"

namespace {

constexpr glm::vec2 kReference{1080, 1920};
constexpr int kSortOrder = 10;  // over the interface and its pop-ups: nothing may hide it
constexpr engine::Color kBannerColor{0.55f, 0.1f, 0.1f, 0.95f};

}  // namespace

bool UI_SaveNotice::IsShown() const {
  const engine::SceneObject* b = banner.Get();
  return b && b->ActiveSelf();
}

void UI_SaveNotice::OnFrame() {
  engine::SceneObject* b = banner.Get();
  if (!b) return;
  const bool failing = owed_saves::OwedCount() > 0;
  if (failing) {
    const std::string reason = owed_saves::OwedReason();
    // The hidden-banner test covers a first failure whose reason is empty: it equals the initial
    // shownReason_, yet the label must still be set.
    if (reason != shownReason_ || !b->ActiveSelf()) {
      if (engine::ui::Label* t = text.Get()) t->SetText(kPrefix + reason);
      shownReason_ = reason;
    }
  }
  // Touches the object only when the state flips, not on each frame of a long failure.
  if (b->ActiveSelf() != failing) b->SetActive(failing);
}

UI_SaveNotice& UI_SaveNotice::Build(engine::Scene& scene) {
  namespace ui = engine::ui;
  engine::Scene::BuildScope scope(scene);
  engine::SceneObject& holder = scene.CreateObject("SaveNotice");
  auto& root = holder.AddComponent<ui::Root>(kReference);
  root.sortOrder = kSortOrder;
  auto& notice = holder.AddComponent<UI_SaveNotice>();
  // The banner takes 1040 of the 1080 reference units, which leaves 20 on either side.
  engine::SceneObject& banner =
      ui::CreateNode(scene, "Banner", &holder, ui::CentredAt({0.5f, 0}, {1040, 120}, {0, 70}));
  banner.AddComponent<ui::Panel>(kBannerColor, 18);
  engine::SceneObject& label = ui::CreateNode(scene, "Text", &banner, ui::NodeDef::Fill(16));
  auto& text = label.AddComponent<ui::Label>(kPrefix, 30);
  text.wrap = true;
  // Only the banner is hidden. The component sits on the holder, which stays active so that
  // OnFrame can show the banner again.
  banner.SetActive(false);
  notice.banner = banner.Self();
  notice.text = engine::Handle<ui::Label>(&text);
  return notice;
}
