/*
 * Builds the heads-up display under one screen root, from the progress card and the boost buttons
 * to the pop-ups. Each local builder makes its nodes, attaches the component that drives them and
 * gives it handles to its parts; BuildHud gathers the components in a Hud and passes UI_Major the
 * ones it works with. The board's part level comes in as a pointer that the level listener, the
 * progress card and the unlock pop-up share, so it has to outlive them. Pop-ups, boost buttons and
 * countdowns are built in full and then deactivated.
 */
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
#include "stats/statistics_panel.h"
#include "ui/cross_promo_tile.h"
#include "ui/hud_layout.h"
#include "ui/hud_parts.h"
#include "ui/loading_dots.h"
#include "ui/part_icon.h"
#include "ui/ui_fail.h"
#include "ui/ui_gear_part_progress.h"
#include "ui/ui_major.h"
#include "ui/ui_sell_all.h"
#include "ui/ui_static_button.h"
#include "ui/ui_static_buttons_controller.h"
#include "ui/ui_tap_to_speed_up.h"
#include "ui/ui_toggle.h"
#include "ui/ui_unlock_popup.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;

using hud_parts::kCard;
using hud_parts::kCool;
using hud_parts::kFill;
using hud_parts::kMuted;
using hud_parts::kQuiet;
using hud_parts::kTrack;
using hud_parts::kWarm;
using hud_parts::kWarmText;

constexpr glm::vec2 kReference{1080, 1920};

using hud_parts::AddButton;
using hud_parts::AddCard;
using hud_parts::AddLabel;
using hud_parts::AddModal;
using hud_parts::At;
using hud_parts::Modal;

// "Level 3" on the progress card's top row: the part level counted from one.
void AddLevelNumber(engine::Scene& scene, SceneObject& card, Orvik::Cref::CrefINT* gearPartLevel) {
  // The right-aligned caption ends at 592 + 48 = 640 and the left-aligned number starts at 680 -
  // 22 = 658. The gap of 18 stays the same however many digits the number has.
  AddLabel(scene, "LevelCaption", card, At({0, 0}, {96, 50}, {592, 38}), "Level", 32, kMuted).align =
      ui::HorizontalAlign::Right;
  ui::Label& number = AddLabel(scene, "LevelNumber", card, At({0, 0}, {44, 50}, {680, 38}), " ", 34);
  number.align = ui::HorizontalAlign::Left;
  number.richText = false;
  SceneObject& holder = number.Object();
  auto& level = holder.AddComponent<Orvik::Helper::LevelNumberListener>();
  level.levelNumber = gearPartLevel;
  level._text = engine::Handle<ui::Label>(&number);
  // The listener's fields are filled in before it subscribes, so UpdateText finds its value and
  // its label whenever the first call comes. The callback holds a handle and does nothing once the
  // listener is gone.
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
  // Without a level value this pair of labels is left out, while the rest of the card is still
  // built.
  if (values.gearPartLevel) AddLevelNumber(scene, card, values.gearPartLevel);

  SceneObject& track = ui::CreateNode(scene, "Track", &card, At({0, 0}, {600, 52}, {340, 98}));
  // Neither the track nor its fill is a pointer target, so the bar does not take presses.
  track.AddComponent<ui::Panel>(kTrack, 14).pointerTarget = false;
  SceneObject& fillObject = ui::CreateNode(scene, "Fill", &track, ui::NodeDef::Fill(6));
  auto& fill = fillObject.AddComponent<ui::Image>();
  fill.color = kFill;
  // The bar starts empty and the count blank; UI_GearPartProgress gets handles to both below.
  fill.fill = 0;
  fill.pointerTarget = false;
  auto& count = AddLabel(scene, "Count", track, ui::NodeDef::Fill(), " ", 36);

  // The icon and the star target must share this centre. Moving one alone would send the stars
  // beside the icon.
  const glm::vec2 iconAt{765, 75};
  PartIcon& icon = PartIcon::Build(scene, "NextUnlockIcon", &card, At({0, 0}, {112, 112}, iconAt), std::move(assets));
  // Beside the icon, not under it: the icon pulses, and a star parented to it would pulse too.
  SceneObject& target = ui::CreateNode(scene, "StarTarget", &card, At({0, 0}, {10, 10}, iconAt));

  auto& progress = card.AddComponent<UI_GearPartProgress>();
  progress.progressBar = engine::Handle<ui::Image>(&fill);
  progress.nextUnlockIcon = engine::Handle<PartIcon>(&icon);
  progress.progressText = engine::Handle<ui::Label>(&count);
  // The level text is the icon's own number label, not one made here.
  progress.levelText = icon.number;
  progress.level = values.gearPartLevel;
  progress.target = target.Self();
  return progress;
}

UI_TapToSpeedUp& BuildTapHint(engine::Scene& scene, SceneObject& hud, const HudValues& values) {
  // The component sits on this holder and is given the inner root, so switching the root off
  // leaves the component's own node active. From the top, the hint covers 424 to 516, clear of the
  // progress card that ends at 397.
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
  // The click looks the component up through a handle, so a press after the component is gone does
  // nothing. The pop-up buttons below work the same way.
  button.onClick.Add([h] {
    if (UI_SellAll* s = h.Get()) s->OnPressed();
  });
  return sell;
}

// A boost button: its caption, and under it the free mark or the loading dots on the left and,
// while the boost runs, its countdown on a dark tab on the right. A shine sweeps across now and then.
OrvikAds::RewardAdsButton& BuildRewardButton(engine::Scene& scene, SceneObject& row, const char* name,
                                             const char* caption, OrvikAds::RewardInfo::RewardAdTypes type, float x) {
  SceneObject& object = ui::CreateNode(scene, name, &row, At({0.5f, 0.5f}, {300, 130}, {x, 0}));
  object.AddComponent<ui::Panel>(kCool, 34);
  auto& press = object.AddComponent<ui::Button>();
  // The shine: a pale band, cut to the button each frame, starting clear of it at the lower right.
  SceneObject& shine = ui::CreateNode(scene, "Shine", &object, At({0.5f, 0.5f}, {44, 190}, {250, 170}));
  // The button reaches 150 across and 65 down from its centre. The shine is centred 250 across and
  // 170 down at 44 by 190, so it begins at 228 and 75, outside the button on both axes.
  SceneObject& band = ui::CreateNode(scene, "Band", &shine, At({0, 0}, {44, 190}, {0, 0}));
  band.AddComponent<ui::Panel>(Color{1, 1, 1, 0.28f}).pointerTarget = false;
  AddLabel(scene, "Caption", object, At({0.5f, 0}, {280, 50}, {0, 38}), caption, 38);
  SceneObject& free = ui::CreateNode(scene, "Free", &object, At({0, 1}, {120, 44}, {78, -34}));
  AddCard(free, kWarm, 22, false);
  AddLabel(scene, "Text", free, ui::NodeDef::Fill(), "FREE", 32, kWarmText);
  // The dots lie in the same rectangle as the free mark. RewardAdsButton is given both, so that
  // one can show in place of the other.
  ui::Label& dots = AddLabel(scene, "Loading", object, At({0, 1}, {120, 44}, {78, -34}), "...", 36);
  auto& loading = dots.Object().AddComponent<LoadingDots>();
  loading.label = engine::Handle<ui::Label>(&dots);
  SceneObject& timer = ui::CreateNode(scene, "Timer", &object, At({1, 1}, {130, 48}, {-75, -34}));
  AddCard(timer, Color{0.05f, 0.06f, 0.09f, 0.85f}, 24, false);
  ui::Label& countdown = AddLabel(scene, "Countdown", timer, ui::NodeDef::Fill(), " ", 34);
  // Hidden until a boost runs. Both components below receive this node and the countdown label
  // inside it.
  timer.SetActive(false);

  auto& button = object.AddComponent<OrvikAds::RewardAdsButton>();
  button.SetReward({type});
  button.freeText = free.Self();
  button.LoadingAnim = dots.Object().Self();
  button.countdownText = engine::Handle<ui::Label>(&countdown);
  button.countdownImage = timer.Self();

  // Added second because it keeps a handle to the RewardAdsButton above. The two must agree on the
  // reward type, the timer and the countdown label, so a change to one of these has to be made for
  // both.
  auto& shown = object.AddComponent<UI_StaticButton>();
  shown.rewardAdType = type;
  shown.button = engine::Handle<ui::Button>(&press);
  shown.buttonTimerImage = timer.Self();
  shown.timerText = engine::Handle<ui::Label>(&countdown);
  shown.shinyImage = shine.Self();
  shown.rewardButton = engine::Handle<OrvikAds::RewardAdsButton>(&button);
  return button;
}

// The three boosts in a row over "Sell all", clear of it and of the banner at the bottom. The row
// keeps its room while its buttons wait for their offers, so the board never has to make room later.
void BuildRewardButtons(engine::Scene& scene, SceneObject& hud, Hud& out) {
  // Measured up from the bottom edge, the row covers 410 to 540 and "Sell all" 297 to 393, which
  // leaves 17 between them.
  SceneObject& row = ui::CreateNode(scene, "RewardButtons", &hud, At({0.5f, 1}, {1000, 130}, {0, -475}));
  // These three arrays run in parallel with kBoostButtonKinds: entry i gives the name, the caption
  // and the Hud field for kind i. The kinds must keep the order income, speed, auto tap, and a new
  // kind needs an entry in each array.
  const char* names[] = {kDoubleIncomeButton, kDoubleSpeedButton, kAutoClickButton};
  const char* captions[] = {"2x Income", "2x Speed", "Auto tap"};
  engine::Handle<OrvikAds::RewardAdsButton>* slots[] = {&out.doubleIncome, &out.doubleSpeed, &out.autoClick};
  auto& controller = row.AddComponent<UI_StaticButtonsController>();
  for (std::size_t i = 0; i < std::size(kBoostButtonKinds); ++i) {
    // The centres fall at -340, 0 and 340. With buttons 300 wide that leaves gaps of 40, and the
    // three take up 980 of the row's 1000.
    OrvikAds::RewardAdsButton& button = BuildRewardButton(scene, row, names[i], captions[i], kBoostButtonKinds[i],
                                                          -340.0f + 340.0f * static_cast<float>(i));
    *slots[i] = engine::Handle<OrvikAds::RewardAdsButton>(&button);
    // The builder returns the RewardAdsButton, but the controller works with the UI_StaticButton,
    // which sits on the same object and is looked up there.
    controller.buttons.emplace_back(button.Object().GetComponent<UI_StaticButton>());
    // Hidden from the start, not only from the controller's first frame.
    button.Object().SetActive(false);
  }
  out.staticButtons = engine::Handle<UI_StaticButtonsController>(&controller);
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

  // As with the tap hint, the component lives on the holder and the inner root is what gets
  // hidden, so the component's node stays active while the pop-up is closed.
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
  // On the 700-high card the clear button spans 410 to 530 and this one 560 to 660, so 30 stays
  // free between them.
  ui::Button& close = AddButton(scene, kFailCloseButton, card, At({0.5f, 1}, {460, 100}, {0, -90}), "Keep playing",
                                kQuiet, engine::colors::White);

  auto& fail = modal.holder->AddComponent<UI_Fail>();
  fail.group = engine::Handle<ui::Group>(modal.group);
  fail.root = modal.root->Self();
  fail.loseEvent = values.loseEvent;
  const engine::Handle<UI_Fail> h(&fail);
  // Both buttons act on the same component through a copied handle: this one asks it to clear the
  // board, the other to hide the pop-up.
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

// Takes over just the three board values that the builders here read, so that BuildHud does not
// depend on the rest of BoardValues.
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
  // One group on the root covers the whole display, which lets UIToggle act on all of it through a
  // single handle.
  auto& fade = hud.AddComponent<ui::Group>(1.0f);
  auto& toggle = hud.AddComponent<UIToggle>();
  toggle.group = engine::Handle<ui::Group>(&fade);

  Hud out;
  out.root = hud.Self();
  out.toggle = engine::Handle<UIToggle>(&toggle);
  // The assets pointer is copied here and again for the unlock pop-up, so both icons share the
  // same assets. Moving it at this point would leave the pop-up with a null pointer.
  out.gearPartProgress = engine::Handle<UI_GearPartProgress>(&BuildProgress(scene, hud, assets, values));
  out.tapToSpeedUp = engine::Handle<UI_TapToSpeedUp>(&BuildTapHint(scene, hud, values));
  out.sellAll = engine::Handle<UI_SellAll>(&BuildSellAll(scene, hud));
  // The audio-logo ad plays in the top-right corner, level with the progress card.
  SceneObject& audioLogo = ui::CreateNode(scene, "AudioAdAnchor", &hud, At({1, 0}, {100, 100}, {-60, 322}));
  // As built at the reference width, the anchor spans 970 to 1070 across. The progress card ends
  // at 970, so the two meet without overlapping.
  audioLogo.AddComponent<Quorvel::AudioAdAnchor>(3);  // centred in its rectangle
  // Unlike the builders above this one returns nothing; it fills four fields of out itself, the
  // three boost buttons and their controller.
  BuildRewardButtons(scene, hud, out);
  BuildCrossPromoTile(scene, hud);
  // A layer over the full display that UI_Major receives below as its star layer. It is made
  // before the pop-ups, so they come after it among the display's children.
  SceneObject& stars = ui::CreateNode(scene, "Stars", &hud, ui::NodeDef::Fill());
  stars.AddComponent<ui::Overlay>();
  out.unlockPopup = engine::Handle<UI_UnlockPopup>(&BuildUnlockPopup(scene, hud, assets, values));
  out.fail = engine::Handle<UI_Fail>(&BuildFail(scene, hud, values));
  StatisticsPanel::Build(scene, hud);

  // Added last because it copies handles to the parts built above; any earlier and those handles
  // would still be empty.
  auto& major = hud.AddComponent<UI_Major>();
  major.gearPartProgress = out.gearPartProgress;
  major.tapToSpeedUp = out.tapToSpeedUp;
  major.unlockPopup = out.unlockPopup;
  major.starLayer = stars.Self();
  out.major = engine::Handle<UI_Major>(&major);
  return out;
}
