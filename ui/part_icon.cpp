/*
 * Builds the icon's nodes and dresses them for a part level. Build creates the disc, picture and
 * number and stores their handles in the component; until Show is called the picture is off and
 * the disc has the unknown colour. Show takes the disc's colour from the assets' looks and the
 * sprite from the part data, and derives the number's colour from the disc's, so each can be
 * missing without spoiling the others.
 */
#include "ui/part_icon.h"

#include <algorithm>
#include <string>

#include "board/board_assets.h"
#include "engine/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "parts/gear_part_data.h"
#include "parts/gear_part_manager.h"

namespace {

// The level's sprite: the part manager's data first (the data in use), then the assets'.
std::string SpriteOf(const BoardAssets* assets, std::int32_t level) {
  // Checked before the cast, which would turn -1 into the largest size_t.
  if (level < 0) return {};
  const auto i = static_cast<std::size_t>(level);
  if (const GearPartManager* parts = GearPartManager::instance.Get()) {
    const auto& datas = parts->GetGearPartsDatas();
    // A missing entry falls through to the assets, but an entry whose sprite is empty is returned
    // as it is, and the assets are not asked.
    if (i < datas.size() && datas[i]) return datas[i]->sprite;
  }
  if (assets && i < assets->partDatas.size() && assets->partDatas[i]) return assets->partDatas[i]->sprite;
  return {};
}

}  // namespace

void PartIcon::Show(std::int32_t level) {
  shown_ = level;
  const BoardAssets* a = assets.get();
  const bool known = a && level >= 0 && static_cast<std::size_t>(level) < a->looks.size();
  const engine::Color color = known ? a->looks[static_cast<std::size_t>(level)].color : kUnknownColor;
  if (engine::ui::Panel* d = disc.Get()) d->SetColor(color);
  if (engine::ui::Image* p = picture.Get()) {
    const std::string sprite = SpriteOf(a, level);
    p->SetPath(sprite);
    // Without a sprite the picture is switched off, which leaves the number on the plain disc.
    p->Object().SetActive(!sprite.empty());
  }
  if (engine::ui::Label* n = number.Get()) {
    n->SetText(std::to_string(level + 1));
    n->SetColor(ContrastingMark(color));
  }
}

PartIcon& PartIcon::Build(engine::Scene& scene, const char* name, engine::SceneObject* parent,
                          const engine::ui::NodeDef& def, std::shared_ptr<const BoardAssets> assets) {
  namespace ui = engine::ui;
  engine::SceneObject& object = ui::CreateNode(scene, name, parent, def);
  // The shorter side scales all three parts together: a node of 80 by 100 gives 40 for the disc,
  // 9.6 for the picture and 40 for the number.
  const float side = std::min(def.size.x, def.size.y);
  auto& discPanel = object.AddComponent<ui::Panel>(kUnknownColor, side * 0.5f);
  discPanel.pointerTarget = false;
  discPanel.outlineColor = engine::Color{1, 1, 1, 0.85f};
  discPanel.outlineWidth = 5;
  engine::SceneObject& pictureObject = ui::CreateNode(scene, "Picture", &object, ui::NodeDef::Fill(side * 0.12f));
  auto& image = pictureObject.AddComponent<ui::Image>();
  image.pointerTarget = false;
  image.preserveAspect = true;
  pictureObject.SetActive(false);
  engine::SceneObject& numberObject = ui::CreateNode(scene, "Number", &object, ui::NodeDef::Fill());
  auto& label = numberObject.AddComponent<ui::Label>(" ", side * 0.5f);
  label.wrap = false;
  label.richText = false;
  auto& icon = object.AddComponent<PartIcon>();
  icon.disc = engine::Handle<ui::Panel>(&discPanel);
  icon.picture = engine::Handle<ui::Image>(&image);
  icon.number = engine::Handle<ui::Label>(&label);
  icon.assets = std::move(assets);
  return icon;
}
