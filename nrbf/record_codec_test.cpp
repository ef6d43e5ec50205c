/*
 * Checks the codec from three sides: against bytes written by the platform's own formatter, by
 * encoding and re-reading sample records, and against streams put together by hand with
 * testing::Bytes. Decoding has a quick path, detail::FastDecode, and a general one, ReadGraph
 * followed by DecodeGraph; PathsAgree runs both and compares what they read. The quick path may
 * decline a stream without that being an error, so tests that need its answer check the flag as
 * well. The hand-made streams are mostly well formed as graphs but do not fit the described
 * record, which brings out the errors raised while binding.
 */
#include "nrbf/record_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nrbf/test_support.h"

namespace nrbf {
namespace {
using testing::Bytes;
using testing::Cls;
using testing::Leaf;
using testing::M;
using testing::Obj;
using testing::Prim;
using testing::Sample;
using testing::Str;

// testing::GoldenSample() as written by the platform's formatter (Mono 6.8).
constexpr const char* kGoldenHex =
    "0001000000ffffffff01000000000000000c020000003e546573744c69622c2056657273696f6e3d302e302e302e302c"
    "2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c05010000000b546573742e"
    "53616d706c65130000000162027538026938036931360375313603693332037533320369363403753634016601640173"
    "017404696e747305666c616773066c65617665730a6d6f72654c6561766573046c65616607646f75626c657300000000"
    "00000000000000010103030303040301020a070e080f09100b067e53797374656d2e436f6c6c656374696f6e732e4765"
    "6e657269632e4c69737460315b5b53797374656d2e496e7433322c206d73636f726c69622c2056657273696f6e3d342e"
    "302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d623737613563353631"
    "393334653038395d5d800153797374656d2e436f6c6c656374696f6e732e47656e657269632e4c69737460315b5b5379"
    "7374656d2e426f6f6c65616e2c206d73636f726c69622c2056657273696f6e3d342e302e302e302c2043756c74757265"
    "3d6e65757472616c2c205075626c69634b6579546f6b656e3d623737613563353631393334653038395d5d6e53797374"
    "656d2e436f6c6c656374696f6e732e47656e657269632e4c69737460315b5b546573742e4c6561662c20546573744c69"
    "622c2056657273696f6e3d302e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f"
    "6b656e3d6e756c6c5d5d6e53797374656d2e436f6c6c656374696f6e732e47656e657269632e4c69737460315b5b5465"
    "73742e4c6561662c20546573744c69622c2056657273696f6e3d302e302e302e302c2043756c747572653d6e65757472"
    "616c2c205075626c69634b6579546f6b656e3d6e756c6c5d5d09546573742e4c656166020000007f53797374656d2e43"
    "6f6c6c656374696f6e732e47656e657269632e4c69737460315b5b53797374656d2e446f75626c652c206d73636f726c"
    "69622c2056657273696f6e3d342e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b657954"
    "6f6b656e3d623737613563353631393334653038395d5d0200000001c8fbd4fe60eac01dfeff00286bee35fb048ee0fe"
    "ffff000008c5a1d8ccf90000c03f000000000000d0bf06030000000668c3a96c6c6f0903000000090400000009050000"
    "000a09060000000907000000090800000004040000007e53797374656d2e436f6c6c656374696f6e732e47656e657269"
    "632e4c69737460315b5b53797374656d2e496e7433322c206d73636f726c69622c2056657273696f6e3d342e302e302e"
    "302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d62373761356335363139333465"
    "3038395d5d03000000065f6974656d73055f73697a65085f76657273696f6e0700000808080909000000030000000300"
    "00000405000000800153797374656d2e436f6c6c656374696f6e732e47656e657269632e4c69737460315b5b53797374"
    "656d2e426f6f6c65616e2c206d73636f726c69622c2056657273696f6e3d342e302e302e302c2043756c747572653d6e"
    "65757472616c2c205075626c69634b6579546f6b656e3d623737613563353631393334653038395d5d03000000065f69"
    "74656d73055f73697a65085f76657273696f6e070000010808090a000000000000000000000004060000006e53797374"
    "656d2e436f6c6c656374696f6e732e47656e657269632e4c69737460315b5b546573742e4c6561662c20546573744c69"
    "622c2056657273696f6e3d302e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f"
    "6b656e3d6e756c6c5d5d03000000065f6974656d73055f73697a65085f76657273696f6e0400000b546573742e4c6561"
    "665b5d020000000808090b0000000200000002000000050700000009546573742e4c65616602000000016e046e616d65"
    "0001080200000003000000060c000000016104080000007f53797374656d2e436f6c6c656374696f6e732e47656e6572"
    "69632e4c69737460315b5b53797374656d2e446f75626c652c206d73636f726c69622c2056657273696f6e3d342e302e"
    "302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6237376135633536313933"
    "34653038395d5d03000000065f6974656d73055f73697a65085f76657273696f6e070000060808090d00000000000000"
    "000000000f090000000400000008010000000200000003000000000000000f0a0000000000000001070b000000000100"
    "0000040000000409546573742e4c65616602000000090e000000090f0000000d020f0d0000000000000006010e000000"
    "0700000001000000090c000000010f000000070000000200000009030000000b";

// Takes two digits at a time, so "0c02" gives 12 and 2. A last digit without a partner is dropped,
// and std::stoi throws when a pair does not start with a hex digit.
std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// Compares whole streams, so the order of records, the numbering of ids and the choice between
// writing an object and referring to it must all match the formatter, not just the values.
TEST(RecordCodecTest, WritesThePlatformFormattersBytes) {
  std::vector<std::uint8_t> golden = FromHex(kGoldenHex);
  EXPECT_EQ(Encode(testing::GoldenSample()), golden);
}

// PathsAgree also succeeds when the quick path declines, so the flag is checked apart from it.
// Without that check this test would still pass if the quick path stopped handling the formatter's
// layout.
TEST(RecordCodecTest, ReadsThePlatformFormattersBytesBackToTheSameRecord) {
  bool quick = false;
  EXPECT_TRUE(testing::PathsAgree<Sample>(FromHex(kGoldenHex), &quick));
  EXPECT_TRUE(quick);
  Result<Sample> s = Decode<Sample>(FromHex(kGoldenHex));
  ASSERT_TRUE(s.Ok()) << s.GetError().Text();
  Sample want = testing::GoldenSample();
  EXPECT_EQ(s->u64, want.u64);
  EXPECT_EQ(s->i8, want.i8);
  EXPECT_EQ(s->t, want.t);
  EXPECT_EQ(s->ints, want.ints);
  EXPECT_EQ(s->moreLeaves, want.moreLeaves);
  // GoldenSample leaves this optional unset. It must come back unset and not as an empty list,
  // since the two are written differently.
  EXPECT_FALSE(s->leaves.has_value());
  // Covers the fields not compared one by one above: a wrong value in any written field would
  // change the bytes.
  EXPECT_EQ(Encode(s.Value()), FromHex(kGoldenHex));
}

// Equal bytes compare floats by bit pattern, so NaN rows compare too.
void ExpectRoundTrip(const Sample& s, const char* name) {
  // These bytes are the reference for everything below: both paths read them, and the record read
  // back must encode to them again.
  std::vector<std::uint8_t> bytes = Encode(s);
  bool quick = false;
  EXPECT_TRUE(testing::PathsAgree<Sample>(bytes, &quick)) << name;
  EXPECT_TRUE(quick) << name << ": our own layout must take the quick path";
  Result<Sample> back = Decode<Sample>(bytes);
  // A failed ASSERT leaves only this helper, so the caller's loop still goes on to the remaining
  // rows.
  ASSERT_TRUE(back.Ok()) << name << ": " << back.GetError().Text();
  EXPECT_EQ(Encode(back.Value()), bytes) << name;
  // The byte check has already covered these fields; comparing them again makes a failure name the
  // field that differs.
  EXPECT_EQ(back->s, s.s) << name;
  EXPECT_EQ(back->ints, s.ints) << name;
  EXPECT_EQ(back->flags, s.flags) << name;
  EXPECT_EQ(back->leaves, s.leaves) << name;
  EXPECT_EQ(back->moreLeaves, s.moreLeaves) << name;
  // Only the size is compared, because one row holds a NaN, which is not equal to itself. The
  // elements are covered by the byte check.
  EXPECT_EQ(back->doubles.size(), s.doubles.size()) << name;
}

TEST(RecordCodecTest, RoundTripsEdgeValues) {
  struct Row {
    const char* name;
    Sample sample;
  };
  std::vector<Row> rows;
  // Every number is zero, the strings and lists are empty and leaves is unset, so this row covers
  // both a null member and empty arrays.
  rows.push_back({"defaults", Sample{}});
  {
    // The lowest value of each signed type, such as -128 for i8, shows that sign bits survive. The
    // smallest denormal would turn into zero if a conversion flushed it.
    Sample s;
    s.i8 = std::numeric_limits<std::int8_t>::min();
    s.i16 = std::numeric_limits<std::int16_t>::min();
    s.i32 = std::numeric_limits<std::int32_t>::min();
    s.i64 = std::numeric_limits<std::int64_t>::min();
    s.f = -std::numeric_limits<float>::infinity();
    s.d = std::numeric_limits<double>::denorm_min();
    rows.push_back({"minimum values", s});
  }
  {
    // All bits set in the unsigned fields: reading one of them as signed would give -1 in place of
    // 255 or 65535.
    Sample s;
    s.u8 = 255;
    s.u16 = 65535;
    s.u32 = ~0u;
    s.u64 = ~0ull;
    s.i32 = std::numeric_limits<std::int32_t>::max();
    s.i64 = std::numeric_limits<std::int64_t>::max();
    s.f = std::numeric_limits<float>::max();
    s.d = std::numeric_limits<double>::infinity();
    rows.push_back({"maximum values", s});
  }
  {
    Sample s;
    // This pattern is a quiet NaN with its sign bit set. Building it with bit_cast fixes the exact
    // bits, which the byte comparison then expects back.
    s.f = std::bit_cast<float>(0xFFC00000u);
    s.d = std::numeric_limits<double>::quiet_NaN();
    // Arithmetic or a conversion can turn a signaling NaN into a quiet one, and -0.0 equals 0.0
    // under ==. Only a comparison of bits notices either change.
    s.doubles = {std::numeric_limits<double>::signaling_NaN(), -0.0};
    rows.push_back({"NaN and negative zero", s});
  }
  {
    Sample s;
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the next letter, e, is one. The text has characters of two, three and four UTF-8 bytes,
    // so a length counted in characters would be wrong.
    s.s =
        "Gr\xC3\xBC\xC3\x9F"
        "e, \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x8E\x89 \"quoted\" \\ \n\t";
    s.t = std::string(100'000, 'x');  // a three-byte length prefix
    // 200 does not fit in seven bits, so this length takes a two-byte prefix: 0xC8, then 0x01.
    s.leaf.name = std::string(200, 'y');
    rows.push_back({"Unicode and long strings", s});
  }
  {
    // The optional list is present here and its only leaf has an empty name, so an empty string
    // inside a list element is covered too.
    Sample s;
    s.ints.Add(42);
    s.flags.Add(true);
    s.leaves = List<Leaf>{Leaf{1, ""}};
    s.moreLeaves.Add(Leaf{});
    rows.push_back({"lists of one", s});
  }
  {
    Sample s;
    // The optional must hold a list before the loop can add to it through the arrow operator.
    s.leaves.emplace();
    for (int i = 0; i < 100; ++i) {
      s.ints.Add(i * 1000);
      s.flags.Add(i % 3 == 0);
      // The remainder gives seven different names, leaf0 to leaf6, for a hundred leaves, so most
      // of the names are repeats.
      s.leaves->Add(Leaf{i, "leaf" + std::to_string(i % 7)});  // repeated names are written once
      s.moreLeaves.Add(Leaf{-i, ""});
      s.doubles.Add(i / 7.0);
    }
    rows.push_back({"lists of a hundred", s});
  }
  {
    // A list's backing array may be longer than the list. The slots past the size must not come
    // back as elements, and a cleared list must come back empty.
    Sample s;
    s.ints = List<std::int32_t>(10);
    s.ints.Add(1);
    s.flags = {true, false, true, false, true};
    s.flags.Clear();
    s.leaves = List<Leaf>();
    s.moreLeaves = List<Leaf>(300);  // 300 nulls after its elements
    s.moreLeaves.Add(Leaf{7, "seven"});
    rows.push_back({"spare capacity and cleared lists", s});
  }
  for (const Row& r : rows) ExpectRoundTrip(r.sample, r.name);
}

// Each row lowers one limit below what the golden sample needs and expects both the quick path and
// Decode to refuse. If only the quick path refused, the general path would still let the stream
// in.
TEST(RecordCodecTest, TheQuickPathStopsAtTheLimits) {
  Sample s = testing::GoldenSample();
  std::vector<std::uint8_t> bytes = Encode(s);
  struct Row {
    const char* name;
    // A pointer to member lets one loop set a different limit for each row.
    std::uint32_t Limits::*field;
    std::uint32_t value;
  };
  // The sample is past each of these values. For instance, it has 19 members against a limit of 5,
  // and its text "h\xC3\xA9llo" takes 6 bytes against a limit of 3.
  for (Row r : {Row{"records", &Limits::maxRecords, 20}, Row{"values", &Limits::maxValues, 20},
                Row{"strings", &Limits::maxStringBytes, 3}, Row{"members", &Limits::maxMembers, 5},
                Row{"nesting", &Limits::maxNesting, 0}}) {
    // A fresh Limits for each row leaves the other limits at their defaults, so a refusal comes
    // from the one being tested.
    Limits l;
    l.*r.field = r.value;
    EXPECT_FALSE(detail::FastDecode<Sample>(bytes, l).has_value()) << r.name;
    EXPECT_FALSE(Decode<Sample>(bytes, l).Ok()) << r.name;
  }
  // The golden stream is far longer than 100 bytes, so its length alone is enough for the quick
  // path to decline it.
  Limits size;
  size.maxFileBytes = 100;
  EXPECT_FALSE(detail::FastDecode<Sample>(bytes, size).has_value());
}

// Counts arrays in the graph that ReadGraph returns, because a decoded record looks the same
// whether its empty lists share an array or not.
TEST(RecordCodecTest, EmptyListsShareOneArrayPerElementType) {
  Sample s;  // flags and doubles are empty: two element types, two shared arrays
  Result<Graph> g = ReadGraph(Encode(s));
  ASSERT_TRUE(g.Ok());
  int emptyArrays = 0;
  // The condition counts as 0 or 1, so the sum is the number of arrays of length zero.
  for (const Object& o : g->objects) emptyArrays += o.kind == ObjectKind::Array && o.length == 0;
  EXPECT_EQ(emptyArrays, 4);  // Int32, Boolean, Leaf (moreLeaves) and Double
  Sample t;
  // The optional was unset in the first record and so added no array there. Now there are five
  // empty lists but still four element types, so the count must not change.
  t.leaves = List<Leaf>();  // a second empty Leaf list reuses moreLeaves' array
  Result<Graph> h = ReadGraph(Encode(t));
  ASSERT_TRUE(h.Ok());
  int again = 0;
  for (const Object& o : h->objects) again += o.kind == ObjectKind::Array && o.length == 0;
  EXPECT_EQ(again, 4);
}

// ---- binding errors --------------------------------------------------------------------------

struct Holder {
  List<std::int32_t> ints;
  List<Leaf> leaves;
};
// The name "changed" has no C++ field behind it. The rows further down show that a stream without
// this member fails as MissingMember, and one that stores an object in it fails as
// WrongMemberType.
struct Event {
  std::string key;
};
constexpr auto DescribeRecord(Tag<Holder>) {
  return Record<Holder>("Test.Holder", testing::kTestLibrary, Field("ints", &Holder::ints),
                        Field("leaves", &Holder::leaves));
}
constexpr auto DescribeRecord(Tag<Event>) {
  return Record<Event>("Test.Event", testing::kTestLibrary, EmptyDelegate("changed"), Field("key", &Event::key));
}

const std::string kIntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
// AnyLibrary is not the library Leaf is described with, so streams that use this name also show
// that the library part of an element type is not compared.
const std::string kLeafList = "System.Collections.Generic.List`1[[Test.Leaf, AnyLibrary]]";

// Binary type 3 is a system class: Bytes::Class writes the class name after it but no library id.
M Sys(std::string name, std::string cls) { return M{std::move(name), 3, 0, std::move(cls)}; }

// Test.Holder #1: ints #3 over Int32 array #5 {10, 20}, leaves #4 over Leaf array #6 holding the
// given element bytes; library names other than the one described are accepted.
Bytes LeafListHolder(const Bytes& leafArrayElements, std::int32_t slots, std::int32_t size, std::int32_t intsSize = 2) {
  // Both lists are references to objects that come later, so every reference here points forward
  // in the stream. The caller adds the end record.
  Bytes b = Bytes()
                .Header()
                .Library(2, "Other, Version=9.9.9.9")
                .Class(1, "Test.Holder", {Sys("ints", kIntList), Sys("leaves", kLeafList)})
                .Ref(3)
                .Ref(4);
  // Library 0 makes this a system class record. Its values follow in member order: a reference to
  // the array, then _size from intsSize, then 2 as _version. An intsSize of 3 claims more elements
  // than the two in array #5.
  b.Class(3, kIntList, {M{"_items", 7, 8}, Prim("_size", 8), Prim("_version", 8)}, 0).Ref(5).I32(intsSize).I32(2);
  // size goes out twice, once as _size and once as _version. It may differ from slots, which is
  // how a test makes spare capacity (2 slots, size 1) or a list longer than its array (2 slots,
  // size 3).
  b.Class(4, kLeafList, {Cls("_items", "Test.Leaf[]", 2), Prim("_size", 8), Prim("_version", 8)}, 0)
      .Ref(6)
      .I32(size)
      .I32(size);
  // A primitive array: id 5, length 2, element type 8 (Int32), then the two bare values with no
  // record around either.
  b.U8(15).I32(5).I32(2).U8(8).I32(10).I32(20);
  // A general array record: id 6, single-dimensional, rank 1, then its length, and its elements
  // declared as class Test.Leaf from library 2. The element bytes appended next must fill exactly
  // this many slots, or the following record would be taken for an element.
  b.U8(7).I32(6).U8(0).I32(1).I32(slots).U8(4).Text("Test.Leaf").I32(2);
  b.b.insert(b.b.end(), leafArrayElements.b.begin(), leafArrayElements.b.end());
  return b;
}

// Like LeafListHolder, but leaves' _items is the ints' Int32 array #5.
Bytes RecordListOverInts() {
  Bytes b = Bytes()
                .Header()
                .Library(2, "L")
                .Class(1, "Test.Holder", {Sys("ints", kIntList), Sys("leaves", kLeafList)})
                .Ref(3)
                .Ref(4);
  b.Class(3, kIntList, {M{"_items", 7, 8}, Prim("_size", 8), Prim("_version", 8)}, 0).Ref(5).I32(2).I32(2);
  // The declared type of _items is a class, and such a slot accepts any class object or array. The
  // reader therefore lets the Int32 array through, and the mismatch is found only when the list is
  // bound to Leaf.
  b.Class(4, kLeafList, {Cls("_items", "Test.Leaf[]", 2), Prim("_size", 8), Prim("_version", 8)}, 0)
      .Ref(5)
      .I32(2)
      .I32(2);
  // The array holds two values and both lists claim two, so the size is not what makes this stream
  // fail.
  return b.U8(15).I32(5).I32(2).U8(8).I32(10).I32(20);
}

// Writes a complete class record each time, so the id must be new to the stream. LeafListHolder
// already uses 1, 3, 4, 5 and 6 for objects, which is why callers start at 7.
Bytes LeafRecord(std::int32_t id, std::int32_t n) {
  return Bytes().Class(id, "Test.Leaf", {Prim("n", 8), Str("name")}).I32(n).Null();
}

TEST(RecordCodecTest, ReadsAHandMadeGraphWithAnyLibraryName) {
  Bytes elements = LeafRecord(7, 5);
  // The list has two slots but size 1, so this null lies past the end and counts as spare
  // capacity. The same null in the first slot is an error, as a row of the refusal table shows.
  elements.Null();
  Bytes b = LeafListHolder(elements, 2, 1).End();
  // No flag is passed, because this test does not depend on the quick path answering. If it does
  // answer, it must agree with the general path.
  EXPECT_TRUE(testing::PathsAgree<Holder>(b.b));
  Result<Holder> h = Decode<Holder>(b.b);
  ASSERT_TRUE(h.Ok()) << h.GetError().Text();
  EXPECT_EQ(h->ints.Items(), (std::vector<std::int32_t>{10, 20}));
  ASSERT_EQ(h->leaves.size(), 1u);
  EXPECT_EQ(h->leaves[0].n, 5);
  EXPECT_EQ(h->leaves[0].name, "");  // a null string reads as empty
  EXPECT_EQ(h->leaves.Capacity(), 2);
}

TEST(RecordCodecTest, TheQuickPathKnowsEveryLibraryOfAFile) {
  // The quick path keeps a few library ids inline and the rest aside: a class may name either.
  for (std::int32_t lib : {2, 5, 7}) {
    Bytes b = Bytes().Header();
    for (std::int32_t id = 2; id <= 7; ++id) b.Library(id, "L" + std::to_string(id));
    b.Class(1, "Test.Leaf", {Prim("n", 8), Str("name")}, lib).I32(5).Null().End();
    bool quick = false;
    EXPECT_TRUE(testing::PathsAgree<testing::Leaf>(b.b, &quick)) << lib;
    EXPECT_TRUE(quick) << lib;
  }
  // A library id not given in the file is still refused.
  Bytes b = Bytes().Header();
  for (std::int32_t id = 2; id <= 7; ++id) b.Library(id, "L" + std::to_string(id));
  // Only ids 2 to 7 are declared, so 8 is the first unknown one. Apart from that the stream has
  // the same shape as the accepted ones above.
  b.Class(1, "Test.Leaf", {Prim("n", 8), Str("name")}, 8).I32(5).Null().End();
  EXPECT_FALSE(detail::FastDecode<testing::Leaf>(b.b, {}).has_value());
  EXPECT_FALSE(Decode<testing::Leaf>(b.b).Ok());
}

// Every row is a stream that ReadGraph accepts, so the expected code comes from binding the graph
// to a record and not from reading it. A new row must keep to that, or the ASSERT on ReadGraph
// ends the test.
TEST(RecordCodecTest, RefusesGraphsThatAreNotTheExpectedRecord) {
  struct Row {
    const char* name;
    Bytes bytes;
    ErrorCode code;
  };
  // Two full leaf records with ids 7 and 8 fill both slots of the array, so in the rows that use
  // them only the claimed list size is wrong.
  Bytes twoLeaves = LeafRecord(7, 1);
  Bytes second = LeafRecord(8, 2);
  twoLeaves.b.insert(twoLeaves.b.end(), second.b.begin(), second.b.end());
  // The class record is well formed but has another name. The row adds a null after it to fill the
  // second slot.
  Bytes otherClass = Bytes().Class(7, "Test.Other", {Prim("n", 8)}).I32(1);
  std::vector<Row> rows = {
      {"another root class",
       Bytes().Header().Library().Class(1, "Test.Leaf", {Prim("n", 8), Str("name")}).I32(1).Null().End(),
       ErrorCode::UnexpectedClass},
      {"root is a string", Bytes().Header().String(1, "Test.Holder").End(), ErrorCode::UnexpectedClass},
      {"missing member", Bytes().Header().Library().Class(1, "Test.Event", {Str("key")}).Null().End(),
       ErrorCode::MissingMember},
      {"member of another primitive type",
       Bytes().Header().Library().Class(1, "Test.Event", {Obj("changed"), Prim("key", 8)}).Null().I32(3).End(),
       ErrorCode::WrongMemberType},
      {"saved delegate",
       Bytes()
           .Header()
           .Library()
           .Class(1, "Test.Event", {Obj("changed"), Str("key")})
           .Class(3, "System.DelegateSerializationHolder", {}, 0)
           .Null()
           .End(),
       ErrorCode::WrongMemberType},
      {"list size past its array", LeafListHolder(twoLeaves, 2, 3).End(), ErrorCode::BadList},
      {"int list size past its array", LeafListHolder(twoLeaves, 2, 2, 3).End(), ErrorCode::BadList},
      {"null list element", LeafListHolder(Bytes().Null().Null(), 2, 1).End(), ErrorCode::UnexpectedNull},
      {"list element of another class", LeafListHolder(otherClass.Null(), 2, 1).End(), ErrorCode::UnexpectedClass},
      {"list member that is null",
       Bytes()
           .Header()
           .Library()
           .Class(1, "Test.Holder", {Sys("ints", kIntList), Sys("leaves", kLeafList)})
           .Null()
           .Null()
           .End(),
       ErrorCode::UnexpectedNull},
      // Found by the fuzzer: a record list whose _items is an array of primitives.
      {"record list over a primitive array", RecordListOverInts().End(), ErrorCode::BadList},
      {"list member of another element type",
       Bytes()
           .Header()
           .Library()
           .Class(1, "Test.Holder", {Sys("ints", kLeafList), Sys("leaves", kLeafList)})
           .Null()
           .Null()
           .End(),
       ErrorCode::WrongMemberType},
  };
  for (const Row& r : rows) {
    // Both record types are tried on each row, since none of these streams is a valid Holder or a
    // valid Event.
    EXPECT_FALSE(detail::FastDecode<Holder>(r.bytes.b, {}).has_value()) << r.name;
    EXPECT_FALSE(detail::FastDecode<Event>(r.bytes.b, {}).has_value()) << r.name;
    Result<Graph> g = ReadGraph(r.bytes.b);
    ASSERT_TRUE(g.Ok()) << r.name << ": " << g.GetError().Text();
    // No row expects this starting value, so it could not pass for a real result.
    ErrorCode got = ErrorCode::Truncated;
    // The row's name decides which record it is bound to: "delegate", "primitive type" or exactly
    // "missing member" means Event, and anything else means Holder. "record list over a primitive
    // array" does not contain "primitive type" and so is bound to Holder. Renaming a row can
    // therefore change what it tests.
    if (std::string_view(r.name).find("delegate") != std::string_view::npos ||
        std::string_view(r.name).find("primitive type") != std::string_view::npos ||
        std::string_view(r.name) == "missing member") {
      Result<Event> e = DecodeGraph<Event>(g.Value());
      ASSERT_FALSE(e.Ok()) << r.name;
      got = e.GetError().code;
    } else {
      Result<Holder> h = DecodeGraph<Holder>(g.Value());
      ASSERT_FALSE(h.Ok()) << r.name;
      got = h.GetError().code;
      EXPECT_NE(h.GetError().Text().find("offset"), std::string::npos);
    }
    // Comparing names instead of enum values makes a failure print readable codes.
    EXPECT_EQ(ErrorCodeName(got), ErrorCodeName(r.code)) << r.name;
  }
}

TEST(RecordCodecTest, SharedObjectsCannotMultiplyASmallFile) {
  // 1,000 slots all referring to one leaf: fine, but not past the value cap.
  Bytes elements = LeafRecord(7, 1);
  // The first slot holds the leaf itself and the other 999 refer to it at five bytes each, so the
  // file stays small while the decoded list has 1,000 separate leaves.
  for (int i = 1; i < 1000; ++i) elements.Ref(7);
  Bytes b = LeafListHolder(elements, 1000, 1000).End();
  EXPECT_FALSE(detail::FastDecode<Holder>(b.b, {}).has_value());  // shared objects need the general path
  // The default limits allow this, which shows that sharing as such is not an error.
  ASSERT_TRUE(Decode<Holder>(b.b).Ok());
  Limits tight;
  // Only one leaf is stored, but 1,000 decoded copies with two members each already make 2,000
  // values before the holder's own are counted. The cap must therefore apply to what is decoded,
  // not to what is stored.
  tight.maxValues = 2000;
  Result<Holder> h = Decode<Holder>(b.b, tight);
  ASSERT_FALSE(h.Ok());
  EXPECT_EQ(h.GetError().code, ErrorCode::TooManyValues);
}

}  // namespace
}  // namespace nrbf
