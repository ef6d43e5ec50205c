/*
 * Tests the update event of one entry, then how ExampleSO takes an entry's text: a good text
 * replaces the asset's fields, and a bad one leaves them as they were.
 */
#include "remote/remote_config_object.h"

#include <gtest/gtest.h>

#include "remote/example_so.h"

namespace {

TEST(RemoteConfigObject, SetKeyDropsSubscribersAndSetDataRaisesOnceAfterTheChange) {
  Pellion::RemoteConfigObject entry;
  EXPECT_EQ(entry.data(), "");
  std::vector<std::string> seen;
  entry.SubscribeUpdated([&] { seen.push_back(entry.data()); });
  const std::size_t second = entry.SubscribeUpdated([&] { seen.push_back("second"); });
  entry.SetData("{\"a\": 1}");
  EXPECT_EQ(seen, (std::vector<std::string>{"{\"a\": 1}", "second"}));
  entry.UnsubscribeUpdated(second);
  entry.SetData("{}");
  // Two calls came from the first change and one from this, as only the first subscriber is left.
  EXPECT_EQ(seen.size(), 3u);
  entry.SetKey("GearPart4");
  EXPECT_EQ(entry.SubscriberCount(), 0u);
  EXPECT_EQ(entry.key(), "GearPart4");
  entry.SetData("[]");
  EXPECT_EQ(seen.size(), 3u);
}

TEST(ExampleSO, FetchDataCopiesTheRecordAndLoadRemoteDataKeepsTheAuthoredValues) {
  Pellion::ExampleSO asset;
  asset.variable = 9;
  asset.variables = {4};
  asset.LoadRemoteData();
  EXPECT_EQ(asset.variable, 9);
  Pellion::RemoteConfigObject entry;
  // The asset has no use for the field "other", and its presence does not make the text bad.
  entry.SetData(R"({"variable": 3, "variables": [1, 2], "other": true})");
  asset.FetchData(entry);
  EXPECT_EQ(asset.variable, 3);
  EXPECT_EQ(asset.variables, (std::vector<std::int32_t>{1, 2}));
  // 2^64-1 is the parser's unsigned kind; read as int64 it would wrap to -1.
  for (const char* bad : {"", "{", R"({"variable": "x"})", R"({"variables": [1.5]})", R"({"variable": 99999999999})",
                          R"({"variables": [18446744073709551615]})"}) {
    SCOPED_TRACE(bad);
    asset.FetchData(Pellion::RemoteConfigObject{"Example", bad});
    // Both fields still hold the last good text, so a refused text is not applied even in part.
    // For example, 99999999999 is valid JSON but too large for 32 bits.
    EXPECT_EQ(asset.variable, 3);
    EXPECT_EQ(asset.variables.size(), 2u);
  }
  asset.FetchData(Pellion::RemoteConfigObject{"Example", "{}"});
  EXPECT_EQ(asset.variable, 0) << "fields the text lacks take a fresh record's values";
  EXPECT_TRUE(asset.variables.empty());
}

}  // namespace
