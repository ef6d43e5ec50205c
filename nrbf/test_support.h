/*
 * Gives the tests two kinds of input: raw streams, built record by record with Bytes, and the
 * Sample and Leaf records with their descriptions. Bytes appends what it is told without checking
 * it, so a test can build broken streams as easily as good ones. PathsAgree connects the two by
 * decoding a stream on both paths and comparing the records.
 */
#pragma once
// Helpers shared by the codec's tests: a byte builder for hand-made streams and sample records.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/list.h"
#include "nrbf/record.h"
#include "nrbf/record_codec.h"

namespace nrbf::testing {

inline constexpr std::string_view kTestLibrary = "TestLib, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// A member of a hand-made class record: binary type, then its additional info.
struct M {
  // Which arguments matter depends on bt: types 0 and 7 use prim, 3 uses cls, 4 uses cls and lib,
  // and the rest use none.
  M(std::string n, std::uint8_t bt, std::uint8_t prim = 0, std::string cls = {}, std::int32_t lib = 0)
      : name(std::move(n)), binaryType(bt), primitive(prim), className(std::move(cls)), library(lib) {}
  std::string name;
  std::uint8_t binaryType;
  std::uint8_t primitive;
  std::string className;
  std::int32_t library;
};

inline M Prim(std::string name, std::uint8_t primitive) { return {std::move(name), 0, primitive}; }
inline M Str(std::string name) { return {std::move(name), 1}; }
inline M Obj(std::string name) { return {std::move(name), 2}; }
inline M Cls(std::string name, std::string cls, std::int32_t lib) {
  return {std::move(name), 4, 0, std::move(cls), lib};
}

struct Bytes {
  std::vector<std::uint8_t> b;

  Bytes& U8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Bytes& I32(std::int32_t v) {
    // Lowest byte first. The cast to unsigned keeps the shifts free of sign extension, so -5
    // becomes FB FF FF FF.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& Raw(std::initializer_list<std::uint8_t> bytes) {
    b.insert(b.end(), bytes);
    return *this;
  }
  // The length goes first, seven bits to a byte with the lowest bits in front; the high bit says
  // that another byte follows. A length of 200 becomes C8 01. It counts bytes, not characters.
  Bytes& Text(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<std::uint8_t>(n));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // A type byte and four integers make 17 bytes, with the root id at offset 1. The default root
  // matches the id 1 that the tests give their outermost object.
  Bytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  Bytes& Library(std::int32_t id = 2, std::string_view name = "L") { return U8(12).I32(id).Text(name); }
  /// A class with members and types (5), or a system class (4) when lib is 0.
  Bytes& Class(std::int32_t id, std::string_view name, const std::vector<M>& members, std::int32_t lib = 2) {
    // Writes only the description of the class; the caller appends the member values next, in the
    // same order.
    U8(lib ? 5 : 4).I32(id).Text(name).I32(static_cast<std::int32_t>(members.size()));
    for (const M& m : members) Text(m.name);
    // All names come first, then all binary types, then the additional info, so each needs its own
    // pass over the members.
    for (const M& m : members) U8(m.binaryType);
    for (const M& m : members) {
      if (m.binaryType == 0 || m.binaryType == 7) U8(m.primitive);
      if (m.binaryType == 3) Text(m.className);
      if (m.binaryType == 4) Text(m.className).I32(m.library);
    }
    if (lib) I32(lib);
    return *this;
  }
  // Carries no names or types of its own: metadataId refers to an earlier object whose class
  // record supplies them.
  Bytes& ClassWithId(std::int32_t id, std::int32_t metadataId) { return U8(1).I32(id).I32(metadataId); }
  Bytes& String(std::int32_t id, std::string_view s) { return U8(6).I32(id).Text(s); }
  Bytes& Ref(std::int32_t id) { return U8(9).I32(id); }
  Bytes& Null() { return U8(10); }
  Bytes& End() { return U8(11); }
};

struct Leaf {
  std::int32_t n = 0;
  std::string name;
  friend bool operator==(const Leaf&, const Leaf&) = default;
};

struct Sample {
  bool b = false;
  std::uint8_t u8 = 0;
  std::int8_t i8 = 0;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  std::string s, t;
  List<std::int32_t> ints;
  List<bool> flags;
  // Unset and empty are different states: unset is written as a null member, empty as a list with
  // no elements.
  std::optional<List<Leaf>> leaves;
  List<Leaf> moreLeaves;
  Leaf leaf;
  List<double> doubles;
};

// Declared in Leaf's own namespace, so argument-dependent lookup through Tag<Leaf> can find it.
constexpr auto DescribeRecord(Tag<Leaf>) {
  return Record<Leaf>("Test.Leaf", kTestLibrary, Field("n", &Leaf::n), Field("name", &Leaf::name));
}

// The golden bytes list the members in this order, so moving a field here breaks the comparison
// with them.
constexpr auto DescribeRecord(Tag<Sample>) {
  return Record<Sample>(
      "Test.Sample", kTestLibrary, Field("b", &Sample::b), Field("u8", &Sample::u8), Field("i8", &Sample::i8),
      Field("i16", &Sample::i16), Field("u16", &Sample::u16), Field("i32", &Sample::i32), Field("u32", &Sample::u32),
      Field("i64", &Sample::i64), Field("u64", &Sample::u64), Field("f", &Sample::f), Field("d", &Sample::d),
      Field("s", &Sample::s), Field("t", &Sample::t), Field("ints", &Sample::ints), Field("flags", &Sample::flags),
      Field("leaves", &Sample::leaves), Field("moreLeaves", &Sample::moreLeaves), Field("leaf", &Sample::leaf),
      Field("doubles", &Sample::doubles));
}

/// The sample the golden bytes were written from by the platform's formatter.
inline Sample GoldenSample() {
  Sample x;
  x.b = true;
  x.u8 = 200;
  x.i8 = -5;
  x.i16 = -300;
  x.u16 = 60000;
  x.i32 = -123456;
  x.u32 = 4000000000u;
  x.i64 = -1234567890123;
  x.u64 = 18000000000000000000ull;
  x.f = 1.5f;
  x.d = -0.25;
  x.s = "h\xC3\xA9llo";
  // The same text as s, and used again in a leaf below: the golden bytes hold it once and refer
  // back to it, which puts string sharing under test.
  x.t = "h\xC3\xA9llo";
  x.ints = {1, 2, 3};
  x.moreLeaves = {Leaf{1, "a"}, Leaf{2, "h\xC3\xA9llo"}};
  x.leaf = Leaf{3, "a"};
  return x;
}

/// Decodes on the quick path and on the general one: when the quick path answers, the general
/// path must accept the bytes too and give the same record. *quick tells whether it answered.
template <DescribedRecord R>
::testing::AssertionResult PathsAgree(std::span<const std::uint8_t> bytes, bool* quick = nullptr,
                                      const Limits& limits = {}) {
  std::optional<R> fast = detail::FastDecode<R>(bytes, limits);
  if (quick) *quick = fast.has_value();
  // Declining is allowed and counts as agreement, so a caller that needs the quick path must check
  // *quick.
  if (!fast) return ::testing::AssertionSuccess();
  Result<Graph> g = ReadGraph(bytes, limits);
  if (!g)
    return ::testing::AssertionFailure() << "the quick path accepted what the reader refuses: " << g.GetError().Text();
  Result<R> slow = DecodeGraph<R>(g.Value(), limits);
  if (!slow)
    return ::testing::AssertionFailure() << "the quick path accepted what the binder refuses: "
                                         << slow.GetError().Text();
  // Encoded bytes are compared because Sample has no equality operator and because a NaN would
  // never equal itself.
  if (Encode(*fast) != Encode(slow.Value()))
    return ::testing::AssertionFailure() << "the two paths read different records";
  return ::testing::AssertionSuccess();
}

}  // namespace nrbf::testing
