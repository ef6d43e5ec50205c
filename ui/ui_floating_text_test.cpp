/*
 * Checks the amount formatting on its own, then steps a scene through the life of a payment and of
 * a notice. Both animation tests use rise 2 over 1 s and a 0.5 s fade after a 1 s delay, so each
 * text should be gone at 1.5 s.
 */
#include "ui/ui_floating_text.h"

#include <gtest/gtest.h>

#include "core/money_string.h"
#include "engine/scene.h"
#include "engine/ui/label.h"

namespace {

TEST(UI_FloatingText, MoneyTextOfAFloatAmount) {
  struct Case {
    float val;
    const char* expected;
  };
  // The values sit around the unit limits. 0.125 is exact in binary, so it shows that a half
  // rounds up to 0.13.
  const Case cases[] = {
      {0, "0"},
      {12.5f, "12.5"},
      {0.125f, "0.13"},
      {999.99f, "999.99"},
      {1000, "1 K"},
      {1234.5f, "1.23 K"},
      {999999, "1000 K"},
      {1500000, "1.5 M"},
      {2000000000, "2 B"},
      {2.5e12f, "2500 B"},
  };
  for (const Case& c : cases) EXPECT_EQ(UI_FloatingText::ToMoneyString2(c.val), c.expected) << c.val;
  // The player's scientific notation reaches the floating payments too, from a million up.
  Orvik::Genericsystems::SetMoneyNotation(Orvik::Genericsystems::MoneyNotation::Scientific);
  EXPECT_EQ(UI_FloatingText::ToMoneyString2(1500000), "1.5e6");
  EXPECT_EQ(UI_FloatingText::ToMoneyString2(12.5f), "12.5");
  // The notation is shared by the whole program; left on Scientific it would change the results of
  // later tests.
  Orvik::Genericsystems::SetMoneyNotation(Orvik::Genericsystems::MoneyNotation::Letters);
}

struct Texts {
  engine::Scene scene;
  UI_FloatingText& Make(glm::vec3 at) { return UI_FloatingText::Create(scene, at); }
};

TEST(UI_FloatingText, APaymentPopsInRisesFadesAndIsGoneAfterItsFade) {
  Texts t;
  UI_FloatingText& text = t.Make({1, 0.3f, 2});
  text.BuilThis(12.5f, 2, 1, 0.5f, 1);
  // Handles, because the object is destroyed during the test and IsAlive must still be answerable
  // at the end.
  const engine::Handle<engine::SceneObject> object = text.Object().Self();
  const engine::Handle<engine::ui::Label> label = text.text;
  EXPECT_EQ(label->GetText(), "$12.5");
  EXPECT_EQ(label->GetColor(), UI_FloatingText::kMoneyColor);
  EXPECT_EQ(object->LocalScale(), glm::vec3(0));

  // Just past the 0.3 s pop-in, so the overshooting ease has settled at full size.
  t.scene.StepSeconds(0.31f);
  EXPECT_NEAR(object->LocalScale().x, 1.0f, 1e-3f);
  t.scene.StepSeconds(0.68f);  // 0.99 s: risen, not yet fading
  EXPECT_NEAR(object->Position().y, 2.0f, 1e-2f);
  // The text also drifts 0.5 along z while it rises, from 2 to 2.5.
  EXPECT_NEAR(object->Position().z, 2.5f, 1e-2f);
  EXPECT_NEAR(object->Position().x, 1.0f, 1e-6f);
  EXPECT_EQ(label->GetAlpha(), 1.0f);
  t.scene.StepSeconds(0.26f);  // halfway through the fade
  EXPECT_GT(label->GetAlpha(), 0.0f);
  EXPECT_LT(label->GetAlpha(), 0.5f);
  EXPECT_LT(object->LocalScale().x, 1.0f);
  // Now at 1.51 s, just past the end of the fade.
  t.scene.StepSeconds(0.26f);
  EXPECT_FALSE(object.IsAlive());
}

TEST(UI_FloatingText, ANoticeIsOpaqueRedWithTheSameAnimation) {
  Texts t;
  UI_FloatingText& notice = t.Make({0, 0, 0});
  notice.BuilThis(std::string("Not Enough money!"), 2, 1, 0.5f, 1);
  EXPECT_EQ(notice.text->GetText(), "Not Enough money!");
  EXPECT_EQ(notice.text->GetColor(), (engine::Color{1, 0, 0, 1}));
  UI_FloatingText& empty = t.Make({0, 0, 0});
  // The empty notice gets the same animation and is destroyed like any other.
  empty.BuilThis(std::string(), 2, 1, 0.5f, 1);
  EXPECT_EQ(empty.text->GetText(), "");
  const engine::Handle<engine::SceneObject> a = notice.Object().Self(), b = empty.Object().Self();
  // 1.45 s is still inside the fade; the next step reaches 1.55 s, past the end at 1.5 s.
  t.scene.StepSeconds(1.45f);
  EXPECT_TRUE(a.IsAlive());
  t.scene.StepSeconds(0.1f);
  EXPECT_FALSE(a.IsAlive());
  EXPECT_FALSE(b.IsAlive());
}

}  // namespace
