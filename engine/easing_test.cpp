/*
 * Checks the easing curves in two ways: against listed values at t = 0.5, and against Oracle, a
 * second set of formulas in double precision, at 201 points per curve. Further tests cover
 * progress outside the range and the lookup of names. The loops over kEasingCount cast an index to
 * Easing, so they follow the enum by themselves, while kRows and Oracle need an entry for each
 * curve.
 */
#include "engine/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "engine/log.h"

namespace engine {
namespace {

struct Row {
  Easing easing;
  double half;  // value at t = 0.5, worked out by hand from the curve's formula
};

// At 0 every curve gives 0 and at 1 it gives 1; the middle is where the families differ.
// clang-format off
const Row kRows[] = {
    {Easing::Linear, 0.5},
    {Easing::InQuad, 0.25},           {Easing::OutQuad, 0.75},           {Easing::InOutQuad, 0.5},
    {Easing::InCubic, 0.125},         {Easing::OutCubic, 0.875},         {Easing::InOutCubic, 0.5},
    {Easing::InQuart, 0.0625},        {Easing::OutQuart, 0.9375},        {Easing::InOutQuart, 0.5},
    {Easing::InQuint, 0.03125},       {Easing::OutQuint, 0.96875},       {Easing::InOutQuint, 0.5},
    {Easing::InSine, 1 - std::sqrt(0.5)}, {Easing::OutSine, std::sqrt(0.5)}, {Easing::InOutSine, 0.5},
    {Easing::InExpo, 0.03125},        {Easing::OutExpo, 0.96875},        {Easing::InOutExpo, 0.5},
    {Easing::InCirc, 1 - std::sqrt(0.75)}, {Easing::OutCirc, std::sqrt(0.75)}, {Easing::InOutCirc, 0.5},
    // 2.70158 / 8 - 1.70158 / 4
    {Easing::InBack, -0.0876975},     {Easing::OutBack, 1.0876975},      {Easing::InOutBack, 0.5},
    // -2^-5 * sin(-5.75 * 2pi/3) = -(1/32) * sin(pi/6)
    {Easing::InElastic, -0.015625},   {Easing::OutElastic, 1.015625},    {Easing::InOutElastic, 0.5},
    // 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75
    {Easing::InBounce, 0.234375},     {Easing::OutBounce, 0.765625},     {Easing::InOutBounce, 0.5},
};
// clang-format on

TEST(Easing, KnownValuesAtStartMiddleAndEnd) {
  // A new curve that raises kEasingCount stops the build here until it has a row in kRows.
  static_assert(std::size(kRows) == kEasingCount, "one row per curve");
  for (const Row& r : kRows) {
    SCOPED_TRACE(std::string(EasingName(r.easing)));
    // The ends are compared exactly, since Ease returns them without using a formula; the middle
    // needs a tolerance for float rounding.
    EXPECT_EQ(Ease(r.easing, 0.0f), 0.0f);
    EXPECT_NEAR(Ease(r.easing, 0.5f), r.half, 1e-6);
    EXPECT_EQ(Ease(r.easing, 1.0f), 1.0f);
  }
}

TEST(Easing, ProgressOutsideZeroToOneIsClamped) {
  EXPECT_EQ(Ease(Easing::OutBack, -0.5f), 0.0f);
  // Without the clamp, the InBack formula would give 2.70158 * 3.375 - 1.70158 * 2.25 = 5.29 here.
  EXPECT_EQ(Ease(Easing::InBack, 1.5f), 1.0f);
  // NaN is not greater than 0, so it is treated as the start.
  EXPECT_EQ(Ease(Easing::OutQuad, std::nanf("")), 0.0f);
}

// Penner's original (t, b, c, d) forms, written independently of the engine's, with b = 0, c = 1, d = 1.
// clang-format off
double Oracle(Easing e, double t) {
  // Worked in double, so that nearly all of the difference from Ease comes from the engine's float
  // arithmetic.
  const double pi = std::numbers::pi;
  const double s = 1.70158;
  auto outBounce = [](double x) {
    if (x < 1 / 2.75) return 7.5625 * x * x;
    if (x < 2 / 2.75) { x -= 1.5 / 2.75; return 7.5625 * x * x + 0.75; }
    if (x < 2.5 / 2.75) { x -= 2.25 / 2.75; return 7.5625 * x * x + 0.9375; }
    x -= 2.625 / 2.75;
    return 7.5625 * x * x + 0.984375;
  };
  // Below 1, u is the progress through the first half; for the second half most cases shift it by
  // 1 or 2. InOutQuad at t = 0.75 has u = 1.5, shifted to 0.5, and gives -0.5 * (0.5 * -1.5 - 1) =
  // 0.875.
  double u = t * 2;  // the InOut forms run over two halves
  switch (e) {
    case Easing::Linear: return t;
    case Easing::InQuad: return t * t;
    case Easing::OutQuad: return -t * (t - 2);
    case Easing::InOutQuad: if (u < 1) return 0.5 * u * u; u -= 1; return -0.5 * (u * (u - 2) - 1);
    case Easing::InCubic: return t * t * t;
    case Easing::OutCubic: { double v = t - 1; return v * v * v + 1; }
    case Easing::InOutCubic: if (u < 1) return 0.5 * u * u * u; u -= 2; return 0.5 * (u * u * u + 2);
    case Easing::InQuart: return t * t * t * t;
    case Easing::OutQuart: { double v = t - 1; return -(v * v * v * v - 1); }
    case Easing::InOutQuart: if (u < 1) return 0.5 * u * u * u * u; u -= 2; return -0.5 * (u * u * u * u - 2);
    case Easing::InQuint: return t * t * t * t * t;
    case Easing::OutQuint: { double v = t - 1; return v * v * v * v * v + 1; }
    case Easing::InOutQuint: if (u < 1) return 0.5 * u * u * u * u * u; u -= 2; return 0.5 * (u * u * u * u * u + 2);
    case Easing::InSine: return -std::cos(t * pi / 2) + 1;
    case Easing::OutSine: return std::sin(t * pi / 2);
    case Easing::InOutSine: return -0.5 * (std::cos(pi * t) - 1);
    case Easing::InExpo: return t == 0 ? 0 : std::pow(2, 10 * (t - 1));
    case Easing::OutExpo: return t == 1 ? 1 : -std::pow(2, -10 * t) + 1;
    case Easing::InOutExpo:
      if (t == 0 || t == 1) return t;
      if (u < 1) return 0.5 * std::pow(2, 10 * (u - 1));
      return 0.5 * (-std::pow(2, -10 * (u - 1)) + 2);
    case Easing::InCirc: return -(std::sqrt(1 - t * t) - 1);
    case Easing::OutCirc: { double v = t - 1; return std::sqrt(1 - v * v); }
    case Easing::InOutCirc: if (u < 1) return -0.5 * (std::sqrt(1 - u * u) - 1); u -= 2; return 0.5 * (std::sqrt(1 - u * u) + 1);
    case Easing::InBack: return t * t * ((s + 1) * t - s);
    case Easing::OutBack: { double v = t - 1; return v * v * ((s + 1) * v + s) + 1; }
    case Easing::InOutBack: {
      const double s2 = s * 1.525;
      if (u < 1) return 0.5 * (u * u * ((s2 + 1) * u - s2));
      u -= 2;
      return 0.5 * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    case Easing::InElastic: {
      if (t == 0 || t == 1) return t;
      // p is the period and a is a quarter of it. Here a = 0.075, which the engine writes as 0.75
      // because it scales t by 10.
      const double p = 0.3, a = p / 4, v = t - 1;
      return -(std::pow(2, 10 * v) * std::sin((v - a) * 2 * pi / p));
    }
    case Easing::OutElastic: {
      if (t == 0 || t == 1) return t;
      const double p = 0.3, a = p / 4;
      return std::pow(2, -10 * t) * std::sin((t - a) * 2 * pi / p) + 1;
    }
    case Easing::InOutElastic: {
      if (t == 0 || t == 1) return t;
      // With v = 2t - 1 and a = 0.1125, 10 * (v - a) equals the engine's 20t - 11.125.
      const double p = 0.45, a = p / 4, v = u - 1;
      if (u < 1) return -0.5 * (std::pow(2, 10 * v) * std::sin((v - a) * 2 * pi / p));
      return std::pow(2, -10 * v) * std::sin((v - a) * 2 * pi / p) * 0.5 + 1;
    }
    case Easing::InBounce: return 1 - outBounce(1 - t);
    case Easing::OutBounce: return outBounce(t);
    case Easing::InOutBounce: if (t < 0.5) return (1 - outBounce(1 - 2 * t)) * 0.5; return outBounce(2 * t - 1) * 0.5 + 0.5;
  }
  // A curve without a case ends up here, and -1 cannot match the 0 that Ease gives at t = 0.
  return -1;
}
// clang-format on

TEST(Easing, EveryCurveMatchesTheReferenceFormulasAcrossTheRange) {
  for (int i = 0; i < kEasingCount; ++i) {
    const auto e = static_cast<Easing>(i);
    SCOPED_TRACE(std::string(EasingName(e)));
    for (int k = 0; k <= 200; ++k) {
      // Steps of 0.005 with both ends included; k = 100 lands on 0.5, where the InOut curves
      // change halves.
      const double t = k / 200.0;
      ASSERT_NEAR(Ease(e, static_cast<float>(t)), Oracle(e, t), 2e-5) << "t = " << t;
    }
  }
}

TEST(Easing, NamesRoundTripAndUnknownNamesFallBackToLinearWithAnError) {
  for (int i = 0; i < kEasingCount; ++i) {
    const auto e = static_cast<Easing>(i);
    Easing found = Easing::Linear;
    // The search stops at the first match, so a name used twice would fail the comparison below
    // for the later curve. The result is checked as well, because found already starts as Linear.
    ASSERT_TRUE(FindEasing(EasingName(e), found)) << EasingName(e);
    EXPECT_EQ(found, e);
  }
  EXPECT_EQ(EasingFromName("InOutCubic"), Easing::InOutCubic);
  EXPECT_EQ(EasingFromName("OutBack"), Easing::OutBack);

  // Created after the valid lookups, so the count of 2 covers just the two failed ones.
  LogCapture log;
  EXPECT_EQ(EasingFromName("outquad"), Easing::Linear);  // names are exact
  EXPECT_EQ(EasingFromName(""), Easing::Linear);
  EXPECT_TRUE(log.Contains("Unknown easing curve \"outquad\""));
  EXPECT_EQ(log.Count("Unknown easing curve"), 2);
}

}  // namespace
}  // namespace engine
