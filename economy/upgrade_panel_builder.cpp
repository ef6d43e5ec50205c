/*
 * Builds the three-card panel as one object tree: a root with its own group, a panel node whose
 * group starts at zero, and a row that holds the cards. BuildCard makes the parts the cards share,
 * then BuildUpgradePanel gives them their tables, values and special parts, and FollowLook ties
 * their look to the values it depends on. The manager comes last and receives the panel, the group
 * to fade and the ownership of the tables.
 */
#include "economy/upgrade_panel_builder.h"

#include <string>

#include "board/board_assets.h"
#include "core/cref_listener.h"
#include "economy/upgrade_assets.h"
#include "economy/upgrade_card.h"
#include "economy/upgrade_card_add.h"
#include "economy/upgrade_card_rewarded_add.h"
#include "economy/upgrade_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget_builders.h"
#include "ui/ui_image_changer.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

constexpr Color kCardColor{0.10f, 0.11f, 0.15f, 0.92f};
constexpr Color kCardEdge{1, 1, 1, 0.08f};
constexpr Color kMuted{0.66f, 0.69f, 0.76f, 1};
constexpr Sprite kBuyable{"", Color{0.40f, 0.80f, 0.56f, 1}};
constexpr Sprite kGrey{"", Color{0.30f, 0.32f, 0.38f, 1}};
constexpr Sprite kAdBuyable{"", Color{0.30f, 0.56f, 0.96f, 1}};

constexpr glm::vec2 kCardSize{320, 250};
constexpr float kCardSpacing = 350;
constexpr float kCardCentreFromBottom = 150;

ui::Label& Text(engine::Scene& scene, const char* name, SceneObject& parent, const ui::NodeDef& def, float size,
                Color color, ui::HorizontalAlign align = ui::HorizontalAlign::Center) {
  auto& label = ui::CreateNode(scene, name, &parent, def).AddComponent<ui::Label>(" ", size, color);
  label.wrap = false;
  label.align = align;
  return label;
}

// The parts every card shares: its frame, name, price button and (unless it has an offer to show
// instead) its level row.
template <typename Card>
Card& BuildCard(engine::Scene& scene, SceneObject& row, std::int32_t index, const char* name, bool levelRow) {
  // Index 1 sits at the row's centre, so cards 0, 1 and 2 land at x = -350, 0 and 350. Cards 320
  // wide leave gaps of 30 between them, and the outer edges at -510 and 510 stay inside the
  // 1080-wide row.
  const float x = (static_cast<float>(index) - 1) * kCardSpacing;
  SceneObject& object = ui::CreateNode(scene, "UpgradeCard", &row, ui::CentredAt({0.5f, 0.5f}, kCardSize, {x, 0}));
  auto& frame = object.AddComponent<ui::Panel>(kCardColor, 28);
  frame.outlineColor = kCardEdge;
  frame.outlineWidth = 2;
  frame.pointerTarget = true;
  // Down the 250-unit card, the name takes 13 to 63, the level row 74 to 118 and the button 140 to
  // 236. The rewarded card's offer, 64 high and centred at 98, takes 66 to 130 in place of the
  // level row.
  auto& nameLabel =
      Text(scene, "Name", object, ui::CentredAt({0.5f, 0}, {300, 50}, {0, 38}), 38, engine::colors::White);
  nameLabel.autoSize = true;

  auto& card = object.AddComponent<Card>();
  card.cardIndex = index;
  card.cardName = name;
  // A starting choice for the cards; BuildUpgradePanel replaces it on the rewarded card.
  card.cardSprite = kBuyable;
  card.cardGreySprite = kGrey;
  card.nameText = engine::Handle<ui::Label>(&nameLabel);
  // The caption spans x from -105 to 15 and aligns right, the number spans 25 to 125 and aligns
  // left, so the two meet across a gap of 10 however long the number is. Without the row,
  // levelText is not set here.
  if (levelRow) {
    Text(scene, "LevelCaption", object, ui::CentredAt({0.5f, 0}, {120, 44}, {-45, 96}), 32, kMuted,
         ui::HorizontalAlign::Right)
        .SetText("Level");
    auto& level = Text(scene, "Level", object, ui::CentredAt({0.5f, 0}, {100, 44}, {75, 96}), 36, engine::colors::White,
                       ui::HorizontalAlign::Left);
    card.levelText = engine::Handle<ui::Label>(&level);
  }

  // The index also picks the button's name, so it must stay within the three entries of
  // kUpgradeCardButtons.
  SceneObject& buttonObject =
      ui::CreateNode(scene, kUpgradeCardButtons[index], &object, ui::CentredAt({0.5f, 1}, {280, 96}, {0, -62}));
  auto& image = buttonObject.AddComponent<ui::Image>();
  image.color = kGrey.color;
  auto& button = buttonObject.AddComponent<ui::Button>();
  auto& cost = Text(scene, "Cost", buttonObject, ui::NodeDef::Fill(8), 46, engine::colors::White);
  cost.autoSize = true;
  card.buttonImage = engine::Handle<ui::Image>(&image);
  card.costText = engine::Handle<ui::Label>(&cost);
  // The click holds a handle instead of the reference, so a press after the card is destroyed
  // finds null and does nothing.
  const engine::Handle<Card> h(&card);
  button.onClick.Add([h] {
    if (Card* c = h.Get()) c->OnPressed();
  });
  return card;
}

// The card's look is rebuilt after a change of value. It keeps listening while the panel is
// closed, so the look is right when it opens again.
void FollowLook(UpgradeCard& card, Orvik::Cref::CrefBase* value) {
  // A value the caller left null gets no listener, so the panel can be built without it.
  if (!value) return;
  const engine::Handle<UpgradeCard> h(&card);
  auto& listener = Orvik::Cref::Helper::CrefListener::Add(card.Object(), value, [h] {
    if (UpgradeCard* c = h.Get()) c->MarkDirty();
  });
  listener.stopListenOnDisable = false;
  // The card builds its look on its first frame itself.
  listener.runOnValueChangeOnStart = false;
}

}  // namespace

UpgradePanel BuildUpgradePanel(engine::Scene& scene, engine::SceneObject* parent,
                               std::shared_ptr<const UpgradeAssets> assets,
                               std::shared_ptr<const BoardAssets> boardAssets, const UpgradeValues& values,
                               std::uint64_t seed) {
  // The scope lasts until this function returns, so it covers the fields set after a component is
  // added as well as the adding itself.
  engine::Scene::BuildScope scope(scene);
  SceneObject& rootObject = scene.CreateObject("UpgradePanel", parent);
  rootObject.AddComponent<ui::Root>(glm::vec2(1080, 1920)).standing = true;
  // This outer group is handed back to the caller, while the manager fades the inner one below.
  // Keeping them apart lets the two opacities change without overwriting each other.
  auto& layer = rootObject.AddComponent<ui::Group>(1.0f);
  SceneObject& panel =
      ui::CreateNode(scene, "Cards", &rootObject,
                     ui::CentredAt({0.5f, 1}, {1080, kUpgradePanelHeight}, {0, -kUpgradePanelHeight / 2}));
  // Starts at 0 so that the manager's OpenUI on the first frame has a fade from 0 to 1 to show.
  auto& group = panel.AddComponent<ui::Group>(0.0f);
  // The row's centre is 150 above the bottom edge and its height is 250, so the cards span 25 to
  // 275, inside the panel's 290.
  SceneObject& row =
      ui::CreateNode(scene, "Row", &panel, ui::CentredAt({0.5f, 1}, {1080, kCardSize.y}, {0, -kCardCentreFromBottom}));

  // The cards get plain pointers into the tables, which stay valid only while something owns the
  // assets. They are null without assets. This pointer must be read before assets is moved into
  // the manager at the end.
  const UpgradeAssets* tables = assets.get();
  auto& add = BuildCard<UpgradeCardAdd>(scene, row, 0, "New gears", true);
  add.data = tables ? tables->add.get() : nullptr;
  add.cardCrefInt = values.addUpgrade;
  add.canAdd = values.canAdd;
  add.spawnGearsOnTable = values.spawnGearsOnTable;

  auto& income = BuildCard<UpgradeCard>(scene, row, 1, "Income", true);
  income.data = tables ? tables->income.get() : nullptr;
  income.cardCrefInt = values.incomeUpgrade;

  auto& rewarded = BuildCard<UpgradeCardRewardedAdd>(scene, row, 2, "Free gear", false);
  rewarded.data = tables ? tables->rewarded.get() : nullptr;
  rewarded.cardCrefInt = values.rewardedAddUpgrade;
  rewarded.cardSprite = kAdBuyable;
  rewarded.currentGearPartLevel = values.gearPartLevel;
  rewarded.canAdd = values.canAdd;
  rewarded.spawnGearsOnTable = values.spawnGearsOnTable;
  rewarded.rewardedAddPending = values.rewardedAddPending;
  rewarded.random.Seed(seed);
  // The offered gear: a square in its part colour with its number.
  SceneObject& offer = ui::CreateNode(scene, "Offer", &rewarded.Object(), ui::CentredAt({0.5f, 0}, {64, 64}, {0, 98}));
  auto& offerImage = offer.AddComponent<ui::Image>();
  offerImage.pointerTarget = false;
  auto& offerNumber = Text(scene, "Number", offer, ui::NodeDef::Fill(), 38, Color{0.08f, 0.08f, 0.10f, 1});
  auto& changer = rewarded.Object().AddComponent<UI_ImageChanger>();
  changer.imageToChange = engine::Handle<ui::Image>(&offerImage);
  changer.text = engine::Handle<ui::Label>(&offerNumber);
  // Sprites are added in the order of looks, so sprite n carries the colour of look n. Without
  // board assets the list gets no entries.
  if (boardAssets) {
    for (const auto& look : boardAssets->looks) changer.sprites.push_back(Sprite{"", look.color});
  }
  rewarded.imageChanger = engine::Handle<UI_ImageChanger>(&changer);

  // The casts give the braced list one element type; three different pointer types would not
  // compile here.
  for (UpgradeCard* card : {static_cast<UpgradeCard*>(&add), &income, static_cast<UpgradeCard*>(&rewarded)}) {
    card->playerMoney = values.money;
    card->routeUpgrade = values.routeUpgrade;
    FollowLook(*card, values.money);
  }
  // The add card listens to a second value besides the money, so its look also follows canAdd.
  FollowLook(add, values.canAdd);

  auto& manager = rootObject.AddComponent<UpgradeManager>();
  // UpgradeManager::OnCreate searches for the cards under panel, so panel has to be set before
  // that call runs.
  manager.panel = panel.Self();
  manager._canvasGroup = engine::Handle<ui::Group>(&group);
  // Moving the shared pointer leaves the tables where they are, so the cards' pointers still hold.
  manager.assets = std::move(assets);
  return {engine::Handle<UpgradeManager>(&manager), engine::Handle<UpgradeCardAdd>(&add),
          engine::Handle<UpgradeCard>(&income), engine::Handle<UpgradeCardRewardedAdd>(&rewarded),
          engine::Handle<ui::Group>(&layer)};
}
