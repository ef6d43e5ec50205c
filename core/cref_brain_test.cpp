/*
 * Checks the registry and the loader against real JSON and real files. The registry tests feed
 * FromJson both good and bad content and look at the values or the error text; the loader test
 * saves through one set of values and loads into a fresh one, so that only the files can carry the
 * data across.
 */
#include "core/cref_brain.h"

#include <gtest/gtest.h>

#include "core/cref_loader.h"
#include "core/cref_value.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"

namespace Orvik::Cref {
namespace {

using nlohmann::json;

TEST(CrefBrain, BuildsEveryTypeFromContentAndInitsInListOrder) {
  // The ULONG default is the largest 64-bit number, which would not survive a detour through a
  // signed integer or a double. The DOUBLE default is a whole number, which must be accepted as
  // well.
  auto brain = CrefBrain::FromJson(json::parse(R"({"values": [
      {"id": "a", "type": "INT", "default": -3},
      {"id": "b", "type": "ULONG", "default": 18446744073709551615},
      {"id": "c", "type": "FLOAT", "default": 0.5},
      {"id": "d", "type": "STRING", "default": "hi"},
      {"id": "e", "type": "BOOL", "default": true},
      {"id": "f", "type": "Event"},
      {"id": "g", "type": "Transform"},
      {"id": "h", "type": "LONG", "default": -1},
      {"id": "i", "type": "DOUBLE", "default": 2}]})"),
                                   "crefs.json");
  ASSERT_TRUE(brain) << brain.ErrorMessage();
  CrefBrain& b = **brain;
  ASSERT_EQ(b.allCrefs.size(), 9u);
  std::vector<std::string> seen;
  struct Watcher {
    CrefBase* value;
    std::vector<std::string>* seen;
    void Hit() { seen->push_back(value->Id + "=" + value->ToString()); }
  };
  std::vector<Watcher> watchers;
  // Subscribers hold the address of their watcher, so the vector must not reallocate while it is
  // being filled.
  watchers.reserve(b.allCrefs.size());
  for (CrefBase* c : b.allCrefs) {
    watchers.push_back({c, &seen});
    c->AddEvent(CrefSubscriber::Bind(&watchers.back(), &Watcher::Hit));
  }
  // Moves the value off its default, so that "a=-3" below proves Init put it back; the clear then
  // drops this change's own notification.
  b.Find<CrefINT>("a")->SetValue(100);
  seen.clear();
  b.Init();
  // Events stay silent on Init; every typed value notifies once with its default.
  EXPECT_EQ(seen, (std::vector<std::string>{"a=-3", "b=18446744073709551615", "c=0.5", "d=hi", "e=True", "g=", "h=-1",
                                            "i=2"}));
  EXPECT_EQ(b.Find<CrefFLOAT>("a"), nullptr);  // found by id and type
}

TEST(CrefBrain, RefusesBadContentWithAClearReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Each text is well-formed JSON, so the refusal comes from FromJson and not from the parser.
  // 3000000000 is above INT's largest value, 2147483647, and BOOL does not take 1 for true.
  const Case cases[] = {
      {R"({"values": [{"id": "", "type": "INT", "default": 0}]})", "cannot name a save file"},
      {R"({"values": [{"id": "../x", "type": "INT", "default": 0}]})", "cannot name a save file"},
      {R"({"values": [{"id": "a/b", "type": "INT", "default": 0}]})", "cannot name a save file"},
      {R"({"values": [{"id": "..", "type": "INT", "default": 0}]})", "cannot name a save file"},
      {R"({"values": [{"id": "m", "type": "INT", "default": 0}, {"id": "m", "type": "FLOAT", "default": 0}]})",
       "already used by a value of type INT"},
      {R"({"values": [{"id": "m", "type": "INTEGER", "default": 0}]})", "unknown type"},
      {R"({"values": [{"id": "m", "type": "INT"}]})", "\"default\" is missing"},
      {R"({"values": [{"id": "m", "type": "INT", "default": 3000000000}]})", "out of range"},
      {R"({"values": [{"id": "m", "type": "ULONG", "default": -1}]})", "must not be negative"},
      {R"({"values": [{"id": "m", "type": "BOOL", "default": 1}]})", "true or false"},
      {R"({"values": {}})", "\"values\" array"},
  };
  for (const Case& c : cases) {
    auto brain = CrefBrain::FromJson(json::parse(c.json), "crefs.json");
    ASSERT_FALSE(brain) << c.json;
    EXPECT_NE(brain.ErrorMessage().find(c.reason), std::string::npos) << brain.ErrorMessage();
    // The source name must lead the reader to the file at fault.
    EXPECT_NE(brain.ErrorMessage().find("crefs.json"), std::string::npos);
  }
}

// The two entries remain separate values with defaults 1 and 2; only the path is common to them.
TEST(CrefBrain, SameIdAndTypeShareOneFile) {
  auto brain = CrefBrain::FromJson(
      json::parse(
          R"({"values": [{"id": "m", "type": "INT", "default": 1}, {"id": "m", "type": "INT", "default": 2}]})"),
      "crefs.json");
  ASSERT_TRUE(brain);
  EXPECT_EQ((*brain)->allCrefs[0]->SaveFilePath(), (*brain)->allCrefs[1]->SaveFilePath());
}

TEST(CrefLoader, SkipsEmptyEntriesAndRestoresEverySavedValue) {
  engine::ScratchFolder dir;
  // Set before any save or load, since the save folder is derived from this path.
  engine::SetPersistentDataPath(dir.Path().string());
  {
    engine::Scene scene;
    CrefINT a("a", 0);
    CrefSTRING b("b", "");
    auto& loader = scene.CreateObject("loader").AddComponent<Helper::CrefLoader>();
    loader.crefs = {&a, nullptr, &b};
    a.SetValue(41);
    b.SetValue("saved");
    loader.SaveAllCrefs();
  }
  engine::Scene scene;
  CrefINT a("a", 0);
  CrefSTRING b("b", "");
  auto& loader = scene.CreateObject("loader").AddComponent<Helper::CrefLoader>();
  // The empty entries sit elsewhere than in the saving list: a value finds its file by its Id, not
  // by its position.
  loader.crefs = {nullptr, &a, nullptr, &b};
  loader.LoadAllCrefs();
  EXPECT_EQ(a.Value(), 41);
  EXPECT_EQ(b.Value(), "saved");
}

}  // namespace
}  // namespace Orvik::Cref
