/*
 * Feeds hand-built and corrupted byte streams to ReadGraph and checks the graph or the error that
 * comes back. Bytes calls append records in stream order, and helpers such as Valid and
 * OneObjectMember supply beginnings or whole inputs that several tests share. Refusals are driven
 * by one table that pairs input with error code. Accepted graphs are walked from Root through
 * Members or Element to Target and Text. The truncation and bit-flip tests start from encoded
 * bytes instead, and run the typed decoders on the same input.
 */
#include "nrbf/reader.h"

#include <gtest/gtest.h>

#include <random>

#include "nrbf/graph_text.h"
#include "nrbf/record_codec.h"
#include "nrbf/test_support.h"

namespace nrbf {
namespace {
using testing::Bytes;
using testing::Cls;
using testing::M;
using testing::Obj;
using testing::Prim;
using testing::Str;

// The primitive type code, given after a member's or array's type. It shares its value with the
// record type byte of a typed primitive, so U8(8).U8(kInt32) writes two different things.
constexpr std::uint8_t kInt32 = 8;

// A small valid graph: class C #1 { a: Int32 = 7, s: String = "x" #3 }.
Bytes Valid() {
  // Member values follow the class record in declared order: four raw bytes for a, then a whole
  // string record with its own id for s.
  return Bytes().Header().Library().Class(1, "C", {Prim("a", kInt32), Str("s")}).I32(7).String(3, "x").End();
}

// Root #1 of class P with one Object member "o" holding the given value bytes.
Bytes OneObjectMember() { return Bytes().Header().Library().Class(1, "P", {Obj("o")}); }

// One refused input. The name labels failure messages, since all rows run inside a single test.
struct BadCase {
  const char* name;
  Bytes bytes;
  ErrorCode code;
  // Rows that leave this out run under the default limits; the others lower one cap so that a tiny
  // input can exceed it.
  Limits limits = {};
};

// Lowers a single cap and leaves the rest at their defaults, so a row cannot trip over another
// limit by accident. The member pointer accepts std::uint32_t fields only.
Limits With(std::uint32_t Limits::*field, std::uint32_t v) {
  Limits l;
  l.*field = v;
  return l;
}

// Each row should break one rule only, because the test compares the exact code and an earlier
// fault would hide the intended one. Some rows stop right at the bad field with no end record, so
// the reader has to refuse the field itself before it notices that the data has run out.
std::vector<BadCase> BadCases() {
  // Some rows sit just past a boundary. F4 90 80 80 would be U+110000, and the prefix FF FF FF FF
  // 0F encodes 2^32-1, which needs 32 bits. One null plus a run of two asks for three slots in an
  // array of two. The nesting row puts #4 inside #3 inside #1, three levels against a cap of two.
  // The long cycle goes from #1 to #3 to #4 and back to #1.
  std::vector<BadCase> rows = {
      {"empty file", Bytes(), ErrorCode::MissingHeader},
      {"no header first", Bytes().Library().End(), ErrorCode::MissingHeader},
      {"root id 0", Bytes().Header(0).End(), ErrorCode::BadHeader},
      {"version 2.0", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), ErrorCode::BadHeader},
      {"header twice", Bytes().Header().Header().End(), ErrorCode::UnexpectedRecord},
      {"record type 19", Bytes().Header().U8(19).End(), ErrorCode::InvalidRecordType},
      {"record type 200", Bytes().Header().U8(200), ErrorCode::InvalidRecordType},
      {"method call", Bytes().Header().U8(21).I32(0), ErrorCode::MethodCallRefused},
      {"method return", Bytes().Header().U8(22).I32(0), ErrorCode::MethodCallRefused},
      {"class without member types", Bytes().Header().U8(3).I32(1).Text("C").I32(0).I32(2),
       ErrorCode::UnsupportedRecord},
      {"system class without member types", Bytes().Header().U8(2).I32(1).Text("C").I32(0),
       ErrorCode::UnsupportedRecord},
      {"member reference outside an object", Bytes().Header().Ref(1).End(), ErrorCode::UnexpectedRecord},
      {"null outside an object", Bytes().Header().Null().End(), ErrorCode::UnexpectedRecord},
      {"string prefix of six bytes", Bytes().Header().U8(6).I32(1).Raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
       ErrorCode::BadStringLength},
      {"string prefix past 31 bits", Bytes().Header().U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
       ErrorCode::BadStringLength},
      {"overlong UTF-8", Bytes().Header().U8(6).I32(1).Raw({2, 0xC0, 0x80}).End(), ErrorCode::InvalidUtf8},
      {"UTF-8 surrogate", Bytes().Header().U8(6).I32(1).Raw({3, 0xED, 0xA0, 0x80}).End(), ErrorCode::InvalidUtf8},
      {"UTF-8 past U+10FFFF", Bytes().Header().U8(6).I32(1).Raw({4, 0xF4, 0x90, 0x80, 0x80}).End(),
       ErrorCode::InvalidUtf8},
      {"cut UTF-8 sequence", Bytes().Header().U8(6).I32(1).Raw({1, 0xE2}).End(), ErrorCode::InvalidUtf8},
      {"string over the cap", Bytes().Header().String(1, "abcdefghi").End(), ErrorCode::StringTooLong,
       With(&Limits::maxStringBytes, 8)},
      {"binary type 8", Bytes().Header().Library().Class(1, "C", {M{"a", 8}}), ErrorCode::BadBinaryType},
      {"primitive type 4", Bytes().Header().Library().Class(1, "C", {Prim("a", 4)}), ErrorCode::BadPrimitiveType},
      {"primitive type 17 (null)", Bytes().Header().Library().Class(1, "C", {Prim("a", 17)}),
       ErrorCode::BadPrimitiveType},
      {"primitive type 18 (string)", Bytes().Header().Library().Class(1, "C", {Prim("a", 18)}),
       ErrorCode::BadPrimitiveType},
      {"primitive array type 0", Bytes().Header().U8(15).I32(1).I32(1).U8(0).U8(0).End(), ErrorCode::BadPrimitiveType},
      {"member count -1", Bytes().Header().Library().U8(5).I32(1).Text("C").I32(-1), ErrorCode::TooManyMembers},
      {"member count over the cap", Bytes().Header().Library().U8(5).I32(1).Text("C").I32(4097),
       ErrorCode::TooManyMembers},
      {"member count past the data", Bytes().Header().Library().U8(5).I32(1).Text("C").I32(1000).End(),
       ErrorCode::Truncated},
      {"duplicate member names",
       Bytes().Header().Library().Class(1, "C", {Prim("a", kInt32), Prim("a", kInt32)}).I32(1).I32(2).End(),
       ErrorCode::DuplicateMemberName},
      {"object id 0", Bytes().Header().String(0, "x").End(), ErrorCode::BadId},
      {"duplicate object ids", Bytes().Header().String(1, "x").String(1, "y").End(), ErrorCode::DuplicateId},
      {"duplicate library ids", Bytes().Header().Library(2, "A").Library(2, "B").End(), ErrorCode::DuplicateId},
      {"library id 0", Bytes().Header().Library(0, "A").End(), ErrorCode::BadId},
      {"class id to no class", Bytes().Header().ClassWithId(1, 7).End(), ErrorCode::UnknownClass},
      {"class id to a string", Bytes().Header().String(5, "s").ClassWithId(1, 5).End(), ErrorCode::UnknownClass},
      {"unknown library", Bytes().Header().Class(1, "C", {}, 9).End(), ErrorCode::UnknownLibrary},
      {"unknown member library", Bytes().Header().Library().Class(1, "C", {Cls("c", "D", 9)}).Null().End(),
       ErrorCode::UnknownLibrary},
      {"reference to nothing", OneObjectMember().Ref(5).End(), ErrorCode::MissingObject},
      {"string slot refers to a class",
       Bytes().Header().Library().Class(1, "C", {Str("s")}).Ref(3).Class(3, "D", {}).End(),
       ErrorCode::WrongReferenceKind},
      {"class slot refers to a string",
       Bytes().Header().Library().Class(1, "C", {Cls("c", "D", 2)}).Ref(3).String(3, "x").End(),
       ErrorCode::WrongReferenceKind},
      {"string slot holds an inline class",
       Bytes().Header().Library().Class(1, "C", {Str("s")}).Class(3, "D", {}).End(), ErrorCode::WrongReferenceKind},
      {"class slot holds an inline string",
       Bytes().Header().Library().Class(1, "C", {Cls("c", "D", 2)}).String(3, "x").End(),
       ErrorCode::WrongReferenceKind},
      {"typed primitive in a string slot",
       Bytes().Header().Library().Class(1, "C", {Str("s")}).U8(8).U8(kInt32).I32(1).End(),
       ErrorCode::WrongReferenceKind},
      {"primitive array of the wrong type",
       Bytes().Header().Library().Class(1, "C", {M{"a", 7, kInt32}}).Ref(3).U8(15).I32(3).I32(0).U8(1).End(),
       ErrorCode::WrongReferenceKind},
      {"self reference", OneObjectMember().Ref(1).End(), ErrorCode::ReferenceCycle},
      {"reference cycle", OneObjectMember().Ref(3).ClassWithId(3, 1).Ref(4).ClassWithId(4, 1).Ref(1).End(),
       ErrorCode::ReferenceCycle},
      {"array length -1", Bytes().Header().U8(16).I32(1).I32(-1).End(), ErrorCode::BadArrayLength},
      {"array length 2^31-1", Bytes().Header().U8(16).I32(1).I32(0x7FFFFFFF).End(), ErrorCode::BadArrayLength},
      {"Int32 array past the data", Bytes().Header().U8(15).I32(1).I32(kMaxArrayLength).U8(kInt32).End(),
       ErrorCode::BadArrayLength},
      {"Char array past the data", Bytes().Header().U8(15).I32(1).I32(100).U8(3).Raw({'a'}).End(),
       ErrorCode::BadArrayLength},
      {"object array over the value cap", Bytes().Header().U8(16).I32(1).I32(kMaxArrayLength).End(),
       ErrorCode::TooManyValues},
      {"rank 2 array", Bytes().Header().U8(7).I32(1).U8(0).I32(2).I32(1).I32(1).U8(2).End(),
       ErrorCode::UnsupportedRecord},
      {"jagged array", Bytes().Header().U8(7).I32(1).U8(1).I32(1).I32(1).U8(2).End(), ErrorCode::UnsupportedRecord},
      {"array with lower bound", Bytes().Header().U8(7).I32(1).U8(3).I32(1).I32(1).I32(5).U8(2).End(),
       ErrorCode::UnsupportedRecord},
      {"run of 0 nulls", Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(0).End(), ErrorCode::BadNullRun},
      {"negative null run", Bytes().Header().U8(16).I32(1).I32(2).U8(14).I32(-3).End(), ErrorCode::BadNullRun},
      {"null run past the array", Bytes().Header().U8(16).I32(1).I32(2).Null().U8(13).U8(2).End(),
       ErrorCode::BadNullRun},
      {"null run among members", OneObjectMember().U8(13).U8(1).End(), ErrorCode::UnexpectedRecord},
      {"root never appears", Bytes().Header(4).String(1, "x").End(), ErrorCode::MissingRoot},
      {"no end record", Bytes().Header().String(1, "x"), ErrorCode::MissingEnd},
      {"end record inside an object", OneObjectMember().End(), ErrorCode::UnexpectedRecord},
      {"header inside an object", OneObjectMember().Header(), ErrorCode::UnexpectedRecord},
      {"bad Char", Bytes().Header().Library().Class(1, "C", {Prim("c", 3)}).U8(0xFF).End(), ErrorCode::InvalidUtf8},
      {"too many records", Bytes().Header().String(1, "a").String(2, "b").String(3, "c").End(),
       ErrorCode::TooManyRecords, With(&Limits::maxRecords, 3)},
      {"nesting over the cap", OneObjectMember().ClassWithId(3, 1).ClassWithId(4, 1).Null().End(),
       ErrorCode::NestingTooDeep, With(&Limits::maxNesting, 2)},
      {"too many values",
       Bytes().Header().Library().Class(1, "C", {Prim("a", kInt32), Prim("b", kInt32)}).I32(1).I32(2).End(),
       ErrorCode::TooManyValues, With(&Limits::maxValues, 1)},
  };
  // Valid() reads under the default limits, so the size cap alone causes this refusal. Eight bytes
  // do not even cover the header record, which takes 17: a type byte and four Int32 values.
  Limits small;
  small.maxFileBytes = 8;
  rows.push_back({"file over the size cap", Valid(), ErrorCode::FileTooLarge, small});
  return rows;
}

TEST(ReaderTest, RefusesEachBadFieldWithItsCode) {
  for (const BadCase& row : BadCases()) {
    EXPECT_TRUE(testing::PathsAgree<testing::Sample>(row.bytes.b, nullptr, row.limits)) << row.name;
    Result<Graph> g = ReadGraph(row.bytes.b, row.limits);
    // A fatal check, so the lines below read GetError only from a failed result. The first
    // accepted row therefore ends the test, and later rows are not tried.
    ASSERT_FALSE(g.Ok()) << row.name;
    // Comparing names instead of enum values makes a mismatch readable in the test output.
    EXPECT_EQ(ErrorCodeName(g.GetError().code), ErrorCodeName(row.code)) << row.name << ": " << g.GetError().Text();
    // The offset may equal the size, because an error found at the end of the data lies one past
    // the last byte. For the empty file, only 0 passes.
    EXPECT_LE(g.GetError().offset, row.bytes.b.size()) << row.name;
    EXPECT_NE(g.GetError().Text().find("offset "), std::string::npos) << row.name;
  }
}

TEST(ReaderTest, ReadsAValidGraphAndNamesItsParts) {
  Result<Graph> g = ReadGraph(Valid().b);
  ASSERT_TRUE(g.Ok()) << g.GetError().Text();
  const Object* root = g->Root();
  ASSERT_NE(root, nullptr);
  // An object does not carry its class name; the graph maps it to a ClassInfo, whose libraryId in
  // turn leads to the library.
  const ClassInfo& c = g->ClassOf(*root);
  EXPECT_EQ(c.name, "C");
  ASSERT_EQ(g->FindLibrary(c.libraryId)->name, "L");
  auto members = g->Members(*root);
  // Members come back in declared order. A primitive is held in the value itself, while a string
  // member is a reference that needs Target and then Text.
  EXPECT_EQ(members[0].AsInt(), 7);
  EXPECT_EQ(g->Text(*g->Target(members[1])), "x");
}

TEST(ReaderTest, ResolvesForwardReferencesAndSharedObjects) {
  // Both members refer to string #5, which appears only after the root.
  Bytes b = Bytes().Header().Library().Class(1, "C", {Str("a"), Str("b")}).Ref(5).Ref(5).String(5, "later").End();
  Result<Graph> g = ReadGraph(b.b);
  ASSERT_TRUE(g.Ok()) << g.GetError().Text();
  auto m = g->Members(*g->Root());
  // Compares addresses, not text: one shared string must stay one object, and two equal copies
  // would fail here.
  EXPECT_EQ(g->Target(m[0]), g->Target(m[1]));
  EXPECT_EQ(g->Text(*g->Target(m[0])), "later");
}

TEST(ReaderTest, IgnoresBytesAfterTheEndRecord) {
  Bytes b = Valid();
  // Taken before the tail is appended, so it is the offset just past the end record.
  std::size_t end = b.b.size();
  // The products wrap at 256 and give varied bytes. The first is 0, the type byte of a header
  // record, which would be an error if the reader went on.
  for (int i = 0; i < 50; ++i) b.U8(static_cast<std::uint8_t>(i * 37));
  Result<Graph> g = ReadGraph(b.b);
  ASSERT_TRUE(g.Ok()) << g.GetError().Text();
  EXPECT_EQ(g->endOffset, end);
}

TEST(ReaderTest, ReadsEveryPrimitiveKind) {
  // The root's only member holds an inline object array: record type 16, id 3, ten slots. Each
  // element is then a typed primitive record, made of byte 8, the primitive type code and the
  // value.
  Bytes b = Bytes().Header().Library().Class(1, "C", {Obj("o")}).U8(16).I32(3).I32(10);
  b.U8(8).U8(1).U8(2);                                // Boolean: any non-zero byte is true
  b.U8(8).U8(3).Raw({0xE2, 0x82, 0xAC});              // Char U+20AC
  b.U8(8).U8(5).Text("-1.25");                        // Decimal as text
  b.U8(8).U8(6).Raw({0, 0, 0, 0, 0, 0, 0xF0, 0x7F});  // Double +inf
  b.U8(8).U8(7).Raw({0x00, 0x80});                    // Int16 min
  b.U8(8).U8(10).U8(0xFF);                            // SByte -1
  b.U8(8).U8(13).Raw({1, 0, 0, 0, 0, 0, 0, 0x40});    // DateTime, kind 1
  // The same eight bytes as the TimeSpan below, but read as unsigned: element 7 must give 2^64-1
  // where element 9 gives -1.
  b.U8(8).U8(16).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  b.U8(8).U8(11).Raw({0, 0, 0xC0, 0x7F});                                // Single NaN
  b.U8(8).U8(12).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // TimeSpan -1
  b.End();
  Result<Graph> g = ReadGraph(b.b);
  ASSERT_TRUE(g.Ok()) << g.GetError().Text();
  const Object* a = g->Target(g->Members(*g->Root())[0]);
  // Fatal, so that the Element calls below stay within the array.
  ASSERT_EQ(a->length, 10u);
  EXPECT_TRUE(g->Element(*a, 0).AsBool());
  // E2 82 AC carries the bits 0x2, 0x02 and 0x2C, which join to 0x20AC.
  EXPECT_EQ(g->Element(*a, 1).AsChar(), U'\u20AC');
  // For a Decimal the value's bits are an index into the graph's decimals table, where the text is
  // kept as written.
  EXPECT_EQ(g->decimals[g->Element(*a, 2).bits], "-1.25");
  EXPECT_TRUE(std::isinf(g->Element(*a, 3).AsDouble()));
  // The bytes 00 80 are little-endian 0x8000. Narrow signed types must be sign-extended when
  // widened, or this would give 32768 and the SByte below 255.
  EXPECT_EQ(g->Element(*a, 4).AsInt(), -32768);
  EXPECT_EQ(g->Element(*a, 5).AsInt(), -1);
  // The kind sits in the top two bits. The last byte, 0x40, is the most significant one and starts
  // with the bits 01, hence 1.
  EXPECT_EQ(g->Element(*a, 6).bits >> 62, 1u);
  EXPECT_EQ(g->Element(*a, 7).AsUInt(), ~0ull);
  // NaN compares unequal even to itself, so an equality check could not pass.
  EXPECT_TRUE(std::isnan(g->Element(*a, 8).AsFloat()));
  EXPECT_EQ(g->Element(*a, 9).AsInt(), -1);
}

TEST(ReaderTest, NullRunsFillArraySlots) {
  // The slots add up exactly: 1 null, a run of 255, a run of 43 and one string make 300. Record 13
  // has a one-byte count, used here at its maximum, and record 14 a four-byte count.
  Bytes b = Bytes().Header().U8(16).I32(1).I32(300).Null().U8(13).U8(255).U8(14).I32(43).String(2, "last").End();
  Result<Graph> g = ReadGraph(b.b);
  ASSERT_TRUE(g.Ok()) << g.GetError().Text();
  const Object* a = g->Root();
  ASSERT_EQ(a->length, 300u);
  // The nulls fill slots 0 to 298, so this is the last slot of the second run, and a run that is
  // off by one shows up here or in the next check.
  EXPECT_TRUE(g->Element(*a, 298).IsNull());
  EXPECT_EQ(g->Text(*g->Target(g->Element(*a, 299))), "last");
}

// A chain of inline objects, each the only member of the one before it.
Bytes Nested(int depth) {
  // Depth 3 gives objects #1, #3 and #4. Id 2 is skipped because the library holds it.
  Bytes b = Bytes().Header().Library().Class(1, "N", {Obj("next")});
  for (int i = 2; i <= depth; ++i) b.ClassWithId(i + 1, 1);
  // Objects have no closing record; each ends when its last member is read, so this one null
  // completes the whole chain.
  return b.Null().End();
}

TEST(ReaderTest, DeepNestingWithinTheCapReadsAndPrintsWithoutRecursion) {
  // Exactly the default nesting cap, which must still be accepted.
  Result<Graph> g = ReadGraph(Nested(10'000).b);
  ASSERT_TRUE(g.Ok()) << g.GetError().Text();
  // One object per level; the closing null does not count as an object.
  EXPECT_EQ(g->objects.size(), 10'000u);
  // Only the innermost object has a null member, so finding this text proves that the printer
  // reached the bottom.
  EXPECT_NE(FormatTree(g.Value()).find("next: null"), std::string::npos);
  EXPECT_NE(FormatJson(g.Value()).find("\"next\": null"), std::string::npos);

  // One level more than the cap, with nothing else changed.
  Result<Graph> over = ReadGraph(Nested(10'001).b);
  ASSERT_FALSE(over.Ok());
  EXPECT_EQ(over.GetError().code, ErrorCode::NestingTooDeep);
}

TEST(ReaderTest, LongReferenceChainsAreWalkedWithoutRecursion) {
  // 10,000 top-level objects, each referring to the next: deep for any recursive walker.
  Bytes b = Bytes().Header().Library().Class(1, "N", {Obj("next")}).Ref(3);
  // Each object is complete after its reference, so the stream never nests and the nesting cap
  // does not apply. Only following the references goes deep: #1, then #3 to #10,001, is 10,000
  // objects.
  for (int i = 3; i < 10'001; ++i) b.ClassWithId(i, 1).Ref(i + 1);
  // The last member is null; a reference here would need another object or close a cycle, and
  // either is refused.
  b.ClassWithId(10'001, 1).Null().End();
  Result<Graph> g = ReadGraph(b.b);
  ASSERT_TRUE(g.Ok()) << g.GetError().Text();
  EXPECT_FALSE(FormatJson(g.Value()).empty());
}

// Bytes of a graph that uses most record kinds, written by our own writer.
std::vector<std::uint8_t> RichSample() {
  testing::Sample s = testing::GoldenSample();
  // Gives the list an element, so that cuts and bit flips also land inside a leaf's own data.
  s.leaves = List<testing::Leaf>{testing::Leaf{4, "z"}};
  s.flags = List<bool>(9);
  s.flags.Add(true);
  return Encode(s);
}

TEST(ReaderTest, EveryTruncationIsAnErrorNeverACrash) {
  std::vector<std::uint8_t> full = RichSample();
  // Shows that the uncut bytes are good, so each failure below comes from the cut alone.
  ASSERT_TRUE(ReadGraph(full).Ok());
  // Stops one short of the full size. The end record comes last, so no shorter prefix can be a
  // complete graph.
  for (std::size_t n = 0; n < full.size(); ++n) {
    std::span<const std::uint8_t> cut(full.data(), n);
    Result<Graph> g = ReadGraph(cut);
    ASSERT_FALSE(g.Ok()) << "prefix of " << n << " bytes was accepted";
    // The code depends on where the cut falls: no bytes at all give MissingHeader, a cut between
    // records MissingEnd, one inside a field Truncated, and an array whose claimed elements no
    // longer fit BadArrayLength.
    EXPECT_TRUE(g.GetError().code == ErrorCode::Truncated || g.GetError().code == ErrorCode::MissingEnd ||
                g.GetError().code == ErrorCode::MissingHeader || g.GetError().code == ErrorCode::BadArrayLength)
        << n << ": " << g.GetError().Text();
    EXPECT_LE(g.GetError().offset, n);
    // The typed decoders must refuse the same prefixes and not hand back a partly filled record.
    EXPECT_FALSE(detail::FastDecode<testing::Sample>(cut, {}).has_value()) << n;
    EXPECT_FALSE(Decode<testing::Sample>(cut).Ok());
  }
}

TEST(ReaderTest, RandomBitFlipsGiveAGraphOrAnErrorNeverACrash) {
  std::vector<std::uint8_t> full = RichSample();
  // A fixed seed repeats the same sequence on each run, so the round number in a failure message
  // is enough to reproduce it.
  std::mt19937 rng(20240611);
  int refused = 0;
  for (int round = 0; round < 4000; ++round) {
    std::vector<std::uint8_t> b = full;
    int flips = 1 + static_cast<int>(rng() % 3);
    // Up to three flips, and two may hit the same bit and cancel out. Others change only a stored
    // value, so an accepted graph is a normal outcome here.
    for (int k = 0; k < flips; ++k) b[rng() % b.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
    ASSERT_TRUE(testing::PathsAgree<testing::Sample>(b)) << "round " << round;
    Result<Graph> g = ReadGraph(b);
    if (!g) {
      ++refused;
      EXPECT_FALSE(g.GetError().Text().empty());
      continue;
    }
    (void)FormatTree(g.Value());
    (void)FormatJson(g.Value());
    // A readable graph need not match Sample any more, so a failure here is allowed. If it does
    // decode, encoding the result must give bytes that decode again.
    Result<testing::Sample> s = DecodeGraph<testing::Sample>(g.Value());
    if (s) {
      EXPECT_TRUE(Decode<testing::Sample>(Encode(s.Value())).Ok());
    }
  }
  // Guards against a loop that damages nothing and so would pass without testing any refusal.
  EXPECT_GT(refused, 0);
}

TEST(ReaderTest, Utf8Validation) {
  auto ok = [](std::initializer_list<std::uint8_t> s) { return IsValidUtf8(std::vector<std::uint8_t>(s)); };
  // One character of each encoded length from one to four bytes: U+0061, U+00E9, U+4E16 and
  // U+1F389.
  EXPECT_TRUE(ok({'a', 0xC3, 0xA9, 0xE4, 0xB8, 0x96, 0xF0, 0x9F, 0x8E, 0x89}));
  // Decodes to U+007F, which fits in one byte.
  EXPECT_FALSE(ok({0xC1, 0xBF}));        // overlong
  // Decodes to U+07FF, the largest value that fits in two bytes.
  EXPECT_FALSE(ok({0xE0, 0x9F, 0xBF}));  // overlong 3-byte
  // Decodes to U+FFFF, which fits in three bytes.
  EXPECT_FALSE(ok({0xF0, 0x8F, 0xBF, 0xBF}));
  // A continuation byte with no lead byte before it.
  EXPECT_FALSE(ok({0x80}));
  // A two-byte lead with nothing after it.
  EXPECT_FALSE(ok({0xC3}));
}

}  // namespace
}  // namespace nrbf
