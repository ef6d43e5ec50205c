/*
 * Checks the pop-ups on the real advertising interface, stepping a scene by hand so that fades and
 * delays land on known times. The first tests cover opening, the delayed no-thanks button and the
 * stored answers; the next covers the picture of a merge offer. The last one needs no scene: it
 * feeds offer lists to the loader and compares its errors.
 */
#include "ui/ui_pop_up.h"

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/label.h"
#include "engine/ui/screen_size.h"
#include "ui/ad_ui_builder.h"
#include "ui/timed_offers.h"
#include "ui/ui_ad_ui.h"
#include "ui/ui_image_changer.h"
#include "ui/ui_merge_pop_up.h"
#include "ui/ui_pop_up_controller.h"

namespace {

using T = OrvikAds::RewardInfo::RewardAdTypes;

// The whole advertising interface in a scene of its own. Members initialise in declaration order,
// so the scene must stay before the interface built in it, and the interface before the controller
// taken from it.
struct PopUps {
  engine::Scene scene;
  UI_AdUI& adUI = BuildAdUI(scene, nullptr, nullptr);
  UI_PopUpController& controller = *adUI.popUpController.Get();

  PopUps() {
    engine::ui::SetScreenSize(scene, {540, 960});
    // One frame runs the controller's first-frame closing, so each test starts with closed
    // pop-ups.
    scene.Step(1);
  }
  UI_PopUp& Area() const { return *controller.gearAreaPopUp.Get(); }
  UI_MergePopUp& Merge() const { return *controller.mergePopUp.Get(); }
  static bool NoThanksShown(const UI_PopUp& p) { return p.noThanksButton->Object().ActiveInHierarchy(); }
};

TEST(UI_PopUp, OpensFadingInOverASecondAndOffersNoThanksTwoAndAHalfSecondsAfterTheLatestOpening) {
  PopUps s;
  UI_PopUp& p = s.Area();
  EXPECT_FALSE(p.IsOpen()) << "closed on the controller's first frame";

  s.adUI.OpenGearAreaPopUp();
  EXPECT_TRUE(p.IsOpen());
  EXPECT_FLOAT_EQ(p.root->GetOpacity(), 0);
  s.scene.StepSeconds(0.5f);
  // OutQuad gives 1 - (1 - 0.5)² = 0.75 halfway through the one-second fade; the tolerance allows
  // for whole frames.
  EXPECT_NEAR(p.root->GetOpacity(), 0.75f, 0.02f) << "OutQuad at half time";
  s.scene.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(p.root->GetOpacity(), 1);
  EXPECT_FALSE(PopUps::NoThanksShown(p));

  // Opened again at 2 s: the first opening's call is gone, the second waits its full time.
  s.scene.StepSeconds(1);
  p.Open();
  EXPECT_FLOAT_EQ(p.root->GetOpacity(), 0);
  // The first opening's call was due at 2.5 s, inside this step, while the second is due at 4.5 s.
  // At 4.4 s the button must therefore still be hidden.
  s.scene.StepSeconds(2.4f);
  EXPECT_FALSE(PopUps::NoThanksShown(p));
  // Now at 4.55 s, just past the second opening's 2.5 s wait.
  s.scene.StepSeconds(0.15f);
  EXPECT_TRUE(PopUps::NoThanksShown(p));

  // Closed at once; a later opening starts hidden again, and a close cancels the pending call.
  p.Close();
  EXPECT_FALSE(p.IsOpen());
  p.Open();
  s.scene.StepSeconds(1);
  p.Close();
  p.Open();
  // Three seconds have passed since the opening before the close but only two since the latest, so
  // a call that outlived the close would show the button here.
  s.scene.StepSeconds(2);
  EXPECT_FALSE(PopUps::NoThanksShown(p));
}

// The two counters tell the answers apart: each press must run its own action and not the other's.
TEST(UI_PopUp, GetAndNoThanksRunTheirStoredActionOnceAndClose) {
  PopUps s;
  UI_PopUp& p = s.Area();
  int got = 0, declined = 0;
  p.SetOnPressedGet([&] { ++got; });
  p.SetOnPressedNoThanks([&] { ++declined; });
  p.Open();
  p.PressedGet();
  EXPECT_FALSE(p.IsOpen());
  p.Open();
  p.PressedNoThanks();
  EXPECT_EQ(std::pair(got, declined), std::pair(1, 1));
  EXPECT_FALSE(p.IsOpen());
  p.SetOnPressedGet(nullptr);
  p.Open();
  p.PressedGet();  // no action stored: it only closes
  EXPECT_FALSE(p.IsOpen());
}

TEST(UI_MergePopUp, ShowsTheOfferedLevelsPictureAndNumber) {
  PopUps s;
  UI_ImageChanger& changer = *s.Merge().imageChanger.Get();
  // Two distinct colours let the test tell which picture was picked.
  changer.sprites = {Sprite{"", engine::colors::White}, Sprite{"", engine::Color{1, 0, 0, 1}}};
  s.adUI.OpenMergePopUp(1);
  EXPECT_TRUE(s.Merge().IsOpen());
  // Levels count from 0 but the label counts from 1, so index 1 reads "2" and index 0 reads "1".
  EXPECT_EQ(changer.text->GetText(), "2");
  EXPECT_EQ(changer.imageToChange->GetColor(), (engine::Color{1, 0, 0, 1}));
  changer.ChangeImage(0);
  EXPECT_EQ(changer.text->GetText(), "1");
}

TEST(TimedOffers, TheContentIsParallelToTheBoostButtonsAndGrantsOnlyTimedBoosts) {
  // The order matters: the offer at index i must grant what button i stands for.
  const T buttons[] = {T::DoubleIncome, T::DoubleSpeed, T::AutoClick};
  const auto offer = [](const char* reward) {
    return nlohmann::json{{"reward", reward}, {"title", "t"}, {"text", "x"}};
  };
  struct Case {
    nlohmann::json root;
    const char* error;  // nullptr: loads
  };
  // The first case loads; each later one breaks a single rule: the count, the order, a reward
  // without a duration, an unknown reward name, a missing title, and a value that is no list.
  const Case cases[] = {
      {{{"offers", {offer("DoubleIncome"), offer("DoubleSpeed"), offer("AutoClick")}}}, nullptr},
      {{{"offers", {offer("DoubleIncome"), offer("DoubleSpeed")}}}, "2 offers for 3 boost buttons"},
      {{{"offers", {offer("DoubleSpeed"), offer("DoubleIncome"), offer("AutoClick")}}},
       "offer 0 grants DoubleSpeed but boost button 0 is DoubleIncome"},
      {{{"offers", {offer("DoubleIncome"), offer("GearOffer"), offer("AutoClick")}}}, "GearOffer lasts no time"},
      {{{"offers", {offer("DoubleIncome"), offer("Money"), offer("AutoClick")}}}, "\"reward\" must name a reward kind"},
      {{{"offers", {offer("DoubleIncome"), {{"reward", "DoubleSpeed"}}, offer("AutoClick")}}},
       "offer 1: \"title\" must be a text"},
      {{{"offers", 3}}, "\"offers\" must be a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root.dump());
    const auto loaded = TimedOffers::FromJson(c.root, "offers.json", buttons);
    if (!c.error) {
      ASSERT_TRUE(loaded) << loaded.ErrorMessage();
      ASSERT_EQ((*loaded)->offers.size(), 3u);
      // The last entry shows that the loaded list keeps the order of the content.
      EXPECT_EQ((*loaded)->offers[2].reward, T::AutoClick);
      continue;
    }
    ASSERT_FALSE(loaded);
    // Only a part of the message is compared, so the text around it may change.
    EXPECT_NE(loaded.ErrorMessage().find(c.error), std::string::npos) << loaded.ErrorMessage();
    // Searching backwards from position 0 can match only at the very start, so this demands that
    // the message begins with the source's name.
    EXPECT_EQ(loaded.ErrorMessage().rfind("offers.json: ", 0), 0u) << loaded.ErrorMessage();
  }
}

}  // namespace
