/*
 * Tests the balance through its component, its two Cref values and the files they save to. The
 * fixture gives each test an empty data folder; Make puts a component on the shared values, and
 * Restart zeroes them in memory so that what follows must come from disk. The tests cover the
 * arithmetic and its limits, recovery from spoilt files, the timing of saves, and the
 * double-income grant. Time passes only through scene steps, which makes the save interval and the
 * grant's length exact to count.
 */
#include "economy/money_component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

#include "core/cref_value.h"
#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"

namespace {

using Orvik::Cref::CrefFLOAT;
using Orvik::Cref::CrefULONG;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The two money values saved in a fresh data folder, and a player object to put the money on.
class Money : public ::testing::Test {
 protected:
  void SetUp() override { engine::SetPersistentDataPath(scratch_.Path().string()); }

  // The build scope stays open while the two pointers are set, so OnCreate finds them when it
  // loads. Without it the component would report unset values, as
  // UnsetValuesAreReportedNotFollowed shows.
  MoneyComponent& Make(engine::Scene& scene) {
    engine::Scene::BuildScope scope(scene);
    auto& m = scene.CreateObject("Player").AddComponent<MoneyComponent>();
    m.money = &money;
    m.money2 = &money2;
    return m;
  }
  /// A restart: fresh values at their defaults, loaded by a new component in a new scene.
  MoneyComponent& Restart() {
    money.SetValue(0);
    money2.SetValue(0);
    scene_ = std::make_unique<engine::Scene>();
    return Make(*scene_);
  }

  // Members are destroyed in reverse order, so both scenes go before the values and the folder.
  // That order matters: a component that goes with a gain pending still saves through its raw
  // pointers.
  engine::ScratchFolder scratch_;
  CrefULONG money{"money", 0};
  CrefFLOAT money2{"money2", 0};
  engine::Scene scene;
  std::unique_ptr<engine::Scene> scene_;
};

TEST_F(Money, GainsAddInFloatAndMoneyIsTheTruncatedBalance) {
  MoneyComponent& m = Make(scene);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(m.GainMoney(0.4f).Ok());
  // The expected sum is built from the same float additions, so it can be compared exactly; about
  // 1.2 truncates to 1.
  EXPECT_EQ(money2.Value(), 0.4f + 0.4f + 0.4f);
  EXPECT_EQ(money.Value(), 1u);
  EXPECT_EQ(m.GetCurrentMoney(), 1u);
}

TEST_F(Money, SpendingMoreThanTheBalanceLeavesZeroAndNoOneHearsANegative) {
  MoneyComponent& m = Make(scene);
  ASSERT_TRUE(m.GainMoney(3.7f).Ok());
  std::vector<float> heard;
  struct Listener {
    CrefFLOAT* v;
    std::vector<float>* heard;
    void Hit() { heard->push_back(v->Value()); }
  } listener{&money2, &heard};
  // Subscribed after the first gain, so the list holds only what the spend announces. 3.7 - 5 is
  // -1.3, clamped before the assignment: one call, with 0.
  money2.AddEvent(Orvik::Cref::CrefSubscriber::Bind(&listener, &Listener::Hit));
  ASSERT_TRUE(m.DecreaseMoney(5).Ok());
  EXPECT_EQ(money2.Value(), 0);
  EXPECT_EQ(money.Value(), 0u);
  EXPECT_EQ(heard, std::vector<float>{0});

  ASSERT_TRUE(m.GainMoney(10).Ok());
  ASSERT_TRUE(m.DecreaseMoney(2.5f).Ok());
  EXPECT_EQ(money2.Value(), 7.5f);
  EXPECT_EQ(money.Value(), 7u);
}

TEST_F(Money, NegativeAndNonFiniteAmountsAreRefusedAndChangeNothing) {
  MoneyComponent& m = Make(scene);
  ASSERT_TRUE(m.GainMoney(12.5f).Ok());
  for (float bad : {kNaN, kInf, -kInf, -1.0f, -0.001f}) {
    engine::LogCapture log;
    const engine::Status gain = m.GainMoney(bad);
    const engine::Status spend = m.DecreaseMoney(bad);
    EXPECT_FALSE(gain.Ok()) << bad;
    EXPECT_FALSE(spend.Ok()) << bad;
    // EXPECT lets the test go on after a failure, so the guard keeps a successful status from
    // being asked for an error message.
    if (!gain.Ok()) {
      EXPECT_NE(gain.ErrorMessage().find("a gain of"), std::string::npos) << gain.ErrorMessage();
    }
    if (!spend.Ok()) {
      EXPECT_NE(spend.ErrorMessage().find("a spend of"), std::string::npos) << spend.ErrorMessage();
    }
    EXPECT_EQ(log.Count("refused"), 2) << log.Text();
    EXPECT_EQ(money2.Value(), 12.5f);
    EXPECT_EQ(money.Value(), 12u);
  }
}

// The second gain overflows to infinity in float and is brought back to the largest float. That is
// far above 2^64, so the whole balance sits at the 64-bit maximum.
TEST_F(Money, AGainPastTheLargestFloatStopsThereAndMoneySaturates) {
  MoneyComponent& m = Make(scene);
  ASSERT_TRUE(m.GainMoney(std::numeric_limits<float>::max()).Ok());
  ASSERT_TRUE(m.GainMoney(std::numeric_limits<float>::max()).Ok());
  EXPECT_EQ(money2.Value(), std::numeric_limits<float>::max());
  EXPECT_EQ(money.Value(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_TRUE(m.CheckMoneyIsSpendable(std::numeric_limits<std::uint64_t>::max()));
}

TEST(MoneyWhole, TruncatesTowardZeroAndSaturates) {
  struct Case {
    float exact;
    std::uint64_t whole;
  };
  // Zero, negatives and NaN all fail the test for a positive amount. Near 2^64 floats lie 2^40
  // apart, so the largest one below it still converts exactly; from 2^64 up the cast would be
  // undefined, and the limit is returned instead.
  const Case cases[] = {
      {0, 0},
      {0.99f, 0},
      {1.2f, 1},
      {16777217.0f, 16777216},  // what a float holds
      {-3, 0},
      {kNaN, 0},
      {18446742974197923840.0f, 18446742974197923840ull},  // the largest float below 2^64
      {18446744073709551616.0f, std::numeric_limits<std::uint64_t>::max()},
      {kInf, std::numeric_limits<std::uint64_t>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(MoneyComponent::WholeMoney(c.exact), c.whole) << c.exact;
}

TEST_F(Money, PriceChecksCompareTheWholeBalance) {
  MoneyComponent& m = Make(scene);
  ASSERT_TRUE(m.GainMoney(99.9f).Ok());  // money 99
  struct Case {
    float price;
    bool spendable;
  };
  // 99.5 is refused although the exact balance is 99.9: prices are held against the whole 99, the
  // figure the player sees.
  const Case cases[] = {{0, true}, {99, true}, {99.5f, false}, {100, false}, {kNaN, false}, {kInf, false}, {-1, false}};
  for (const Case& c : cases) EXPECT_EQ(m.CheckAmountIsSpendable(c.price), c.spendable) << c.price;
  EXPECT_TRUE(m.CheckMoneyIsSpendable(0));
  EXPECT_TRUE(m.CheckMoneyIsSpendable(99));
  EXPECT_FALSE(m.CheckMoneyIsSpendable(100));
}

TEST_F(Money, TheBalanceSurvivesARestartAndMoneyFollowsMoney2) {
  {
    MoneyComponent& m = Make(scene);
    // A component's first gain is written at once, because its last save starts out at -1e300. The
    // restart below relies on that.
    ASSERT_TRUE(m.GainMoney(1234.75f).Ok());
  }
  // Even without money's own file the whole balance agrees with money2 after the restart.
  std::filesystem::remove(money.SaveFilePath());
  MoneyComponent& m = Restart();
  EXPECT_EQ(money2.Value(), 1234.75f);
  EXPECT_EQ(money.Value(), 1234u);
  EXPECT_TRUE(m.CheckMoneyIsSpendable(1234));
  EXPECT_EQ(m.GetMultiplier(), 1);
}

// Setting money2 directly bypasses the component, so money and its file keep 500. Loading rejects
// the NaN and takes 500, and the half is lost.
TEST_F(Money, ADamagedExactBalanceFallsBackToTheWholeOneWithALine) {
  {
    MoneyComponent& m = Make(scene);
    ASSERT_TRUE(m.GainMoney(500.5f).Ok());
  }
  money2.SetValue(kNaN);  // as if the file held a non-finite value
  money2.SaveValue();
  engine::LogCapture log;
  Restart();
  EXPECT_TRUE(log.Contains("saved exact balance NaN")) << log.Text();
  EXPECT_EQ(money2.Value(), 500.0f);
  EXPECT_EQ(money.Value(), 500u);
}

// What a restart would read: the exact balance on disk.
float SavedExact() {
  // The balance is never negative, so -1 cannot be mistaken for a saved one. A separate value also
  // leaves the money2 under test untouched.
  CrefFLOAT probe("money2", -1);
  probe.LoadValue();
  return probe.Value();
}

TEST_F(Money, WhenOneOfThePairIsDamagedOrAbsentTheBalanceComesFromTheOther) {
  struct Case {
    const char* name;
    const char* file;  // the value whose file is spoilt
    bool remove;       // removed, else overwritten with garbage
  };
  const Case cases[] = {
      {"money2 damaged", "money2", false},
      {"money2 absent", "money2", true},
      {"money damaged", "money", false},
      {"money absent", "money", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene first;
    {
      MoneyComponent& m = Make(first);
      // Make has loaded what the previous case left on disk, so the whole of it is spent first.
      ASSERT_TRUE(m.DecreaseMoney(money2.Value()).Ok());  // from 0 each time
      ASSERT_TRUE(m.GainMoney(812.5f).Ok());
      // The spend just above saved and restarted the interval, so the gain of 812.5 is only
      // pending. Without this call the files would still hold 0.
      m.SavePending();
    }
    const std::filesystem::path spoilt = std::string(c.file) == "money" ? money.SaveFilePath() : money2.SaveFilePath();
    if (c.remove) {
      std::filesystem::remove(spoilt);
    } else {
      std::ofstream(spoilt, std::ios::binary | std::ios::trunc) << "not a save";
    }
    engine::LogCapture log;
    MoneyComponent& m = Restart();
    EXPECT_EQ(money.Value(), 812u);
    EXPECT_EQ(m.GetCurrentMoney(), 812u);
    // With money2 spoilt the balance comes back as 812, with money spoilt as 812.5, so only the
    // lower bound holds for every case. After the spend of 12 the same goes for 800 and 800.5.
    EXPECT_GE(money2.Value(), 812.0f);
    // The next save writes the balance back into both files, not 0 over the good one.
    ASSERT_TRUE(m.DecreaseMoney(12).Ok());
    CrefULONG whole("money", 0);
    whole.LoadValue();
    EXPECT_EQ(whole.Value(), 800u);
    EXPECT_GE(SavedExact(), 800.0f);
  }
}

TEST_F(Money, UnsetValuesAreReportedNotFollowed) {
  engine::LogCapture log;
  auto& m = scene.CreateObject("Player").AddComponent<MoneyComponent>();
  EXPECT_FALSE(m.GainMoney(1).Ok());
  EXPECT_FALSE(m.DecreaseMoney(1).Ok());
  EXPECT_EQ(m.GetCurrentMoney(), 0u);
  EXPECT_FALSE(m.CheckMoneyIsSpendable(1));
  EXPECT_TRUE(log.Contains("money values are not set")) << log.Text();
}

TEST_F(Money, GainsAreSavedAtMostEveryHalfSecondAndNeverOlderThanThat) {
  MoneyComponent& m = Make(scene);
  scene.Step(1, 0.1f);
  ASSERT_TRUE(m.GainMoney(1).Ok());
  EXPECT_EQ(SavedExact(), 1) << "a first gain is saved at once";
  // A gain every frame of 0.1 s: the file follows at most half a second behind.
  float lastSaved = 1;
  int saves = 0;
  for (int frame = 0; frame < 30; ++frame) {
    scene.Step(1, 0.1f);
    ASSERT_TRUE(m.GainMoney(1).Ok());
    const float onDisk = SavedExact();
    if (onDisk != lastSaved) ++saves;
    lastSaved = onDisk;
    // A save during Step misses the gain made after it, and four more follow before the next save:
    // five gains of 1 behind at the most.
    EXPECT_GE(onDisk, money2.Value() - 5) << "frame " << frame;
  }
  EXPECT_GE(saves, 5);
  EXPECT_LE(saves, 7) << "about one save every half second, not one a gain";
  EXPECT_EQ(money.Value(), 31u) << "the balance itself is always current";

  struct Case {
    const char* name;
    void (*flush)(engine::Scene&, MoneyComponent&);
  };
  // The player's case must stay last. Once the object is inactive a gain is saved at once, and
  // nothing would be pending for a later case.
  const Case cases[] = {
      {"the window loses focus", [](engine::Scene& s, MoneyComponent&) { s.SetFocus(false); }},
      {"a spend", [](engine::Scene&, MoneyComponent& mc) { ASSERT_TRUE(mc.DecreaseMoney(0.5f).Ok()); }},
      {"the player goes", [](engine::Scene&, MoneyComponent& mc) { mc.Object().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene.Step(1, 0.1f);
    // Two gains a step apart make sure one is pending. If the interval happens to be over and the
    // first is saved, the second comes at most 0.1 s after that save and has to wait.
    ASSERT_TRUE(m.GainMoney(0.25f).Ok());
    scene.Step(1, 0.1f);
    ASSERT_TRUE(m.GainMoney(0.25f).Ok());
    ASSERT_TRUE(m.HasPendingSave());
    c.flush(scene, m);
    EXPECT_FALSE(m.HasPendingSave());
    EXPECT_EQ(SavedExact(), money2.Value());
  }
}

// The checks stand 0.1 s either side of the end, one step's width. In the second half the first
// grant would have ended 5 s after the new one; at 29.9 s the boost still holds, so its reset was
// stopped.
TEST_F(Money, DoubleIncomeLastsThirtySecondsAndANewGrantRestartsIt) {
  MoneyComponent& m = Make(scene);
  ASSERT_TRUE(m.ChangeMultiplier(30).Ok());
  EXPECT_EQ(m.GetMultiplier(), 2);
  EXPECT_NEAR(*m.MultiplierEndTime(), scene.GetClock().time + 30, 1e-6);
  scene.StepSeconds(29.9f, 0.1f);
  EXPECT_EQ(m.GetMultiplier(), 2);
  scene.StepSeconds(0.2f, 0.1f);
  EXPECT_EQ(m.GetMultiplier(), 1);

  (void)m.ChangeMultiplier(30);
  scene.StepSeconds(25, 0.1f);
  (void)m.ChangeMultiplier(30);  // the first grant's end no longer counts
  scene.StepSeconds(29.9f, 0.1f);
  EXPECT_EQ(m.GetMultiplier(), 2);
  scene.StepSeconds(0.2f, 0.1f);
  EXPECT_EQ(m.GetMultiplier(), 1);
}

TEST_F(Money, DoubleIncomeEndsWithThePlayerObject) {
  MoneyComponent& m = Make(scene);
  (void)m.ChangeMultiplier(30);
  m.Object().SetActive(false);
  EXPECT_EQ(m.GetMultiplier(), 1);
  engine::LogCapture log;
  // No routine can start on an inactive object, so the grant fails before the multiplier is raised
  // and no end time is given.
  EXPECT_FALSE(m.ChangeMultiplier(30).Ok());
  EXPECT_EQ(m.GetMultiplier(), 1);
  EXPECT_FALSE(m.MultiplierEndTime());
  EXPECT_TRUE(log.Contains("inactive")) << log.Text();
}

}  // namespace
