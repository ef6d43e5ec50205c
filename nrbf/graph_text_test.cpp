/*
 * Checks both text forms on graphs made by encoding a sample record and reading it back, so the
 * printed ids and list internals are those of a real stream. The tree is searched for exact
 * fragments, while the JSON is parsed and compared by value.
 */
#include "nrbf/graph_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "nrbf/reader.h"
#include "nrbf/record_codec.h"
#include "nrbf/test_support.h"

namespace nrbf {
namespace {

Graph SampleGraph() {
  // The changed fields cover the special cases of printing: a tab, quotes and a control byte that
  // need escapes, and a float that is NaN.
  testing::Sample s = testing::GoldenSample();
  s.s = "tab\there \"q\" \x01";
  s.f = std::bit_cast<float>(0x7FC00000u);
  s.moreLeaves.Add(testing::Leaf{9, "z"});
  Result<Graph> g = ReadGraph(Encode(s));
  EXPECT_TRUE(g.Ok());
  return std::move(g).Value();
}

TEST(GraphTextTest, TreeShowsClassesMembersAndValues) {
  std::string tree = FormatTree(SampleGraph());
  EXPECT_NE(tree.find("root: Test.Sample #1 (" + std::string(testing::kTestLibrary) + ")\n"), std::string::npos)
      << tree;
  EXPECT_NE(tree.find("  i32: Int32 -123456\n"), std::string::npos);
  EXPECT_NE(tree.find("  f: Single NaN\n"), std::string::npos);
  EXPECT_NE(tree.find("  u64: UInt64 18000000000000000000\n"), std::string::npos);
  EXPECT_NE(tree.find("_items: Int32[4] #"), std::string::npos);
  // Three items sit in a backing array of four, so the spare slot prints as 0.
  EXPECT_NE(tree.find(": 1, 2, 3, 0\n"), std::string::npos);
  EXPECT_NE(tree.find("[3]: null\n"), std::string::npos);  // the one spare slot of moreLeaves
  EXPECT_NE(tree.find("  leaves: null\n"), std::string::npos);

  testing::Sample shared;
  shared.leaves = List<testing::Leaf>();  // shares moreLeaves' empty array: shown once, then named
  std::string again = FormatTree(ReadGraph(Encode(shared)).Value());
  EXPECT_NE(again.find("_items: -> #"), std::string::npos) << again;
}

TEST(GraphTextTest, JsonIsValidAndCarriesTheSameContent) {
  // parse throws on malformed text, so this line alone tests the syntax and the escapes.
  nlohmann::json j = nlohmann::json::parse(FormatJson(SampleGraph()));
  EXPECT_EQ(j["rootId"], 1);
  const auto& root = j["root"];
  EXPECT_EQ(root["class"], "Test.Sample");
  EXPECT_EQ(root["library"], std::string(testing::kTestLibrary));
  EXPECT_EQ(root["members"]["s"], "tab\there \"q\" \x01");
  EXPECT_EQ(root["members"]["f"], "NaN");
  // This value is above the signed 64-bit maximum, so it would come out negative if printed
  // through AsInt.
  EXPECT_EQ(root["members"]["u64"], 18000000000000000000ull);
  EXPECT_EQ(root["members"]["b"], true);
  const auto& ints = root["members"]["ints"]["members"];
  EXPECT_EQ(ints["_size"], 3);
  EXPECT_EQ(ints["_items"]["elements"], nlohmann::json::parse("[1, 2, 3, 0]"));
  EXPECT_TRUE(root["members"]["doubles"]["members"]["_items"].contains("elements"));
  EXPECT_TRUE(root["members"]["leaves"].is_null());
}

}  // namespace
}  // namespace nrbf
