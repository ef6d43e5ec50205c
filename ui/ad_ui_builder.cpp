/*
 * Assembles the ad pop-ups under one interface root. BuildPopUp makes what they share, a modal
 * sheet with its texts, the ad button and the dismiss button, and wires the clicks to the pop-up's
 * component. BuildAdUI then dresses the sheet it gets back through `card` with a duration, a gear
 * picture or a line of text, and hands the pop-up to the controller. The UI_AdUI it returns
 * reaches the pop-ups through that controller.
 */
#include "ui/ad_ui_builder.h"

#include <string>

#include "ads/reward_ads_button.h"
#include "board/board_assets.h"
#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/overlay.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "ui/hud_parts.h"
#include "ui/loading_dots.h"
#include "ui/timed_offers.h"
#include "ui/ui_ad_ui.h"
#include "ui/ui_image_changer.h"
#include "ui/ui_merge_pop_up.h"
#include "ui/ui_pop_up.h"
#include "ui/ui_pop_up_controller.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using T = OrvikAds::RewardInfo::RewardAdTypes;

using hud_parts::kCool;
using hud_parts::kMuted;
using hud_parts::kQuiet;
using hud_parts::kWarm;
// In units of the 1080 x 1920 root set up in BuildAdUI, so the sheet leaves 280 units of the width
// and 960 of the height.
constexpr glm::vec2 kCardSize{800, 960};

using hud_parts::AddButton;
using hud_parts::AddLabel;
using hud_parts::At;

// The card of one offer: title, body, room for a picture, the reward button and no-thanks.
template <typename PopUp>
PopUp& BuildPopUp(engine::Scene& scene, SceneObject& layer, const char* name, const std::string& getName,
                  const std::string& title, const std::string& body, T reward, SceneObject** card) {
  const hud_parts::Modal modal = hud_parts::AddModal(scene, name, layer, kCardSize);
  SceneObject& sheet = *modal.card;
  AddLabel(scene, "Title", sheet, At({0.5f, 0}, {720, 80}, {0, 96}), title, 58);
  AddLabel(scene, "Body", sheet, At({0.5f, 0}, {680, 130}, {0, 220}), body, 40, kMuted).wrap = true;

  ui::Button& get = AddButton(scene, getName.c_str(), sheet, At({0.5f, 1}, {520, 130}, {0, -240}), "Watch ad", kCool,
                              engine::colors::White);
  SceneObject& free = ui::CreateNode(scene, "Free", &get.Object(), At({1, 0}, {120, 48}, {-40, 0}));
  // The badge overlaps the button; as it is no pointer target, a tap on it is left to the button.
  free.AddComponent<ui::Panel>(kWarm, 24).pointerTarget = false;
  AddLabel(scene, "Text", free, ui::NodeDef::Fill(), "FREE", 32, Color{0.18f, 0.12f, 0.04f, 1});
  ui::Label& dots = AddLabel(scene, "Loading", get.Object(), At({1, 0.5f}, {90, 50}, {-60, 0}), "...", 40);
  dots.Object().AddComponent<LoadingDots>().label = engine::Handle<ui::Label>(&dots);
  // Shares the object with the ui::Button; the badge and the dots are handed over as whole
  // objects, not as their panel and label.
  auto& adButton = get.Object().AddComponent<OrvikAds::RewardAdsButton>();
  adButton.SetReward({reward});
  adButton.freeText = free.Self();
  adButton.LoadingAnim = dots.Object().Self();
  ui::Button& later = AddButton(scene, kNoThanksButton, sheet, At({0.5f, 1}, {360, 84}, {0, -92}), "No thanks", kQuiet,
                                engine::colors::White);

  // The component sits on the modal's holder, while `root` names the group.
  auto& popUp = modal.holder->AddComponent<PopUp>();
  popUp.root = engine::Handle<ui::Group>(modal.group);
  popUp.noThanksButton = engine::Handle<ui::Button>(&later);
  popUp.getButton = engine::Handle<ui::Button>(&get);
  // The type must be UI_PopUp or derive from it for this handle. The click handlers capture the
  // handle and not a reference, so a click that comes after the pop-up is destroyed finds null and
  // does nothing.
  const engine::Handle<UI_PopUp> h(&popUp);
  get.onClick.Add([h] {
    if (UI_PopUp* p = h.Get()) p->PressedGet();
  });
  later.onClick.Add([h] {
    if (UI_PopUp* p = h.Get()) p->PressedNoThanks();
  });
  *card = &sheet;
  return popUp;
}

// The offered gear: a square in its part colour with its number.
void AddGearPicture(engine::Scene& scene, SceneObject& card, UI_MergePopUp& popUp, const BoardAssets* board) {
  SceneObject& picture = ui::CreateNode(scene, "Gear", &card, At({0.5f, 0.5f}, {220, 220}, {0, -10}));
  auto& image = picture.AddComponent<ui::Image>();
  image.cornerRadius = 40;
  image.pointerTarget = false;
  auto& number = AddLabel(scene, "Number", picture, ui::NodeDef::Fill(), " ", 96, Color{0.08f, 0.08f, 0.10f, 1});
  auto& changer = card.AddComponent<UI_ImageChanger>();
  changer.imageToChange = engine::Handle<ui::Image>(&image);
  changer.text = engine::Handle<ui::Label>(&number);
  if (board) {
    // One sprite per look in the board's order, so sprite 2 has the colour of look 2. Without a
    // board the list stays empty.
    for (const auto& look : board->looks) changer.sprites.push_back(Sprite{"", look.color});
  }
  popUp.imageChanger = engine::Handle<UI_ImageChanger>(&changer);
}

}  // namespace

// Either pointer may be null: the offers' loop is then skipped, or the gear picture gets no
// sprites. The merge and area pop-ups are built in both cases.
UI_AdUI& BuildAdUI(engine::Scene& scene, std::shared_ptr<const TimedOffers> offers,
                   std::shared_ptr<const BoardAssets> board) {
  // Holds the components back from waking until the handles below are filled in.
  engine::Scene::BuildScope scope(scene);
  SceneObject& layer = scene.CreateObject("AdPopUps");
  layer.AddComponent<ui::Root>(glm::vec2(1080, 1920)).sortOrder = kAdPopUpsSortOrder;
  auto& controller = layer.AddComponent<UI_PopUpController>();
  // Each BuildPopUp call overwrites this, so a pop-up's extras must be added before the next one
  // is built.
  SceneObject* card = nullptr;
  if (offers) {
    for (std::size_t i = 0; i < offers->offers.size(); ++i) {
      const TimedOffer& offer = offers->offers[i];
      // Offer 0 becomes "Offer0" with the button "OfferGetButton0"; the same index is its place in
      // controller.popUps, so the order of the offers must be kept.
      const std::string name = "Offer" + std::to_string(i);
      UI_PopUp& popUp = BuildPopUp<UI_PopUp>(scene, layer, name.c_str(), kOfferGetButton + std::to_string(i),
                                             offer.title, offer.text, offer.reward, &card);
      // An offer's reward must be one that has a timer, since the result is dereferenced. The cast
      // drops fractions: 90.5 shows as "90 s".
      AddLabel(scene, "Duration", *card, At({0.5f, 0.5f}, {600, 160}, {0, -20}),
               std::to_string(static_cast<int>(*OrvikAds::RewardInfo::GetTimer(offer.reward))) + " s", 120, kWarm);
      controller.popUps.emplace_back(&popUp);
    }
  }
  auto& merge =
      BuildPopUp<UI_MergePopUp>(scene, layer, "MergePopUp", kMergeGetButton, "Great merge!",
                                "Watch an ad and get one more complete gear of this level.", T::GearOffer, &card);
  AddGearPicture(scene, *card, merge, board.get());
  // Kept in a handle of its own, as is the area pop-up below, so that popUps holds timed offers
  // alone.
  controller.mergePopUp = engine::Handle<UI_MergePopUp>(&merge);
  auto& area = BuildPopUp<UI_PopUp>(scene, layer, "GearAreaPopUp", kGearAreaGetButton, "Open this area",
                                    "Watch an ad and the locked area opens for free.", T::RowUnlock, &card);
  AddLabel(scene, "Icon", *card, At({0.5f, 0.5f}, {600, 160}, {0, -20}), "+ new points", 72, kWarm);
  controller.gearAreaPopUp = engine::Handle<UI_PopUp>(&area);

  auto& adUI = layer.AddComponent<UI_AdUI>();
  adUI.popUpController = engine::Handle<UI_PopUpController>(&controller);
  return adUI;
}
