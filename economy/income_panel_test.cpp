/*
 * Builds a strip on a money value of its own and checks that the balance text follows that value,
 * and that destroying the strip ends the subscription.
 */
#include "economy/income_panel.h"

#include <gtest/gtest.h>

#include "core/cref_money_text_updater.h"
#include "engine/scene.h"
#include "engine/ui/label.h"

namespace {

TEST(IncomePanel, TheBalanceIsMoneyTextBesideItsSign) {
  Orvik::Cref::CrefULONG money("money", 999);  // outlives the strip, as the game's does
  engine::Scene scene;
  const IncomePanel::Built strip = IncomePanel::Build(scene, nullptr, &money);
  scene.Step(1);
  engine::SceneObject& root = strip.panel->Object();
  const engine::ui::Label& sign = *root.FindChild("BalanceSign")->GetComponent<engine::ui::Label>();
  const engine::ui::Label& balance = *root.FindChild("Balance")->GetComponent<engine::ui::Label>();
  EXPECT_EQ(sign.GetText(), "$");
  EXPECT_EQ(balance.GetText(), "999");
  // No step runs before the next check, so the text has to change during SetValue itself, not on a
  // later frame.
  money.SetValue(1500);
  EXPECT_EQ(balance.GetText(), "1.5 K");
  scene.Destroy(root);
  // The step lets the destruction take effect before the subscribers are counted.
  scene.Step(1);
  EXPECT_EQ(money.SubscriberCount(), 0u) << "the strip lets go of the balance when it goes";
}

}  // namespace
