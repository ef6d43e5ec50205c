/*
 * Exercises the typed values from the outside: the order and number of notifications, the text
 * forms, the defaults, and the files on disk. Counter and small local structs act as subscribers,
 * bound through CrefSubscriber. The file tests share the CrefFiles fixture, which points the data
 * path at a scratch folder before each test body runs. They typically save through one value and
 * load through another with the same id, because the id picks the file.
 */
#include "core/cref_value.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "core/cref_brain.h"
#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"

namespace Orvik::Cref {
namespace {

namespace fs = std::filesystem;

// A fresh data folder per test; values save under <folder>/Cref/.
class CrefFiles : public ::testing::Test {
 protected:
  // Must come before any save or load, since the values work out their paths from this setting.
  void SetUp() override { engine::SetPersistentDataPath(dir_.string()); }
  fs::path CrefFile(const std::string& id) const { return dir_ / "Cref" / (id + ".sav"); }
  // Declared before dir_, which is initialised from scratch_.Path(); swapping the two would read a
  // folder object that is not yet built.
  engine::ScratchFolder scratch_;
  const fs::path dir_ = scratch_.Path();
};

// Counts notifications. Tests bind it by address, so it must stay in place and alive while the
// value can still notify.
struct Counter {
  int calls = 0;
  void Hit() { ++calls; }
};

TEST(CrefNotify, EveryAssignmentNotifiesInSubscriptionOrder) {
  CrefINT value("v", 0);
  std::vector<int> order;
  struct Sub {
    std::vector<int>* order;
    int tag;
    void Hit() { order->push_back(tag); }
  } a{&order, 1}, b{&order, 2};
  value.AddEvent(CrefSubscriber::Bind(&a, &Sub::Hit));
  value.AddEvent(CrefSubscriber::Bind(&b, &Sub::Hit));
  value.SetValue(0);  // equal to the current value: still notifies
  value.SetValue(5);
  // Two assignments with two subscribers each: 1, 2 for the first and 1, 2 for the second.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
}

TEST(CrefNotify, SubscriptionCounts) {
  struct Case {
    const char* name;
    int adds;
    int removes;
    int expectedCalls;  // per change
  };
  // The same subscriber added twice is called twice, and each removal takes out one entry: 2 - 1
  // leaves 1. Removing 3 times after a single add leaves 0, and the surplus removals do nothing.
  const Case cases[] = {
      {"none", 0, 0, 0},
      {"once", 1, 0, 1},
      {"twice", 2, 0, 2},
      {"twice, removed once", 2, 1, 1},
      {"removed more than added", 1, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CrefBOOL value("b", false);
    Counter counter;
    for (int i = 0; i < c.adds; ++i) value.AddEvent(CrefSubscriber::Bind(&counter, &Counter::Hit));
    // A freshly bound subscriber naming the same object and operation removes one of them.
    for (int i = 0; i < c.removes; ++i) value.RemoveEvent(CrefSubscriber::Bind(&counter, &Counter::Hit));
    value.SetValue(true);
    EXPECT_EQ(counter.calls, c.expectedCalls);
  }
}

// Three subscribers overlap in pairs: x.First shares its object with x.Second and its operation
// with y.First. Removing x.First must leave the other two, so neither the object nor the operation
// alone may decide a match.
TEST(CrefNotify, RemovalMatchesObjectAndOperation) {
  CrefINT value("v", 0);
  struct Two {
    int first = 0, second = 0;
    void First() { ++first; }
    void Second() { ++second; }
  } x, y;
  value.AddEvent(CrefSubscriber::Bind(&x, &Two::First));
  value.AddEvent(CrefSubscriber::Bind(&x, &Two::Second));
  value.AddEvent(CrefSubscriber::Bind(&y, &Two::First));
  value.RemoveEvent(CrefSubscriber::Bind(&x, &Two::First));
  value.SetValue(1);
  EXPECT_EQ(x.first, 0);
  EXPECT_EQ(x.second, 1);
  EXPECT_EQ(y.first, 1);
}

// An assignment made inside a notification is not queued. Setting outer to 3 sets inner to 3 * 10
// = 30, and inner's subscriber logs before OnOuter goes on to "outer done".
TEST(CrefNotify, NestedAssignmentsRunToCompletionInside) {
  CrefINT outer("outer", 0), inner("inner", 0);
  std::vector<std::string> log;
  struct Chain {
    CrefINT* outer;
    CrefINT* inner;
    std::vector<std::string>* log;
    void OnOuter() {
      log->push_back("outer sees " + std::to_string(outer->Value()));
      inner->SetValue(outer->Value() * 10);
      log->push_back("outer done");
    }
    void OnInner() { log->push_back("inner sees " + std::to_string(inner->Value())); }
  } chain{&outer, &inner, &log};
  outer.AddEvent(CrefSubscriber::Bind(&chain, &Chain::OnOuter));
  inner.AddEvent(CrefSubscriber::Bind(&chain, &Chain::OnInner));
  outer.SetValue(3);
  EXPECT_EQ(log, (std::vector<std::string>{"outer sees 3", "inner sees 30", "outer done"}));
}

TEST(CrefNotify, ASubscriberRemovingItselfDoesNotSkipTheNext) {
  CrefINT value("v", 0);
  Counter later;
  struct SelfRemover {
    CrefINT* value;
    int calls = 0;
    void Hit() {
      ++calls;
      // The list changes while it is being notified. The subscriber bound here equals the one
      // added below, as both name this object and Hit.
      value->RemoveEvent(CrefSubscriber::Bind(this, &SelfRemover::Hit));
    }
  } remover{&value};
  value.AddEvent(CrefSubscriber::Bind(&remover, &SelfRemover::Hit));
  value.AddEvent(CrefSubscriber::Bind(&later, &Counter::Hit));
  value.SetValue(1);
  value.SetValue(2);
  EXPECT_EQ(remover.calls, 1);
  // The first change reaches both, the second only the later one. A notifier that skipped the
  // entry after a removed one would give 1 here.
  EXPECT_EQ(later.calls, 2);
}

TEST(CrefText, ToStringPerType) {
  struct Case {
    std::unique_ptr<CrefBase> value;
    const char* expected;
  };
  std::vector<Case> cases;
  cases.push_back({std::make_unique<CrefBOOL>("b", true), "True"});
  cases.push_back({std::make_unique<CrefBOOL>("b", false), "False"});
  cases.push_back({std::make_unique<CrefINT>("i", -42), "-42"});
  // The lowest int64 and, below, the highest uint64 show that no digits or sign are lost at the
  // ends of the range.
  cases.push_back({std::make_unique<CrefLONG>("l", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"});
  cases.push_back(
      {std::make_unique<CrefULONG>("u", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"});
  cases.push_back({std::make_unique<CrefFLOAT>("f", 1.5f), "1.5"});
  // Formatted as a float: widened to double first, 0.1f would show extra digits such as
  // 0.10000000149.
  cases.push_back({std::make_unique<CrefFLOAT>("f", 0.1f), "0.1"});
  // Pins where floats change to an exponent: 1e7 has eight digits before the point and gets one,
  // while 1234567 has seven and is written in full. On the small side 0.00001 gets an exponent and
  // -0.0025 does not.
  cases.push_back({std::make_unique<CrefFLOAT>("f", 1e7f), "1E+07"});
  cases.push_back({std::make_unique<CrefFLOAT>("f", 1234567.0f), "1234567"});
  cases.push_back({std::make_unique<CrefFLOAT>("f", 0.00001f), "1E-05"});
  cases.push_back({std::make_unique<CrefFLOAT>("f", -2.5e-3f), "-0.0025"});
  cases.push_back({std::make_unique<CrefFLOAT>("f", std::numeric_limits<float>::quiet_NaN()), "NaN"});
  cases.push_back({std::make_unique<CrefFLOAT>("f", -std::numeric_limits<float>::infinity()), "-Infinity"});
  cases.push_back({std::make_unique<CrefDOUBLE>("d", 0.1), "0.1"});
  // The same edge for doubles: 1e15 has sixteen digits and takes an exponent, 123456789012345 has
  // fifteen and does not.
  cases.push_back({std::make_unique<CrefDOUBLE>("d", 1e15), "1E+15"});
  cases.push_back({std::make_unique<CrefDOUBLE>("d", 123456789012345.0), "123456789012345"});
  // Sixteen digits are the fewest that read back as the same double.
  cases.push_back({std::make_unique<CrefDOUBLE>("d", 1.0 / 3.0), "0.3333333333333333"});
  cases.push_back({std::make_unique<CrefSTRING>("s", "héllo"), "héllo"});
  cases.push_back({std::make_unique<CrefTransform>("t"), ""});
  cases.push_back({std::make_unique<CrefEvent>("go"), "Event: go"});
  for (const Case& c : cases) {
    // Init makes the current value the default for every typed value.
    c.value->Init();
    EXPECT_EQ(c.value->ToString(), c.expected) << c.value->TypeName();
  }
}

TEST(CrefText, TransformNamesItsObjectUntilItIsGone) {
  engine::Scene scene;
  CrefTransform value("t");
  engine::SceneObject& object = scene.CreateObject("Anchor");
  value.SetValue(&object);
  EXPECT_EQ(value.ToString(), "Anchor");
  // The value still holds its handle, but the handle no longer leads to an object, so the text
  // becomes empty instead of reading a destroyed name.
  scene.DestroyImmediate(object);
  EXPECT_EQ(value.ToString(), "");
}

TEST(CrefDefaults, InitAndResetRestoreTheDefaultAndNotify) {
  CrefSTRING value("s", "start");
  Counter counter;
  value.AddEvent(CrefSubscriber::Bind(&counter, &Counter::Hit));
  value.SetValue("changed");
  value.ResetDefaultValue();
  EXPECT_EQ(value.Value(), "start");
  value.ResetDefaultValue();  // already the default: still notifies
  value.Init();
  // One call each for SetValue, the two resets and Init.
  EXPECT_EQ(counter.calls, 4);
}

TEST_F(CrefFiles, SaveThenLoadOnAFreshValueYieldsTheSavedValueAndOneNotification) {
  CrefINT saved("score", 0);
  saved.SetValue(1234);
  saved.SaveValue();
  ASSERT_TRUE(fs::exists(CrefFile("score")));

  // Shares the id and so the file, but has another default: 7 turning into 1234 can only come from
  // the load.
  CrefINT fresh("score", 7);
  Counter counter;
  // Subscribed before loading, so the single call counted is the one LoadValue makes through
  // SetValue.
  fresh.AddEvent(CrefSubscriber::Bind(&counter, &Counter::Hit));
  fresh.LoadValue();
  EXPECT_EQ(fresh.Value(), 1234);
  EXPECT_EQ(counter.calls, 1);
}

TEST_F(CrefFiles, LoadWithoutAFileChangesNothing) {
  CrefFLOAT value("speed", 2.5f);
  // Set away from the default of 2.5, so the check below tells a value left alone from one put
  // back to its default.
  value.SetValue(3.5f);
  Counter counter;
  value.AddEvent(CrefSubscriber::Bind(&counter, &Counter::Hit));
  value.LoadValue();
  EXPECT_EQ(value.Value(), 3.5f);
  EXPECT_EQ(counter.calls, 0);
  EXPECT_EQ(value.SaveRef(), nullptr);
  EXPECT_TRUE(fs::is_directory(dir_ / "Cref"));  // the folder is made on load too
}

TEST_F(CrefFiles, ARecordWithAnotherIdStillLoads) {
  CrefULONG other("other", 0);
  other.SetValue(99);
  other.SaveValue();
  // The file name decides what is loaded. The copied record keeps the ID "other" inside, and money
  // takes its 99 regardless.
  fs::copy_file(CrefFile("other"), CrefFile("money"));
  CrefULONG money("money", 0);
  money.LoadValue();
  EXPECT_EQ(money.Value(), 99u);
  ASSERT_NE(money.SaveRef(), nullptr);
  EXPECT_EQ(money.SaveRef()->ID, "other");
}

TEST_F(CrefFiles, LongThenShortStringLoadsTheShortOne) {
  CrefSTRING name("name", "");
  // The second save has far less to write than the first. If it wrote over the start of the old
  // file without cutting it, the old tail would remain, so both the size and the loaded text are
  // checked.
  name.SetValue(std::string(500, 'x'));
  name.SaveValue();
  const auto longSize = fs::file_size(CrefFile("name"));
  name.SetValue("ab");
  name.SaveValue();
  EXPECT_LT(fs::file_size(CrefFile("name")), longSize);
  CrefSTRING fresh("name", "");
  fresh.LoadValue();
  EXPECT_EQ(fresh.Value(), "ab");
}

TEST_F(CrefFiles, EveryTypeRoundTripsThroughItsFile) {
  CrefBOOL b("b", false);
  CrefLONG l("l", 0);
  CrefDOUBLE d("d", 0);
  CrefFLOAT f("f", 0);
  b.SetValue(true);
  // Too large for 32 bits, so a record that narrowed it would fail.
  l.SetValue(-5'000'000'000);
  // A sum of powers of two, which binary holds exactly, so plain equality is right.
  d.SetValue(-0.125);
  f.SetValue(std::numeric_limits<float>::infinity());
  // Called through CrefBase, as code that holds a mixed list of values would do.
  for (CrefBase* v : std::initializer_list<CrefBase*>{&b, &l, &d, &f}) v->SaveValue();
  CrefBOOL b2("b", false);
  CrefLONG l2("l", 0);
  CrefDOUBLE d2("d", 0);
  CrefFLOAT f2("f", 0);
  for (CrefBase* v : std::initializer_list<CrefBase*>{&b2, &l2, &d2, &f2}) v->LoadValue();
  EXPECT_TRUE(b2.Value());
  EXPECT_EQ(l2.Value(), -5'000'000'000);
  EXPECT_EQ(d2.Value(), -0.125);
  EXPECT_EQ(f2.Value(), std::numeric_limits<float>::infinity());
}

TEST_F(CrefFiles, EventsMakeNoFile) {
  CrefEvent signal("signal");
  Counter counter;
  signal.AddEvent(CrefSubscriber::Bind(&counter, &Counter::Hit));
  signal.Init();
  signal.ResetDefaultValue();
  signal.SaveValue();
  signal.LoadValue();
  // None of the four calls above may fire the signal; only InvokeEvent does.
  EXPECT_EQ(counter.calls, 0);
  signal.InvokeEvent();
  EXPECT_EQ(counter.calls, 1);
  EXPECT_FALSE(fs::exists(CrefFile("signal")));
}

TEST_F(CrefFiles, TransformSavesAndLoadsThePoseWithoutNotifying) {
  engine::Scene scene;
  engine::SceneObject& parent = scene.CreateObject("parent");
  // The parent is shifted so that world and local positions differ: world x 1 under a parent at 10
  // means local x 1 - 10 = -9. Saving one kind and restoring the other would miss the checks
  // below.
  parent.SetLocalPosition({10, 0, 0});
  engine::SceneObject& object = scene.CreateObject("o", &parent);
  object.SetPosition({1, 2, 3});
  object.SetLocalEulerDegrees({0, 45, 0});
  object.SetLocalScale({2, 3, 4});
  CrefTransform value("pose");
  value.SetValue(&object);
  value.SaveValue();

  // Moves the object off the saved pose, so that the load has something to put back.
  object.SetPosition({0, 0, 0});
  object.SetLocalEulerDegrees({0, 0, 0});
  object.SetLocalScale({1, 1, 1});
  Counter counter;
  value.AddEvent(CrefSubscriber::Bind(&counter, &Counter::Hit));
  value.LoadValue();
  // The reference itself has not changed, only the object it names.
  EXPECT_EQ(counter.calls, 0);
  // Small tolerances allow for rounding in the parent conversion and in the turn from degrees to
  // quaternion and back.
  EXPECT_NEAR(object.Position().x, 1, 1e-5);
  EXPECT_NEAR(object.Position().z, 3, 1e-5);
  EXPECT_NEAR(object.LocalEulerDegrees().y, 45, 1e-3);
  EXPECT_EQ(object.LocalScale(), glm::vec3(2, 3, 4));
}

TEST_F(CrefFiles, TransformWithoutALiveObjectSavesAndAppliesNothing) {
  engine::Scene scene;
  CrefTransform value("pose");
  value.SaveValue();  // never set
  EXPECT_FALSE(fs::exists(CrefFile("pose")));

  engine::SceneObject& object = scene.CreateObject("o");
  value.SetValue(&object);
  value.SaveValue();
  scene.DestroyImmediate(object);
  value.SaveValue();  // gone: the earlier file stays as it was
  value.LoadValue();  // reads the file, applies it to nothing
  // LoadValue clears the record first, so one being here proves that the file was read, and that
  // the save made after the object was gone had not removed it.
  EXPECT_NE(value.SaveRef(), nullptr);
}

TEST_F(CrefFiles, DamagedOrForeignFilesAreMovedAsideAndTreatedAsAbsent) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> write;
  };
  // Three ways for a file to be unusable: not a save at all, a real save cut in half, and a whole
  // save of another type. The last two are made by really saving a value under another id and
  // copying its file into place.
  const Case cases[] = {
      {"garbage", [](const fs::path& p) { std::ofstream(p) << "not a save"; }},
      {"truncated",
       [this](const fs::path& p) {
         CrefINT v("x", 0);
         v.SetValue(5);
         v.SaveValue();
         fs::copy_file(CrefFile("x"), p, fs::copy_options::overwrite_existing);
         fs::resize_file(p, fs::file_size(p) / 2);
       }},
      {"another record class",
       [this](const fs::path& p) {
         CrefSTRING v("y", "");
         v.SetValue("text");
         v.SaveValue();
         fs::copy_file(CrefFile("y"), p, fs::copy_options::overwrite_existing);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The garbage case writes its file directly, with no save first to make the folder.
    fs::create_directories(dir_ / "Cref");
    fs::remove(CrefFile("n.sav.bad"));
    c.write(CrefFile("n"));
    // Starts after the file is written, so it holds only what the load below logs.
    engine::LogCapture log;
    CrefINT value("n", 3);
    Counter counter;
    value.AddEvent(CrefSubscriber::Bind(&counter, &Counter::Hit));
    value.LoadValue();
    EXPECT_EQ(value.Value(), 3);
    EXPECT_EQ(counter.calls, 0);
    // The file is moved, not copied: the name is free again, and the content is kept under
    // n.sav.bad.
    EXPECT_FALSE(fs::exists(CrefFile("n")));
    EXPECT_TRUE(fs::exists(dir_ / "Cref" / "n.sav.bad"));
    EXPECT_TRUE(log.Contains("n.sav")) << log.Text();
    // Removed so that the next case cannot pass on the file this one left.
    fs::remove(dir_ / "Cref" / "n.sav.bad");
  }
}

}  // namespace
}  // namespace Orvik::Cref
