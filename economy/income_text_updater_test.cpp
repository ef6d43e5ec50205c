/*
 * Checks the income text on its own, then the component inside a small scene. The scene tests
 * share HudScene, which wires a label, an icon and an income figure to one updater. Time moves
 * only through Step in quarter seconds, so each expected text or colour follows from the number of
 * steps. Init comes first in each scene test, before any step or tap.
 */
#include "economy/income_text_updater.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <limits>

#include "engine/log.h"
#include "engine/scene.h"

namespace {

TEST(IncomeText, OneDecimalBelowAThousandThenTheMoneyText) {
  struct Case {
    float perSecond;
    const char* text;
  };
  // The bad figures at the end all give the same text as 0. The 1e30 row lies far past 2^64, and
  // its expected text is 2^64 cut to seven digits, so the whole amount stops at the 64-bit limit.
  const Case cases[] = {
      {0, "0.0/sec"},
      {0.04f, "0.0/sec"},
      {12.46f, "12.5/sec"},
      {12.45f, "12.5/sec"},  // 12.45 in seven digits is a half: away from zero
      {999.94f, "999.9/sec"},
      {999.96f, "1000.0/sec"},  // still below 1000, so one decimal
      {1000, "1 K/sec"},
      {1500.9f, "1.5 K/sec"},  // the money text of the whole amount
      {2.5e6f, "2.5 M/sec"},
      {1e30f, "18446740000 B/sec"},
      {-5, "0.0/sec"},
      {std::numeric_limits<float>::quiet_NaN(), "0.0/sec"},
      {std::numeric_limits<float>::infinity(), "0.0/sec"},
  };
  for (const Case& c : cases) EXPECT_EQ(IncomeTextUpdater::IncomeText(c.perSecond), c.text) << c.perSecond;
}

// The scene is declared first because the references below are initialised from it in order. The
// source captures this, so a HudScene must stay where it was built; in return a test can change
// income and the next write reads the new figure.
struct HudScene {
  engine::Scene scene;
  engine::SceneObject& labelObject = scene.CreateObject("income");
  engine::ui::Label& label = labelObject.AddComponent<engine::ui::Label>();
  engine::SceneObject& iconObject = scene.CreateObject("icon");
  engine::ui::Image& icon = iconObject.AddComponent<engine::ui::Image>();
  IncomeTextUpdater* updater = nullptr;
  float income = 0;

  explicit HudScene(bool withSource = true) {
    engine::Scene::BuildScope scope(scene);
    updater = &scene.CreateObject("IncomeText").AddComponent<IncomeTextUpdater>();
    updater->moneyText = engine::Handle<engine::ui::Label>(&label);
    updater->incomeImage = engine::Handle<engine::ui::Image>(&icon);
    if (withSource) updater->incomePerSecond = [this] { return income; };
  }
  // The release is only queued, so the next step delivers it. A test that taps twice needs a step
  // in between.
  void Tap() {
    scene.GetInput().QueuePointerDown({10, 10});
    scene.Step(1, 0.25f);
    scene.GetInput().QueuePointerUp({10, 10});
  }
};

TEST(IncomeTextUpdater, InitWritesOnceThenEveryThreeTenthsOfASecond) {
  HudScene hud;
  EXPECT_EQ(IncomeTextUpdater::instance.Get(), hud.updater);
  hud.income = 4;
  hud.updater->Init();
  EXPECT_EQ(hud.label.GetText(), "4.0/sec");
  hud.income = 8;
  hud.scene.Step(1, 0.25f);  // 0.25 s: not yet
  EXPECT_EQ(hud.label.GetText(), "4.0/sec");
  hud.scene.Step(1, 0.25f);  // 0.5 s: written, timer back to 0
  EXPECT_EQ(hud.label.GetText(), "8.0/sec");
  EXPECT_EQ(hud.updater->timer, 0);
  hud.income = 1500;
  hud.scene.Step(1, 0.25f);
  EXPECT_EQ(hud.label.GetText(), "8.0/sec");
  hud.scene.Step(1, 0.25f);
  EXPECT_EQ(hud.label.GetText(), "1.5 K/sec");
}

// Eight steps make 2 s, which is four timed writes after the one from Init. Five writes meet the
// missing or bad figure, yet one log line is expected. Each half has its own capture, so the
// counts stay apart.
TEST(IncomeTextUpdater, WithoutASourceOrWithABadFigureItShowsNoneAndSaysSoOnce) {
  {
    HudScene hud(false);
    engine::LogCapture log;
    hud.updater->Init();
    hud.scene.Step(8, 0.25f);
    EXPECT_EQ(hud.label.GetText(), "0.0/sec");
    EXPECT_EQ(log.Count("has no income source"), 1) << log.Text();
  }
  HudScene hud;
  hud.income = std::numeric_limits<float>::quiet_NaN();
  engine::LogCapture log;
  hud.updater->Init();
  hud.scene.Step(8, 0.25f);
  EXPECT_EQ(hud.label.GetText(), "0.0/sec");
  EXPECT_EQ(log.Count("income per second is NaN"), 1) << log.Text();
}

engine::Color Blend(float t) {
  return IncomeTextUpdater::kFlashColor + (engine::colors::White - IncomeTextUpdater::kFlashColor) * t;
}

void ExpectColor(engine::Color got, engine::Color want) {
  EXPECT_LT(glm::length(got - want), 1e-5f) << got.r << " " << got.g << " " << got.b << " " << got.a;
}

TEST(IncomeTextUpdater, ATapFlashesTheIconFromGreenToWhiteOverTwoSeconds) {
  HudScene hud;
  hud.updater->Init();
  hud.Tap();  // one step at the end of the tap's frame: an eighth of 2 s
  ExpectColor(hud.icon.GetColor(), Blend(0.125f));
  hud.scene.Step(3, 0.25f);
  ExpectColor(hud.icon.GetColor(), Blend(0.5f));
  hud.scene.Step(4, 0.25f);
  ExpectColor(hud.icon.GetColor(), engine::colors::White);
  EXPECT_FALSE(hud.scene.Routines().IsRunning(hud.updater->colorCor));
}

// The first flash has run 0.25 + 1 = 1.25 s of 2, hence 0.625. The second tap must stop that
// routine, or two would write the icon's colour in turn; the count of 1 proves it did.
TEST(IncomeTextUpdater, ATapWhileAFlashRunsRestartsItFromGreen) {
  HudScene hud;
  hud.updater->Init();
  hud.Tap();
  hud.scene.Step(4, 0.25f);
  ExpectColor(hud.icon.GetColor(), Blend(0.625f));
  const engine::RoutineHandle first = hud.updater->colorCor;
  hud.Tap();
  ExpectColor(hud.icon.GetColor(), Blend(0.125f));
  EXPECT_FALSE(hud.scene.Routines().IsRunning(first));
  EXPECT_EQ(hud.scene.Routines().Count(), 1u);
}

}  // namespace
