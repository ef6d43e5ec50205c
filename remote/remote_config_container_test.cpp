/*
 * Tests the cache in memory and through real files in scratch folders. Unusual files are made by
 * encoding look-alike records under the real class names, by cutting a good file short or by
 * patching its bytes. Load must then either set the file aside and log it, or read it and leave it
 * in place.
 */
#include "remote/remote_config_container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/log.h"
#include "engine/platform/scratch_folder.h"
#include "nrbf/record_codec.h"

namespace {

namespace fs = std::filesystem;
using Pellion::RemoteConfigContainer;
using Pellion::RemoteConfigObject;

// Containers as another writer may have stored them: a null list, or an event holding a delegate.
struct StoredDelegate {
  std::string method;
};
constexpr auto DescribeRecord(nrbf::Tag<StoredDelegate>) {
  return nrbf::Record<StoredDelegate>("System.DelegateSerializationHolder", kSaveLibrary,
                                      nrbf::Field("method", &StoredDelegate::method));
}
struct SubscribedObject {
  StoredDelegate OnRemoteConfigsUpdatedEvent;
  std::string _key, _data;
};
constexpr auto DescribeRecord(nrbf::Tag<SubscribedObject>) {
  return nrbf::Record<SubscribedObject>(
      "Pellion.RemoteConfigObject", kSaveLibrary,
      nrbf::Field("OnRemoteConfigsUpdatedEvent", &SubscribedObject::OnRemoteConfigsUpdatedEvent),
      nrbf::Field("_key", &SubscribedObject::_key), nrbf::Field("_data", &SubscribedObject::_data));
}
// Carries the real container's class name, so what makes the file unacceptable is the event in its
// entry and not the root.
struct SubscribedContainer {
  nrbf::List<SubscribedObject> remoteObjects;
};
constexpr auto DescribeRecord(nrbf::Tag<SubscribedContainer>) {
  return nrbf::Record<SubscribedContainer>("Pellion.RemoteConfigContainer", kSaveLibrary,
                                           nrbf::Field("remoteObjects", &SubscribedContainer::remoteObjects));
}
// Left unset, the optional is the null list, which the real container's field cannot express.
struct NullListContainer {
  std::optional<nrbf::List<RemoteConfigObject>> remoteObjects;
};
constexpr auto DescribeRecord(nrbf::Tag<NullListContainer>) {
  return nrbf::Record<NullListContainer>("Pellion.RemoteConfigContainer", kSaveLibrary,
                                         nrbf::Field("remoteObjects", &NullListContainer::remoteObjects));
}

void Write(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
  // statement, so the file is complete before Load opens it.
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

RemoteConfigContainer TwoKeys() {
  RemoteConfigContainer c;
  c.SetRemoteData("Economy", R"({"startMoney": 0})");
  c.SetRemoteData("GearPart0", R"({"moneyGainAmount": 2})");
  return c;
}

TEST(RemoteConfigContainer, GetObjectAppendsAnUnseenKeyOnceAndSetRemoteDataRaisesOnceAfterTheChange) {
  RemoteConfigContainer c;
  // This reference is used only until the next key is appended, since that may move the elements.
  RemoteConfigObject& economy = c.GetObject("Economy");
  EXPECT_EQ(economy.key(), "Economy");
  EXPECT_EQ(economy.data(), "");
  EXPECT_EQ(&c.GetObject("Economy"), &economy);
  ASSERT_EQ(c.remoteObjects.size(), 1u);

  std::vector<std::string> seen;
  // Looks the object up again instead of holding a reference. Seeing the new text here shows that
  // the data is stored before the event is raised.
  c.GetObject("GearPart3").SubscribeUpdated([&] { seen.push_back(c.GetObject("GearPart3").data()); });
  c.SetRemoteData("GearPart3", "{\"a\": 1}");
  EXPECT_EQ(seen, (std::vector<std::string>{"{\"a\": 1}"}));
  // A key nobody asked for is appended by its first answer; keys compare exactly.
  c.SetRemoteData("economy", "{}");
  // Economy, GearPart3 and economy: the lower-case key got an entry of its own and left the text
  // of Economy empty.
  ASSERT_EQ(c.remoteObjects.size(), 3u);
  EXPECT_EQ(c.remoteObjects[2].key(), "economy");
  EXPECT_EQ(c.GetObject("Economy").data(), "");
}

TEST(RemoteConfigContainer, LoadReadsWhatSaveWroteWithoutSubscribersAndKeepsUnknownKeys) {
  engine::ScratchFolder dir;
  EXPECT_EQ(RemoteConfigContainer::Load(dir.Path()), RemoteConfigContainer{}) << "absent: empty";
  RemoteConfigContainer c = TwoKeys();
  c.GetObject("Economy").SubscribeUpdated([] {});
  c.SetRemoteData("NotOneOfOurs", "{\"kept\": true}");
  ASSERT_TRUE(c.Save(dir.Path()));
  RemoteConfigContainer back = RemoteConfigContainer::Load(dir.Path());
  // Equality compares key and text only, so the subscriber on c makes no difference here and has
  // to be checked by its count.
  EXPECT_EQ(back, c);
  EXPECT_EQ(back.GetObject("Economy").SubscriberCount(), 0u);
  EXPECT_EQ(back.GetObject("NotOneOfOurs").data(), "{\"kept\": true}");
}

TEST(RemoteConfigContainer, LoadSetsAsideDamageAnotherClassAndAStoredSubscriber) {
  const std::vector<std::uint8_t> good = nrbf::Encode(TwoKeys());
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Cut at 0, the file exists but is empty, which counts as damage, unlike an absent file; the
  // last cut lacks a single byte.
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{17}, good.size() / 2, good.size() - 1})
    cases.push_back({"cut at " + std::to_string(cut), {good.begin(), good.begin() + static_cast<long>(cut)}});
  // A well-formed file whose root is a single entry instead of a container.
  cases.push_back({"another class", nrbf::Encode(RemoteConfigObject("Economy", "{}"))});
  SubscribedContainer subscribed;
  subscribed.remoteObjects.Add({{"Handler"}, "Economy", "{}"});
  cases.push_back({"a stored subscriber", nrbf::Encode(subscribed)});
  std::vector<std::uint8_t> noise(good.size(), 0xAB);
  cases.push_back({"noise", noise});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScratchFolder dir;
    Write(dir / "Remote.dat", c.bytes);
    engine::LogCapture log;
    EXPECT_EQ(RemoteConfigContainer::Load(dir.Path()), RemoteConfigContainer{});
    EXPECT_TRUE(fs::exists(dir / "Remote.dat.bad")) << "set aside like every damaged save";
    EXPECT_FALSE(fs::exists(dir / "Remote.dat"));
    EXPECT_TRUE(log.Contains("Remote.dat")) << log.Text();
  }
}

TEST(RemoteConfigContainer, ANullListReadsAsEmptyAndNullEntriesAreSkippedKeepingTheFile) {
  engine::ScratchFolder dir;
  Write(dir / "Remote.dat", nrbf::Encode(NullListContainer{}));
  EXPECT_EQ(RemoteConfigContainer::Load(dir.Path()).remoteObjects.size(), 0u);
  EXPECT_TRUE(fs::exists(dir / "Remote.dat"));
  EXPECT_FALSE(fs::exists(dir / "Remote.dat.bad"));

  // Two entries in a list of capacity 4: raising the stored count to 4 makes the two spare
  // slots (written as nulls) entries of the list.
  RemoteConfigContainer two;
  two.remoteObjects = nrbf::List<RemoteConfigObject>::FromParts(
      {RemoteConfigObject("Economy", "{}"), RemoteConfigObject("GearPart1", "{\"x\": 1}")}, 4, 77);
  std::vector<std::uint8_t> bytes = nrbf::Encode(two);
  // Count 2 and version 77 as two little-endian 32-bit numbers. The unusual version makes the run
  // easy to find, and overwriting its first byte turns the count from 2 into 4.
  const std::vector<std::uint8_t> sizeAndVersion = {2, 0, 0, 0, 77, 0, 0, 0};
  auto at = std::search(bytes.begin(), bytes.end(), sizeAndVersion.begin(), sizeAndVersion.end());
  ASSERT_NE(at, bytes.end());
  *at = 4;
  // If the strict reader took these bytes, Load would not reach its second reading and the checks
  // below would say nothing about it.
  ASSERT_FALSE(nrbf::Decode<RemoteConfigContainer>(bytes).Ok()) << "the strict reader refuses null entries";
  Write(dir / "Remote.dat", bytes);
  RemoteConfigContainer loaded = RemoteConfigContainer::Load(dir.Path());
  ASSERT_EQ(loaded.remoteObjects.size(), 2u);
  EXPECT_EQ(loaded.GetObject("GearPart1").data(), "{\"x\": 1}");
  // Still 2, so the lookup found the loaded entry and did not append a new one.
  EXPECT_EQ(loaded.remoteObjects.size(), 2u);
  EXPECT_TRUE(fs::exists(dir / "Remote.dat"));
}

TEST(RemoteConfigContainer, FortyTwoTextsOfTheLargestAnswerRoundTrip) {
  engine::ScratchFolder dir;
  RemoteConfigContainer c;
  for (int i = 0; i < 42; ++i) {
    // Each text is 9 + 262132 + 2 = 262143 bytes, one short of 256 KiB, or about 11 MB for all 42.
    // The changing letter makes texts swapped between neighbouring keys show up as a difference.
    std::string text = "{\"pad\": \"" + std::string((256u << 10) - 12, static_cast<char>('a' + i % 26)) + "\"}";
    c.SetRemoteData("Key" + std::to_string(i), std::move(text));
  }
  ASSERT_TRUE(c.Save(dir.Path()));
  EXPECT_EQ(RemoteConfigContainer::Load(dir.Path()), c);
  EXPECT_FALSE(fs::exists(dir / "Remote.dat.bad"));
}

}  // namespace
