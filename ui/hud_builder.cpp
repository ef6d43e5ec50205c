#include "ui/hud_builder.h"

#include <string>

#include "ads/reward_ads_button.h"
#include "board/board_builder.h"
#include "core/cref_listener.h"
#include "core/level_number_listener.h"
#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/overlay.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "services/audio_ad_anchor.h"
#include "ui/cross_promo_tile.h"
#include "ui/hud_layout.h"
#include "ui/loading_dots.h"
#include "ui/part_icon.h"
#include "ui/ui_fail.h"
#include "ui/ui_gear_part_progress.h"
#include "ui/ui_major.h"
#include "ui/ui_sell_all.h"
#include "ui/ui_tap_to_speed_up.h"
#include "ui/ui_unlock_popup.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

// One palette for the whole display: dark cards like the money strip, one warm accent for
// selling and one cool accent for going on.
constexpr Color kCard{0.10f, 0.11f, 0.15f, 0.88f};
constexpr Color kModalCard{0.13f, 0.14f, 0.19f, 0.98f};
constexpr Color kCardEdge{1, 1, 1, 0.08f};
constexpr Color kBackdrop{0.02f, 0.02f, 0.04f, 0.66f};
constexpr Color kTrack{0.20f, 0.21f, 0.27f, 1};
constexpr Color kFill{0.40f, 0.80f, 0.56f, 1};
constexpr Color kMuted{0.66f, 0.69f, 0.76f, 1};
constexpr Color kWarm{0.98f, 0.74f, 0.28f, 1};
constexpr Color kWarmText{0.18f, 0.12f, 0.04f, 1};
constexpr Color kCool{0.30f, 0.56f, 0.96f, 1};
constexpr Color kQuiet{0.24f, 0.26f, 0.32f, 1};

constexpr glm::vec2 kReference{1080, 1920};

// A rectangle whose centre sits `offset` away from `anchor` of its parent: the layout below is
// written in centres.
ui::NodeDef At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
  ui::NodeDef def = ui::NodeDef::Pinned(anchor, size, offset);
  def.pivot = {0.5f, 0.5f};
  return def;
}

ui::Label& AddLabel(engine::Scene& scene, const char* name, SceneObject& parent, const ui::NodeDef& def,
                    std::string text, float size, Color color = engine::colors::White) {
  SceneObject& object = ui::CreateNode(scene, name, &parent, def);
  auto& label = object.AddComponent<ui::Label>(std::move(text), size, color);
  label.wrap = false;
  return label;
}

ui::Panel& AddCard(SceneObject& object, Color color, float corners, bool catchesPointer) {
  auto& panel = object.AddComponent<ui::Panel>(color, corners);
  panel.outlineColor = kCardEdge;
  panel.outlineWidth = 2;
  panel.pointerTarget = catchesPointer;
  return panel;
}

ui::Button& AddButton(engine::Scene& scene, const char* name, SceneObject& parent, const ui::NodeDef& def,
                      const char* caption, Color fill, Color text) {
  SceneObject& object = ui::CreateNode(scene, name, &parent, def);
  object.AddComponent<ui::Panel>(fill, def.size.y * 0.5f);
  auto& button = object.AddComponent<ui::Button>();
  AddLabel(scene, "Caption", object, ui::NodeDef::Fill(), caption, def.size.y * 0.42f, text);
  return button;
}

// A modal: a holder for the component, and under it the node that opens and closes, with the
// group that fades it and a backdrop that keeps the board from taking touches meanwhile.
struct Modal {
  SceneObject* holder;
  SceneObject* root;
  ui::Group* group;
  SceneObject* card;
};

Modal AddModal(engine::Scene& scene, const char* name, SceneObject& parent, glm::vec2 cardSize) {
  SceneObject& holder = ui::CreateNode(scene, name, &parent, ui::NodeDef::Fill());
  holder.AddComponent<ui::Overlay>();
  SceneObject& root = ui::CreateNode(scene, "Root", &holder, ui::NodeDef::Fill());
  auto& group = root.AddComponent<ui::Group>(0.0f);
  root.AddComponent<ui::Panel>(kBackdrop);
  SceneObject& card = ui::CreateNode(scene, "Card", &root, At({0.5f, 0.5f}, cardSize, {0, 0}));
  AddCard(card, kModalCard, 44, true);
  return {&holder, &root, &group, &card};
}

// "Level 3" on the progress card's top row: the part level counted from one.
void AddLevelNumber(engine::Scene& scene, SceneObject& card, Orvik::Cref::CrefINT* gearPartLevel) {
  AddLabel(scene, "LevelCaption", card, At({0, 0}, {96, 50}, {592, 38}), "Level", 32, kMuted).align =
      ui::HorizontalAlign::Right;
  ui::Label& number = AddLabel(scene, "LevelNumber", card, At({0, 0}, {44, 50}, {680, 38}), " ", 34);
  number.align = ui::HorizontalAlign::Left;
  number.richText = false;
  SceneObject& holder = number.Object();
  auto& level = holder.AddComponent<Orvik::Helper::LevelNumberListener>();
  level.levelNumber = gearPartLevel;
  level._text = engine::Handle<ui::Label>(&number);
  Orvik::Cref::Helper::CrefListener::Add(holder, gearPartLevel,
                                         [h = engine::Handle<Orvik::Helper::LevelNumberListener>(&level)] {
                                           if (Orvik::Helper::LevelNumberListener* l = h.Get()) l->UpdateText();
                                         });
}

UI_GearPartProgress& BuildProgress(engine::Scene& scene, SceneObject& hud, std::shared_ptr<const BoardAssets> assets,
                                   const HudValues& values) {
  SceneObject& card = ui::CreateNode(scene, "GearPartProgress", &hud, At({0.5f, 0}, {860, 150}, {0, 322}));
  AddCard(card, kCard, 28, false);
  AddLabel(scene, "Caption", card, At({0, 0}, {480, 50}, {280, 38}), "Sell complete gears to unlock", 32, kMuted)
      .align = ui::HorizontalAlign::Left;
  if (values.gearPartLevel) AddLevelNumber(scene, card, values.gearPartLevel);

  SceneObject& track = ui::CreateNode(scene, "Track", &card, At({0, 0}, {600, 52}, {340, 98}));
  track.AddComponent<ui::Panel>(kTrack, 14).pointerTarget = false;
  SceneObject& fillObject = ui::CreateNode(scene, "Fill", &track, ui::NodeDef::Fill(6));
  auto& fill = fillObject.AddComponent<ui::Image>();
  fill.color = kFill;
  fill.fill = 0;
  fill.pointerTarget = false;
  auto& count = AddLabel(scene, "Count", track, ui::NodeDef::Fill(), " ", 36);

  const glm::vec2 iconAt{765, 75};
  PartIcon& icon = PartIcon::Build(scene, "NextUnlockIcon", &card, At({0, 0}, {112, 112}, iconAt), std::move(assets));
  // Beside the icon, not under it: the icon pulses, and a star parented to it would pulse too.
  SceneObject& target = ui::CreateNode(scene, "StarTarget", &card, At({0, 0}, {10, 10}, iconAt));

  auto& progress = card.AddComponent<UI_GearPartProgress>();
  progress.progressBar = engine::Handle<ui::Image>(&fill);
  progress.nextUnlockIcon = engine::Handle<PartIcon>(&icon);
  progress.progressText = engine::Handle<ui::Label>(&count);
  progress.levelText = icon.number;
  progress.level = values.gearPartLevel;
  progress.target = target.Self();
  return progress;
}

UI_TapToSpeedUp& BuildTapHint(engine::Scene& scene, SceneObject& hud, const HudValues& values) {
  SceneObject& holder = ui::CreateNode(scene, "TapToSpeedUp", &hud, At({0.5f, 0}, {520, 92}, {0, 470}));
  SceneObject& root = ui::CreateNode(scene, "Root", &holder, ui::NodeDef::Fill());
  auto& group = root.AddComponent<ui::Group>(1.0f);
  AddCard(root, Color{0.10f, 0.11f, 0.15f, 0.72f}, 46, false);
  auto& text = AddLabel(scene, "Text", root, ui::NodeDef::Fill(), "<color=#8fd0ff>Tap</color> to speed up", 42);
  auto& hint = holder.AddComponent<UI_TapToSpeedUp>();
  hint.text = engine::Handle<ui::Label>(&text);
  hint.root = root.Self();
  hint.group = engine::Handle<ui::Group>(&group);
  hint.tutorial = values.tutorial;
  return hint;
}

UI_SellAll& BuildSellAll(engine::Scene& scene, SceneObject& hud) {
  ui::Button& button =
      AddButton(scene, kSellAllButton, hud, At({0.5f, 1}, {420, 96}, {0, -345}), "Sell all", kWarm, kWarmText);
  auto& sell = button.Object().AddComponent<UI_SellAll>();
  const engine::Handle<UI_SellAll> h(&sell);
  button.onClick.Add([h] {
    if (UI_SellAll* s = h.Get()) s->OnPressed();
  });
  return sell;
}

// A boost button: its caption, and under it the free mark or the loading dots on the left and the
// boost's countdown on the right.
OrvikAds::RewardAdsButton& BuildRewardButton(engine::Scene& scene, SceneObject& row, const char* name,
                                             const char* caption, OrvikAds::RewardInfo::RewardAdTypes type, float x) {
  SceneObject& object = ui::CreateNode(scene, name, &row, At({0.5f, 0.5f}, {300, 130}, {x, 0}));
  object.AddComponent<ui::Panel>(kCool, 34);
  object.AddComponent<ui::Button>();
  AddLabel(scene, "Caption", object, At({0.5f, 0}, {280, 50}, {0, 38}), caption, 38);
  SceneObject& free = ui::CreateNode(scene, "Free", &object, At({0, 1}, {120, 44}, {78, -34}));
  AddCard(free, kWarm, 22, false);
  AddLabel(scene, "Text", free, ui::NodeDef::Fill(), "FREE", 32, kWarmText);
  ui::Label& dots = AddLabel(scene, "Loading", object, At({0, 1}, {120, 44}, {78, -34}), "...", 36);
  auto& loading = dots.Object().AddComponent<LoadingDots>();
  loading.label = engine::Handle<ui::Label>(&dots);
  ui::Label& countdown = AddLabel(scene, "Countdown", object, At({1, 1}, {130, 44}, {-75, -34}), " ", 34);
  countdown.Object().SetActive(false);

  auto& button = object.AddComponent<OrvikAds::RewardAdsButton>();
  button.SetReward({type});
  button.freeText = free.Self();
  button.LoadingAnim = dots.Object().Self();
  button.countdownText = engine::Handle<ui::Label>(&countdown);
  return button;
}

// The three boosts in a row over "Sell all", clear of it and of the banner at the bottom.
void BuildRewardButtons(engine::Scene& scene, SceneObject& hud, Hud& out) {
  using T = OrvikAds::RewardInfo::RewardAdTypes;
  SceneObject& row = ui::CreateNode(scene, "RewardButtons", &hud, At({0.5f, 1}, {1000, 130}, {0, -475}));
  out.doubleIncome = engine::Handle<OrvikAds::RewardAdsButton>(
      &BuildRewardButton(scene, row, kDoubleIncomeButton, "2x Income", T::DoubleIncome, -340));
  out.doubleSpeed = engine::Handle<OrvikAds::RewardAdsButton>(
      &BuildRewardButton(scene, row, kDoubleSpeedButton, "2x Speed", T::DoubleSpeed, 0));
  out.autoClick = engine::Handle<OrvikAds::RewardAdsButton>(
      &BuildRewardButton(scene, row, kAutoClickButton, "Auto tap", T::AutoClick, 340));
}

UI_UnlockPopup& BuildUnlockPopup(engine::Scene& scene, SceneObject& hud, std::shared_ptr<const BoardAssets> assets,
                                 const HudValues& values) {
  const Modal modal = AddModal(scene, "UnlockPopup", hud, {760, 780});
  SceneObject& card = *modal.card;
  AddLabel(scene, "Title", card, At({0.5f, 0}, {700, 80}, {0, 96}), "New part unlocked!", 58);
  PartIcon& icon = PartIcon::Build(scene, "GearIcon", &card, At({0.5f, 0.5f}, {250, 250}, {0, -40}), std::move(assets));
  auto& level = AddLabel(scene, "Level", card, At({0.5f, 0.5f}, {600, 70}, {0, 140}), " ", 44, kMuted);
  ui::Button& button = AddButton(scene, kUnlockPopupButton, card, At({0.5f, 1}, {420, 120}, {0, -100}), "Continue",
                                 kCool, engine::colors::White);

  auto& popup = modal.holder->AddComponent<UI_UnlockPopup>();
  popup.gearIcon = engine::Handle<PartIcon>(&icon);
  popup.level = values.gearPartLevel;
  popup.root = modal.root->Self();
  popup.group = engine::Handle<ui::Group>(modal.group);
  popup.levelText = engine::Handle<ui::Label>(&level);
  const engine::Handle<UI_UnlockPopup> h(&popup);
  button.onClick.Add([h] {
    if (UI_UnlockPopup* p = h.Get()) p->OnPressed();
  });
  modal.root->SetActive(false);
  return popup;
}

UI_Fail& BuildFail(engine::Scene& scene, SceneObject& hud, const HudValues& values) {
  const Modal modal = AddModal(scene, "Fail", hud, {800, 700});
  SceneObject& card = *modal.card;
  AddLabel(scene, "Title", card, At({0.5f, 0}, {720, 80}, {0, 100}), "The board is full", 58);
  auto& body = AddLabel(scene, "Body", card, At({0.5f, 0}, {640, 140}, {0, 240}),
                        "No gear is complete, so nothing can be joined or sold.", 40, kMuted);
  body.wrap = true;
  ui::Button& clear = AddButton(scene, kFailClearButton, card, At({0.5f, 1}, {460, 120}, {0, -230}), "Clear the board",
                                kWarm, kWarmText);
  ui::Button& close = AddButton(scene, kFailCloseButton, card, At({0.5f, 1}, {460, 100}, {0, -90}), "Keep playing",
                                kQuiet, engine::colors::White);

  auto& fail = modal.holder->AddComponent<UI_Fail>();
  fail.group = engine::Handle<ui::Group>(modal.group);
  fail.root = modal.root->Self();
  fail.loseEvent = values.loseEvent;
  const engine::Handle<UI_Fail> h(&fail);
  clear.onClick.Add([h] {
    if (UI_Fail* f = h.Get()) f->ClearBoard();
  });
  close.onClick.Add([h] {
    if (UI_Fail* f = h.Get()) f->HideThis();
  });
  modal.root->SetActive(false);
  return fail;
}

}  // namespace

HudValues HudValues::From(const BoardValues& board) {
  HudValues v;
  v.gearPartLevel = board.gearPartLevel;
  v.tutorial = board.tutorial;
  v.loseEvent = board.loseEvent;
  return v;
}

Hud BuildHud(engine::Scene& scene, engine::SceneObject* parent, std::shared_ptr<const BoardAssets> assets,
             const HudValues& values) {
  engine::Scene::BuildScope scope(scene);
  SceneObject& hud = scene.CreateObject("HUD", parent);
  auto& root = hud.AddComponent<ui::Root>(kReference);
  root.sortOrder = 1;  // pop-ups lie over the money strip
  root.standing = true;
  hud.AddComponent<HudLayout>();

  Hud out;
  out.root = hud.Self();
  out.gearPartProgress = engine::Handle<UI_GearPartProgress>(&BuildProgress(scene, hud, assets, values));
  out.tapToSpeedUp = engine::Handle<UI_TapToSpeedUp>(&BuildTapHint(scene, hud, values));
  out.sellAll = engine::Handle<UI_SellAll>(&BuildSellAll(scene, hud));
  // The audio-logo ad plays in the top-right corner, level with the progress card.
  SceneObject& audioLogo = ui::CreateNode(scene, "AudioAdAnchor", &hud, At({1, 0}, {100, 100}, {-60, 322}));
  audioLogo.AddComponent<Quorvel::AudioAdAnchor>(3);  // centred in its rectangle
  BuildRewardButtons(scene, hud, out);
  BuildCrossPromoTile(scene, hud);
  SceneObject& stars = ui::CreateNode(scene, "Stars", &hud, ui::NodeDef::Fill());
  stars.AddComponent<ui::Overlay>();
  out.unlockPopup = engine::Handle<UI_UnlockPopup>(&BuildUnlockPopup(scene, hud, assets, values));
  out.fail = engine::Handle<UI_Fail>(&BuildFail(scene, hud, values));

  auto& major = hud.AddComponent<UI_Major>();
  major.gearPartProgress = out.gearPartProgress;
  major.tapToSpeedUp = out.tapToSpeedUp;
  major.unlockPopup = out.unlockPopup;
  major.starLayer = stars.Self();
  out.major = engine::Handle<UI_Major>(&major);
  return out;
}
