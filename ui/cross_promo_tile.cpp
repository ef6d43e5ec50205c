/*
 * Builds the promotion tile from plain interface pieces: a panel with a button, a poster, a title
 * and a progress bar. A CPButton on the same object gets handles to the poster, the title and the
 * bar's filling image, and is returned to the caller.
 */
#include "ui/cross_promo_tile.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget_builders.h"
#include "services/cp_button.h"
#include "ui/hud_parts.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

using hud_parts::kCard;
using hud_parts::kMuted;
using hud_parts::kTrack;
using hud_parts::kWarm;

// The tile's rectangle: the top-right corner under the audio-logo ad (which ends 372 units down),
// beside the tap hint.
constexpr glm::vec2 kTileSize{220, 176};
// The tile spans 402 to 578 units from the top, 30 below the ad, and ends 20 units from the right
// edge.
constexpr glm::vec2 kTileCentre{-130, 490};

}  // namespace

Quorvel::CPButton& BuildCrossPromoTile(engine::Scene& scene, SceneObject& hud) {
  engine::Scene::BuildScope scope(scene);  // the button wakes once its pieces are handed over
  SceneObject& tile = ui::CreateNode(scene, kCrossPromoTile, &hud, ui::CentredAt({1, 0}, kTileSize, kTileCentre));
  auto& card = tile.AddComponent<ui::Panel>(kCard, 22);
  card.outlineColor = Color{1, 1, 1, 0.08f};
  card.outlineWidth = 2;
  tile.AddComponent<ui::Button>();

  // Measured from the tile's top, the poster takes 10 to 106, the title 114 to 154 and the bar 157
  // to 167, so a change to one height can make them overlap.
  SceneObject& posterObject = ui::CreateNode(scene, "Poster", &tile, ui::CentredAt({0.5f, 0}, {200, 96}, {0, 58}));
  auto& poster = posterObject.AddComponent<ui::Image>();
  poster.pointerTarget = false;
  SceneObject& titleObject = ui::CreateNode(scene, "Title", &tile, ui::CentredAt({0.5f, 1}, {204, 40}, {0, -42}));
  auto& title = titleObject.AddComponent<ui::Label>(" ", 32, kMuted);
  title.wrap = false;
  SceneObject& track = ui::CreateNode(scene, "Progress", &tile, ui::CentredAt({0.5f, 1}, {196, 10}, {0, -14}));
  track.AddComponent<ui::Panel>(kTrack, 5).pointerTarget = false;
  SceneObject& playedObject = ui::CreateNode(scene, "Played", &track, ui::NodeDef::Fill());
  auto& played = playedObject.AddComponent<ui::Image>();
  played.color = kWarm;
  // The bar starts out empty.
  played.fill = 0;
  played.pointerTarget = false;

  auto& button = tile.AddComponent<Quorvel::CPButton>();
  button.poster = engine::Handle<ui::Image>(&poster);
  button.progress = engine::Handle<ui::Image>(&played);
  button.title = engine::Handle<ui::Label>(&title);
  return button;
}
