/*
 * Builds the rating card in code when the component is created and turns each way out into a call
 * on the store component. The dialog keeps no result of its own: stars, Not now and Esc pass a
 * star count to CloseDialog, which ends the launch and destroys this object. Keys stay blocked for
 * the game from OnCreate to OnDestroy.
 */
#include "sdk/store_review_dialog.h"

#include <string>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "sdk/store_review_sdk.h"
#include "sdk/view_layout.h"

namespace sdk {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

constexpr Color kStar{0.99f, 0.78f, 0.22f, 1};
constexpr Color kLink{0.55f, 0.75f, 1.0f, 1};

ui::Button& AddButton(engine::Scene& scene, SceneObject& parent, const std::string& name, const ui::NodeDef& def) {
  SceneObject& object = ui::CreateNode(scene, name, &parent, def);
  return object.AddComponent<ui::Button>();
}

// Zero stars means closed without a rating. Does nothing once the store component is gone.
void Close(int stars) {
  if (StoreReviewSdk* sdk = StoreReviewSdk::Instance()) sdk->CloseDialog(stars);
}

}  // namespace

// Pairs with the block in OnCreate; without it the game would get no keys after the dialog.
void StoreReviewDialog::OnDestroy() { GetScene().GetInput().BlockKeys(false); }

void StoreReviewDialog::OnCreate() {
  GetScene().GetInput().BlockKeys(true);
  engine::Scene& scene = GetScene();
  SceneObject& self = Object();
  SceneObject& card = AddViewCard(
      scene, self, kSortOrder,
      {Color{0.02f, 0.02f, 0.04f, 0.6f}, {900, 600}, Color{0.96f, 0.96f, 0.98f, 1}, 36, Color{0, 0, 0, 0.15f}, 2});
  const Color ink{0.12f, 0.13f, 0.16f, 1};
  const Color muted{0.38f, 0.40f, 0.46f, 1};
  AddViewLabel(scene, card, "Title", CentredAt({0.5f, 0}, {820, 80}, {0, 90}), 54, "Enjoying Ravelock?", ink);
  AddViewLabel(scene, card, "Body", CentredAt({0.5f, 0}, {820, 60}, {0, 170}), 36,
               "Tap a star to rate it on the store.", muted);
  for (int i = 1; i <= 5; ++i) {
    // Centres the row on the third star: the offsets are -300, -150, 0, 150 and 300.
    const float x = (static_cast<float>(i) - 3.0f) * 150.0f;
    ui::Button& star =
        AddButton(scene, card, kStarPrefix + std::to_string(i), CentredAt({0.5f, 0}, {130, 130}, {x, 300}));
    star.Object().AddComponent<ui::Image>(kStarPicture, kStar).preserveAspect = true;
    // Captures `i` by value, as the click comes long after the loop has ended.
    star.onClick.Add([i] { Close(i); });
  }
  SceneObject& notNowObject =
      ui::CreateNode(scene, kNotNowButton, &card, CentredAt({0.5f, 1}, {360, 110}, {-200, -85}));
  notNowObject.AddComponent<ui::Panel>(Color{0.84f, 0.85f, 0.89f, 1}, 55);
  auto& notNow = notNowObject.AddComponent<ui::Button>();
  AddViewLabel(scene, notNowObject, "Caption", ui::NodeDef::Fill(), 44, "Not now", ink);
  notNow.onClick.Add([] { Close(0); });
  ui::Button& link = AddButton(scene, card, kStorePageButton, CentredAt({0.5f, 1}, {360, 110}, {200, -85}));
  AddViewLabel(scene, link.Object(), "Caption", ui::NodeDef::Fill(), 40, "Store page", kLink);
  // No Close here, because OpenStorePage closes the dialog itself with zero stars.
  link.onClick.Add([] {
    if (StoreReviewSdk* sdk = StoreReviewSdk::Instance()) sdk->OpenStorePage();
  });
}

void StoreReviewDialog::OnFrame() {
  // The plain key query is blocked by this dialog's own OnCreate, so Esc has to be read past the
  // block.
  if (GetScene().GetInput().KeyPressedUnblocked(engine::keys::Escape)) Close(0);
}

}  // namespace sdk
