/*
 * Writes described records as a stream of numbered objects and reads them back, with templates
 * picking the handling of a field from its C++ type. Writing starts at the root record: member
 * values go inline, while nested records and lists become references whose own writers are
 * scheduled on the Encoder. Reading tries a pass that fills the record straight from the bytes and
 * gives up without a reason when something does not fit. The second route walks a finished Graph
 * with a Binder, which carries the value budget, the nesting depth, the error and the member maps.
 * Both read routes and the writer must agree on member order, type names and the way values are
 * counted.
 */
#pragma once
// Encode and decode described records (record.h). Field types and how they are written:
//   bool, std::int8_t ... std::uint64_t, float, double   a primitive member
//   std::string                                           a string (a null string reads as "")
//   nrbf::List<E>, E a primitive or a described record    the platform's generic list
//   std::optional<nrbf::List<E>>                          the same, or a null reference
//   a described record                                    a reference to an object of that class
// Decoding maps only the expected class names onto records: any other class where a record is
// expected is an error, and so is a member that is missing or of another type. Members the
// record does not know are skipped. Decode tries the one-pass path of fast_decoder.h first and
// reads the general graph (reader.h) whenever that path gives up.
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "nrbf/encoder.h"
#include "nrbf/fast_decoder.h"
#include "nrbf/graph.h"
#include "nrbf/limits.h"
#include "nrbf/list.h"
#include "nrbf/reader.h"
#include "nrbf/record.h"
#include "nrbf/result.h"

namespace nrbf {

// ---- field kinds ----------------------------------------------------------------------------

template <typename T>
constexpr PrimitiveType PrimitiveOf() {
  // The match is exact, with no conversions: bool yields Boolean although it takes one byte like
  // Byte, and char, a distinct type from std::int8_t, falls through to None. None is what makes
  // PrimitiveField false.
  if constexpr (std::is_same_v<T, bool>)
    return PrimitiveType::Boolean;
  else if constexpr (std::is_same_v<T, std::uint8_t>)
    return PrimitiveType::Byte;
  else if constexpr (std::is_same_v<T, std::int8_t>)
    return PrimitiveType::SByte;
  else if constexpr (std::is_same_v<T, std::int16_t>)
    return PrimitiveType::Int16;
  else if constexpr (std::is_same_v<T, std::uint16_t>)
    return PrimitiveType::UInt16;
  else if constexpr (std::is_same_v<T, std::int32_t>)
    return PrimitiveType::Int32;
  else if constexpr (std::is_same_v<T, std::uint32_t>)
    return PrimitiveType::UInt32;
  else if constexpr (std::is_same_v<T, std::int64_t>)
    return PrimitiveType::Int64;
  else if constexpr (std::is_same_v<T, std::uint64_t>)
    return PrimitiveType::UInt64;
  else if constexpr (std::is_same_v<T, float>)
    return PrimitiveType::Single;
  else if constexpr (std::is_same_v<T, double>)
    return PrimitiveType::Double;
  else
    return PrimitiveType::None;
}

template <typename T>
concept PrimitiveField = PrimitiveOf<T>()
!= PrimitiveType::None;

// The two alternatives match the two array layouts below: primitives lie inline in the array,
// records are held as references to separate objects.
template <typename T>
concept ListElement = PrimitiveField<T> || DescribedRecord<T>;

namespace detail {

// Only the address matters, not the value. Each T has its own instance, and as an inline variable
// it has one address across the whole program, so it can be compared as an identity. The Binder
// and the FastDecoder use the same addresses as keys while reading.
template <typename T>
inline constexpr char kKey = 0;  // its address names a class (or shared array) within one encode
// A tag that keeps the key of the list class apart from the key of its element: kKey<ListKey<R>>
// and kKey<R> are different addresses, so R and List<R> get separate class entries.
template <typename E>
struct ListKey {};
// A tag for the empty backing array, one per element type, so that an empty Int32 array is not
// shared with a list of another type.
template <typename E>
struct EmptyArrayKey {};

template <typename T>
struct IsList : std::false_type {};
template <typename E>
struct IsList<List<E>> : std::true_type {};
template <typename T>
struct IsOptionalList : std::false_type {};
template <typename E>
struct IsOptionalList<std::optional<List<E>>> : std::true_type {};

template <ListElement E>
std::string_view ElementTypeName() {
  if constexpr (PrimitiveField<E>)
    return PrimitiveTypeName(PrimitiveOf<E>());
  else
    return DescriptionOf<E>().className;
}

// Primitives belong to the core library; a record brings the library of its description. Together
// with the type name this fills the inner brackets of the list's class name.
template <ListElement E>
std::string_view ElementLibrary() {
  if constexpr (PrimitiveField<E>)
    return kCoreLibrary;
  else
    return DescriptionOf<E>().library;
}

/// "System.Collections.Generic.List`1[[System.Int32, mscorlib, ...]]".
template <ListElement E>
const std::string& ListTypeName() {
  // Built on the first call for this E and kept until the program ends, so references and string
  // views to it, such as the one FastList holds, stay valid.
  static const std::string name = "System.Collections.Generic.List`1[[" + std::string(ElementTypeName<E>()) + ", " +
                                  std::string(ElementLibrary<E>()) + "]]";
  return name;
}

/// "R[]", the declared type of a record list's backing array.
template <DescribedRecord R>
const std::string& ArrayTypeName() {
  // Kept for the life of the program for the same reason as the list name: the shapes of the quick
  // path refer to type names.
  static const std::string name = std::string(DescriptionOf<R>().className) + "[]";
  return name;
}

// A bool is written as exactly 1 or 0. Other types are copied byte for byte from memory, so they
// go out in the byte order of the host.
template <typename T>
void WritePrimitive(Encoder& e, T v) {
  if constexpr (std::is_same_v<T, bool>)
    e.U8(v ? 1 : 0);
  else
    e.Raw(&v, sizeof v);
}

// The graph holds a primitive as 64 raw bits. A float sits in the low 32 bits and is
// reinterpreted, not converted: 0x3F800000 becomes 1.0f. Integers are cut down to their width, so
// bits ending in 0xFF give -1 for std::int8_t and 255 for std::uint8_t.
template <typename T>
T PrimitiveFromBits(std::uint64_t bits) {
  if constexpr (std::is_same_v<T, bool>)
    return bits != 0;
  else if constexpr (std::is_same_v<T, float>)
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
  else if constexpr (std::is_same_v<T, double>)
    return std::bit_cast<double>(bits);
  else
    return static_cast<T>(bits);
}

// ---- decoding state ---------------------------------------------------------------------------

/// Walks a graph from its root, filling records; keeps the first error.
class Binder {
 public:
  // The graph is held by reference and must outlive the Binder. The budget starts at maxValues and
  // only shrinks.
  Binder(const Graph& g, const Limits& limits) : g_(g), budget_(limits.maxValues) {}

  const Graph& graph() const { return g_; }
  const Error& error() const { return error_; }

  // Returns false so that callers can write "return b.Fail(...)". It overwrites whatever was
  // stored, so the first error survives only because callers stop at the first false; code that
  // carries on after a failure would replace it.
  bool Fail(ErrorCode code, std::uint64_t offset, std::string detail) {
    error_ = {code, offset, std::move(detail)};
    return false;
  }
  /// Values copied out of the graph are counted: shared objects must not multiply a small file.
  bool Spend(std::uint64_t n, std::uint64_t offset) {
    // Comparing before subtracting keeps the unsigned budget from wrapping. With 10 left, spending
    // 10 succeeds and leaves 0, after which spending 1 fails.
    if (n <= budget_) {
      budget_ -= n;
      return true;
    }
    return Fail(ErrorCode::TooManyValues, offset, "the file expands to more values than the cap");
  }
  /// Member indexes of class classIndex for the record named by key, computed once per class.
  const std::int32_t* CachedMap(std::uint32_t classIndex, const void* key) const;
  void StoreMap(std::uint32_t classIndex, const void* key, const std::int32_t* map, std::size_t n);

  /// The class object a reference value points at, or an error naming what was wanted.
  const Object* ClassTarget(const Value& v, std::uint64_t offset, std::string_view wanted);

  // The number of records being bound around the current point. BindRecord raises and lowers it;
  // BindList leaves it alone, so a list adds no level of its own.
  int depth = 0;

 private:
  struct Cached {
    const void* key = nullptr;
    std::uint32_t begin = 0;
  };
  const Graph& g_;
  std::uint64_t budget_;
  Error error_;
  std::vector<Cached> cache_;
  std::vector<std::int32_t> maps_;
};

/// True when a list type name's element is elementName ("System.Collections.Generic.List`1[[X, lib]]").
bool IsListOf(std::string_view listTypeName, std::string_view elementName);
std::string Describe(const TypeSpec& t);

// Declared ahead because the recursion is mutual: BindRecord goes through the field codecs, and
// the codecs for records and lists come back to it.
template <DescribedRecord R>
bool BindRecord(Binder& b, const Object& o, R& out);

// ---- field codecs -----------------------------------------------------------------------------

template <typename F>
struct FieldCodec;

// The specializations of FieldCodec share one interface. kBinaryType and WriteTypeInfo describe
// the member inside a class record, EnsureLibraries runs before that record starts, and Write
// emits one value. When reading, CheckType judges the declared type once per class record, and
// Bind then runs for the value in each object.
template <PrimitiveField T>
struct FieldCodec<T> {
  static constexpr BinaryType kBinaryType = BinaryType::Primitive;
  static void WriteTypeInfo(Encoder& e) { e.U8(static_cast<std::uint8_t>(PrimitiveOf<T>())); }
  static void EnsureLibraries(Encoder&) {}
  static void Write(Encoder& e, const T& v) { WritePrimitive(e, v); }
  // No widening takes place: an Int32 member does not satisfy a std::int64_t field, even though
  // each of its values would fit.
  static bool CheckType(Binder& b, const MemberInfo& m, const Object& owner) {
    if (m.type.binaryType == BinaryType::Primitive && m.type.primitive == PrimitiveOf<T>()) return true;
    return b.Fail(
        ErrorCode::WrongMemberType, owner.offset,
        m.name + " is " + Describe(m.type) + ", expected " + std::string(PrimitiveShortName(PrimitiveOf<T>())));
  }
  static bool Bind(Binder& b, const Value& v, const MemberInfo& m, const Object& owner, T& out) {
    // Only the kind of value is tested here, because CheckType has already compared the declared
    // primitive type with T.
    if (!v.IsPrimitive()) return b.Fail(ErrorCode::WrongMemberType, owner.offset, m.name + " is not a primitive");
    out = PrimitiveFromBits<T>(v.bits);
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static constexpr BinaryType kBinaryType = BinaryType::String;
  static void WriteTypeInfo(Encoder&) {}
  static void EnsureLibraries(Encoder&) {}
  static void Write(Encoder& e, const std::string& v) { e.StringValue(v); }
  static bool CheckType(Binder& b, const MemberInfo& m, const Object& owner) {
    if (m.type.binaryType == BinaryType::String) return true;
    return b.Fail(ErrorCode::WrongMemberType, owner.offset, m.name + " is " + Describe(m.type) + ", expected String");
  }
  static bool Bind(Binder& b, const Value& v, const MemberInfo& m, const Object& owner, std::string& out) {
    // Clearing matters when out already holds text: a null has to replace it, not leave it in
    // place.
    if (v.IsNull()) {
      out.clear();
      return true;
    }
    // A string is an object of its own in the graph, so several members can point at the same one.
    // Each copy costs one value from the budget, whatever the length of the text.
    const Object* s = b.graph().Target(v);
    if (!s || s->kind != ObjectKind::String)
      return b.Fail(ErrorCode::WrongMemberType, owner.offset, m.name + " is not a string");
    if (!b.Spend(1, s->offset)) return false;
    out = b.graph().Text(*s);
    return true;
  }
};

template <DescribedRecord R>
void WriteRecordObject(Encoder& e, const void* p, std::int32_t id);

template <DescribedRecord R>
struct FieldCodec<R> {
  static constexpr BinaryType kBinaryType = BinaryType::Class;
  static void WriteTypeInfo(Encoder& e) {
    constexpr auto d = DescriptionOf<R>();
    e.String(d.className);
    e.I32(e.LibraryId(d.library));
  }
  // The returned id is dropped; the call is made for its effect, so that the library is known
  // before the class record begins and WriteTypeInfo can name its id in the middle of that record.
  static void EnsureLibraries(Encoder& e) { e.LibraryId(DescriptionOf<R>().library); }
  // Only a reference goes inline. The address of v is what the scheduled writer receives, so v
  // must be the field inside the record being encoded and not a temporary copy.
  static void Write(Encoder& e, const R& v) { e.Reference(e.Schedule(&WriteRecordObject<R>, &v)); }
  static bool CheckType(Binder& b, const MemberInfo& m, const Object& owner) {
    constexpr auto d = DescriptionOf<R>();
    // A member may be declared either as a class of a named library or as one of the core library,
    // so both forms are accepted and the class name decides.
    bool classLike = m.type.binaryType == BinaryType::Class || m.type.binaryType == BinaryType::SystemClass;
    if (classLike && m.type.className == d.className) return true;
    return b.Fail(ErrorCode::WrongMemberType, owner.offset,
                  m.name + " is " + Describe(m.type) + ", expected " + std::string(d.className));
  }
  static bool Bind(Binder& b, const Value& v, const MemberInfo&, const Object& owner, R& out) {
    constexpr auto d = DescriptionOf<R>();
    const Object* o = b.ClassTarget(v, owner.offset, d.className);
    return o && BindRecord(b, *o, out);
  }
};

template <ListElement E>
void WriteListObject(Encoder& e, const void* p, std::int32_t id);
template <ListElement E>
bool BindList(Binder& b, const Object& o, List<E>& out);

template <ListElement E>
struct FieldCodec<List<E>> {
  static constexpr BinaryType kBinaryType = BinaryType::SystemClass;
  static void WriteTypeInfo(Encoder& e) { e.String(ListTypeName<E>()); }
  static void EnsureLibraries(Encoder& e) {
    // A list of primitives needs no library record, since the core library appears only as text
    // inside the list's type name.
    if constexpr (DescribedRecord<E>) e.LibraryId(DescriptionOf<E>().library);
  }
  static void Write(Encoder& e, const List<E>& v) { e.Reference(e.Schedule(&WriteListObject<E>, &v)); }
  static bool CheckType(Binder& b, const MemberInfo& m, const Object& owner) {
    bool classLike = m.type.binaryType == BinaryType::SystemClass || m.type.binaryType == BinaryType::Class;
    if (classLike && IsListOf(m.type.className, ElementTypeName<E>())) return true;
    return b.Fail(ErrorCode::WrongMemberType, owner.offset,
                  m.name + " is " + Describe(m.type) + ", expected a list of " + std::string(ElementTypeName<E>()));
  }
  static bool Bind(Binder& b, const Value& v, const MemberInfo& m, const Object& owner, List<E>& out) {
    // A plain List field has no way to stand for null, so null is an error here. A field that may
    // be null has to be declared as std::optional<List<E>>.
    if (v.IsNull()) return b.Fail(ErrorCode::UnexpectedNull, owner.offset, m.name + " is null");
    const Object* o = b.ClassTarget(v, owner.offset, "a list");
    return o && BindList(b, *o, out);
  }
};

template <ListElement E>
struct FieldCodec<std::optional<List<E>>> {
  using Inner = FieldCodec<List<E>>;
  static constexpr BinaryType kBinaryType = BinaryType::SystemClass;
  static void WriteTypeInfo(Encoder& e) { Inner::WriteTypeInfo(e); }
  static void EnsureLibraries(Encoder& e) { Inner::EnsureLibraries(e); }
  static void Write(Encoder& e, const std::optional<List<E>>& v) {
    if (v)
      Inner::Write(e, *v);
    else
      e.Null();
  }
  static bool CheckType(Binder& b, const MemberInfo& m, const Object& owner) { return Inner::CheckType(b, m, owner); }
  static bool Bind(Binder& b, const Value& v, const MemberInfo&, const Object& owner, std::optional<List<E>>& out) {
    if (v.IsNull()) {
      out.reset();
      return true;
    }
    const Object* o = b.ClassTarget(v, owner.offset, "a list");
    if (!o) return false;
    // An empty list must exist before BindList can be given a reference to it. A null reference
    // and a list of size 0 therefore stay distinct: the first leaves no value, the second leaves
    // an engaged, empty list.
    out.emplace();
    return BindList(b, *o, *out);
  }
};

// ---- members of a description ---------------------------------------------------------------

template <typename B, typename F>
constexpr BinaryType MemberBinaryType(const FieldDesc<B, F>&) {
  return FieldCodec<F>::kBinaryType;
}
// A delegate member is declared as a core library class, which is why its type info is just the
// type name, without a library id, and why MemberLibraries has nothing to do for it.
constexpr BinaryType MemberBinaryType(const EmptyDelegateDesc&) { return BinaryType::SystemClass; }

template <typename B, typename F>
void MemberTypeInfo(Encoder& e, const FieldDesc<B, F>&) {
  FieldCodec<F>::WriteTypeInfo(e);
}
inline void MemberTypeInfo(Encoder& e, const EmptyDelegateDesc& d) { e.String(d.typeName); }

template <typename B, typename F>
void MemberLibraries(Encoder& e, const FieldDesc<B, F>&) {
  FieldCodec<F>::EnsureLibraries(e);
}
inline void MemberLibraries(Encoder&, const EmptyDelegateDesc&) {}

// B may be R itself or a base of R; the pointer to member applies to r in both cases.
template <typename R, typename B, typename F>
void MemberValue(Encoder& e, const R& r, const FieldDesc<B, F>& d) {
  FieldCodec<F>::Write(e, r.*(d.member));
}
// The field exists in the saved class but has no counterpart in R, so the record is not consulted
// and null is written.
template <typename R>
void MemberValue(Encoder& e, const R&, const EmptyDelegateDesc&) {
  e.Null();
}

template <typename B, typename F>
bool CheckMemberType(Binder& b, const Object& o, const MemberInfo& m, const FieldDesc<B, F>&) {
  return FieldCodec<F>::CheckType(b, m, o);
}
// The declared type of a delegate member is not compared with the description, as its value
// carries no data into R. What counts is that the value is null, which BindMember checks for each
// object.
inline bool CheckMemberType(Binder&, const Object&, const MemberInfo&, const EmptyDelegateDesc&) { return true; }

template <typename R, typename B, typename F>
bool BindMember(Binder& b, const Object& o, const Value& v, const MemberInfo& m, R& out, const FieldDesc<B, F>& d) {
  return FieldCodec<F>::Bind(b, v, m, o, out.*(d.member));
}
template <typename R>
bool BindMember(Binder& b, const Object& o, const Value& v, const MemberInfo& m, R&, const EmptyDelegateDesc&) {
  if (v.IsNull()) return true;
  return b.Fail(ErrorCode::WrongMemberType, o.offset, m.name + " holds a delegate; saved delegates must be empty");
}

// ---- writing ----------------------------------------------------------------------------------

template <DescribedRecord R>
void WriteRecordObject(Encoder& e, const void* p, std::int32_t id) {
  static constexpr auto d = DescriptionOf<R>();
  const R& r = *static_cast<const R*>(p);
  // Asked for before any byte of this object is written, so that a library record cannot land
  // inside the class record that refers to it.
  std::int32_t library = e.LibraryId(d.library);
  // A nonzero result is the id of an earlier object that carried the full description of this
  // class; naming it is enough, and the values follow directly. Zero means this object is the
  // first of its class and must carry the description.
  if (std::int32_t meta = e.ClassSeen(&kKey<R>, id)) {
    e.ClassWithId(id, meta);
  } else {
    // The libraries of all member types come first, for the same reason: from the record byte 5
    // down to the library id nothing else may be written in between.
    std::apply([&](const auto&... m) { (MemberLibraries(e, m), ...); }, d.members);
    e.U8(5);
    e.I32(id);
    e.String(d.className);
    e.I32(static_cast<std::int32_t>(std::tuple_size_v<decltype(d.members)>));
    // The format wants three separate runs: all names, all binary types, then the extra type info.
    // For an Int32 member and a string member that is two names, two type bytes and one info byte,
    // because a string adds no info. The fold over the comma operator keeps description order in
    // each run.
    std::apply([&](const auto&... m) { (e.String(m.name), ...); }, d.members);
    std::apply([&](const auto&... m) { (e.U8(static_cast<std::uint8_t>(MemberBinaryType(m))), ...); }, d.members);
    std::apply([&](const auto&... m) { (MemberTypeInfo(e, m), ...); }, d.members);
    e.I32(library);
  }
  // Reached from both branches. The values carry no names, so their order has to equal the order
  // in which the names were written.
  std::apply([&](const auto&... m) { (MemberValue(e, r, m), ...); }, d.members);
}

// Here p is the list, not an array: the list owns both the elements and the capacity, while id
// belongs to the separate array object.
template <ListElement E>
void WriteItemsArray(Encoder& e, const void* p, std::int32_t id) {
  const List<E>& l = *static_cast<const List<E>*>(p);
  // The array is written at full capacity, as the platform does. A list of 3 elements with
  // capacity 4 gives an array of length 4 with one spare slot. Capacity must not be below size, or
  // the unsigned result would wrap to a huge count.
  const auto spare = static_cast<std::uint32_t>(l.Capacity() - static_cast<std::int32_t>(l.size()));
  if constexpr (PrimitiveField<E>) {
    e.Put(std::uint8_t{15}, id, l.Capacity(), static_cast<std::uint8_t>(PrimitiveOf<E>()));
    if constexpr (std::is_same_v<E, bool>) {
      // A std::vector<bool> packs its bits and has no byte array to copy from, so the values are
      // written one at a time.
      for (bool v : l) e.U8(v ? 1 : 0);
    } else {
      if (!l.empty()) e.Raw(l.Items().data(), l.size() * sizeof(E));
    }
    // Unused primitive slots hold zeros, sizeof(E) bytes each, so the bytes written match the
    // length given in the header.
    e.Zeros(static_cast<std::size_t>(spare) * sizeof(E));
  } else {
    static constexpr auto d = DescriptionOf<E>();
    // The general array record (7) with the array's id, the single-dimensional kind 0, one
    // dimension, its length, and then the element type. The class name and library id that follow
    // belong to that element type.
    e.Put(std::uint8_t{7}, id, std::uint8_t{0}, std::int32_t{1}, l.Capacity(),
          static_cast<std::uint8_t>(BinaryType::Class));
    e.String(d.className);
    e.I32(e.LibraryId(d.library));
    // The loop variable is a reference, so the address handed over is that of the element in the
    // list. Iterating by value would schedule the address of a copy that is gone after the loop
    // step.
    for (const E& item : l) e.Reference(e.Schedule(&WriteRecordObject<E>, &item));
    e.NullRun(spare);
  }
}

template <ListElement E>
void WriteListObject(Encoder& e, const void* p, std::int32_t id) {
  const List<E>& l = *static_cast<const List<E>*>(p);
  // Must come before the list record starts. The library id is needed inside the list's class
  // record and again in the header of the backing array.
  if constexpr (DescribedRecord<E>) e.LibraryId(DescriptionOf<E>().library);
  if (std::int32_t meta = e.ClassSeen(&kKey<ListKey<E>>, id)) {
    e.ClassWithId(id, meta);
  } else {
    // Record 4 is the core library form of a class with member types. Unlike the record form 5
    // used above, it ends after the type info, with no library id.
    e.U8(4);
    e.I32(id);
    e.String(ListTypeName<E>());
    e.I32(3);
    e.String("_items");
    e.String("_size");
    e.String("_version");
    if constexpr (PrimitiveField<E>) {
      e.U8(static_cast<std::uint8_t>(BinaryType::PrimitiveArray));
    } else {
      e.U8(static_cast<std::uint8_t>(BinaryType::Class));
    }
    // The binary types of _size and _version: 0 is Primitive. Their primitive type follows further
    // down, after the type info of _items, since the format lists all binary types before any
    // extra info.
    e.U8(0);
    e.U8(0);
    if constexpr (PrimitiveField<E>) {
      e.U8(static_cast<std::uint8_t>(PrimitiveOf<E>()));
    } else {
      e.String(ArrayTypeName<E>());
      e.I32(e.LibraryId(DescriptionOf<E>().library));
    }
    e.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    e.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
  }
  // Every list without capacity shares the platform's one empty array for its element type.
  std::int32_t items = l.Capacity() == 0 ? e.ScheduleShared(&kKey<EmptyArrayKey<E>>, &WriteItemsArray<E>, &l)
                                         : e.Schedule(&WriteItemsArray<E>, &l);
  // A reference record (9) to the array, then _size and _version as bare Int32 values. _size is
  // the number of elements in use, whereas the array's length is the capacity, and the reader
  // takes both from there.
  e.Put(std::uint8_t{9}, items, static_cast<std::int32_t>(l.size()), l.Version());
}

// ---- reading ----------------------------------------------------------------------------------

template <DescribedRecord R>
bool BindRecord(Binder& b, const Object& o, R& out) {
  static constexpr auto d = DescriptionOf<R>();
  constexpr std::size_t n = std::tuple_size_v<decltype(d.members)>;
  // Tested first, because strings and arrays have no class to look up in the next step.
  if (o.kind != ObjectKind::Class) {
    return b.Fail(
        ErrorCode::UnexpectedClass, o.offset,
        "expected " + std::string(d.className) + ", found " + (o.kind == ObjectKind::String ? "a string" : "an array"));
  }
  const ClassInfo& c = b.graph().ClassOf(o);
  // The root is bound at depth 0, so levels 0 to 63 pass and a 65th nested record fails. This also
  // ends a graph that leads back to itself, for instance a record whose list contains that same
  // record, before the recursion can exhaust the stack.
  if (b.depth >= 64) return b.Fail(ErrorCode::NestingTooDeep, o.offset, "records nest deeper than 64");
  // An object costs one value for itself and one per described member: three members cost 4.
  // FastRecord counts the same way. Objects reached by several references are charged each time
  // they are bound.
  if (!b.Spend(n + 1, o.offset)) return false;
  // The class name, the members (by name) and their declared types are checked once per class
  // record; a cached map means this class passed as R.
  std::int32_t map[n + 1];
  if (const std::int32_t* cached = b.CachedMap(o.classIndex, &kKey<R>)) {
    // A copy is taken because binding the members below can store maps for other classes, and a
    // pointer into the cache need not survive that.
    std::memcpy(map, cached, sizeof(std::int32_t) * n);
  } else {
    if (c.name != d.className) {
      return b.Fail(ErrorCode::UnexpectedClass, o.offset, "expected " + std::string(d.className) + ", found " + c.name);
    }
    // map[i] becomes the position of the i-th described member in the file's class. If R describes
    // a and b and the file has x, b, a, the map is 2, 1 and x is not looked at. After a failure ok
    // short-circuits the remaining checks, so a negative index is not used to reach into members.
    std::size_t i = 0;
    bool ok = true;
    std::apply(
        [&](const auto&... m) {
          ((ok = ok &&
                 ((map[i] = c.FindMember(m.name)) >= 0 ||
                  b.Fail(ErrorCode::MissingMember, o.offset, std::string(d.className) + "." + std::string(m.name))) &&
                 CheckMemberType(b, o, c.members[map[i]], m),
            ++i),
           ...);
        },
        d.members);
    if (!ok) return false;
    // Stored only after every member passed. A later object of this class skips the name and type
    // checks on the strength of this entry.
    b.StoreMap(o.classIndex, &kKey<R>, map, n);
  }
  // The values stand in the file's member order, so they are addressed through map and not by
  // description index.
  std::span<const Value> values = b.graph().Members(o);
  ++b.depth;
  std::size_t i = 0;
  bool ok = true;
  std::apply(
      [&](const auto&... m) { ((ok = ok && BindMember(b, o, values[map[i]], c.members[map[i]], out, m), ++i), ...); },
      d.members);
  // Nothing returns between the increment and this line, so the depth is restored on failure as
  // well.
  --b.depth;
  return ok;
}

template <ListElement E>
bool BindList(Binder& b, const Object& o, List<E>& out) {
  const Graph& g = b.graph();
  // The list class is checked and its members found once per class record.
  std::int32_t at[3];
  if (const std::int32_t* cached = b.CachedMap(o.classIndex, &kKey<ListKey<E>>)) {
    std::memcpy(at, cached, sizeof at);
  } else {
    const ClassInfo& c = g.ClassOf(o);
    if (!IsListOf(c.name, ElementTypeName<E>())) {
      return b.Fail(ErrorCode::UnexpectedClass, o.offset,
                    "expected a list of " + std::string(ElementTypeName<E>()) + ", found " + c.name);
    }
    // The three members are found by name, so their order in the file does not matter on this
    // route.
    at[0] = c.FindMember("_items");
    at[1] = c.FindMember("_size");
    at[2] = c.FindMember("_version");
    if (at[0] < 0 || at[1] < 0 || at[2] < 0)
      return b.Fail(ErrorCode::BadList, o.offset, "a list needs _items, _size and _version");
    b.StoreMap(o.classIndex, &kKey<ListKey<E>>, at, 3);
  }
  const int itemsAt = at[0], sizeAt = at[1], versionAt = at[2];
  std::span<const Value> v = g.Members(o);
  const Value &items = v[itemsAt], &size = v[sizeAt], &version = v[versionAt];
  auto isInt32 = [](const Value& x) { return x.IsPrimitive() && x.type == PrimitiveType::Int32; };
  if (!isInt32(size) || !isInt32(version))
    return b.Fail(ErrorCode::BadList, o.offset, "_size and _version must be Int32");
  const Object* a = g.Target(items);
  if (!a || a->kind != ObjectKind::Array) return b.Fail(ErrorCode::BadList, o.offset, "_items is not an array");
  // Read as a 64-bit number and compared with the array's length before any cast to an unsigned
  // size. A _size of 3 with 4 slots is fine; -1 or 5 is refused.
  std::int64_t count = size.AsInt();
  if (count < 0 || count > a->length) {
    return b.Fail(ErrorCode::BadList, o.offset,
                  "_size " + std::to_string(count) + " with " + std::to_string(a->length) + " slots");
  }
  // Only elements in use are charged, not spare slots. The charge is made for each list, even if
  // several point at the same array, and it comes before the allocation below.
  if (!b.Spend(static_cast<std::uint64_t>(count), a->offset)) return false;
  // The array's element type first: it says where its slots live.
  if constexpr (PrimitiveField<E>) {
    // For a primitive array, data is an offset into the raw bytes; for a record array it selects
    // an entry of g.arrays. The element type therefore has to be settled before data is used.
    if (a->elementType != BinaryType::Primitive || a->elementPrimitive != PrimitiveOf<E>()) {
      return b.Fail(ErrorCode::BadList, a->offset,
                    "_items holds " + Describe(g.ElementType(*a)) + ", expected " +
                        std::string(PrimitiveShortName(PrimitiveOf<E>())));
    }
  } else {
    bool classLike = a->elementType == BinaryType::Class || a->elementType == BinaryType::SystemClass;
    if (!classLike || g.ElementClassName(*a) != DescriptionOf<E>().className) {
      return b.Fail(
          ErrorCode::BadList, a->offset,
          "_items holds " + Describe(g.ElementType(*a)) + ", expected " + std::string(DescriptionOf<E>().className));
    }
    // Check the slots before allocating: each element must be a reference (five bytes of file).
    const std::vector<Value>& slots = g.arrays[a->data];
    for (std::int64_t i = 0; i < count; ++i) {
      if (!slots[static_cast<std::size_t>(i)].IsReference()) {
        return b.Fail(ErrorCode::UnexpectedNull, a->offset, "list element " + std::to_string(i) + " is null");
      }
    }
  }
  // Sized once and not grown afterwards, so the references to elements given to BindRecord stay
  // valid.
  std::vector<E> elements(static_cast<std::size_t>(count));
  if constexpr (PrimitiveField<E>) {
    if constexpr (!std::is_same_v<E, bool>) {
      if (a->rawElements && count > 0)
        std::memcpy(elements.data(), g.raw.data() + a->data, elements.size() * sizeof(E));
    } else {
      // Bools cannot be copied as a block into the packed vector, and a byte other than 0 counts
      // as true.
      for (std::size_t i = 0; i < elements.size(); ++i) elements[i] = g.raw[a->data + i] != 0;
    }
  } else {
    static constexpr auto d = DescriptionOf<E>();
    const std::vector<Value>& slots = g.arrays[a->data];
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const Value& e = slots[i];
      if (e.IsNull())
        return b.Fail(ErrorCode::UnexpectedNull, a->offset, "list element " + std::to_string(i) + " is null");
      const Object* t = b.ClassTarget(e, a->offset, d.className);
      if (!t || !BindRecord(b, *t, elements[i])) return false;
    }
  }
  // The array's length becomes the capacity again and the version is kept, so that encoding the
  // list once more writes the same length, spare slots and version.
  out = List<E>::FromParts(std::move(elements), static_cast<std::int32_t>(a->length),
                           static_cast<std::int32_t>(version.AsInt()));
  return true;
}

// ---- the quick path (fast_decoder.h) ------------------------------------------------------

template <typename B, typename F>
MemberShape ShapeOf(const FieldDesc<B, F>& m) {
  // States what the quick path expects a class record to say about this member. It mirrors
  // kBinaryType and WriteTypeInfo of the codec for F, and the two must change together. An
  // optional list has the same shape as a plain one, because null shows up in the value and not in
  // the declared type.
  if constexpr (PrimitiveField<F>)
    return {m.name, BinaryType::Primitive, PrimitiveOf<F>(), {}};
  else if constexpr (std::is_same_v<F, std::string>)
    return {m.name, BinaryType::String, PrimitiveType::None, {}};
  else if constexpr (IsList<F>::value)
    return {m.name, BinaryType::SystemClass, PrimitiveType::None, ListTypeName<typename F::value_type>()};
  else if constexpr (IsOptionalList<F>::value)
    return {m.name, BinaryType::SystemClass, PrimitiveType::None, ListTypeName<typename F::value_type::value_type>()};
  else
    return {m.name, BinaryType::Class, PrimitiveType::None, DescriptionOf<F>().className};
}
inline MemberShape ShapeOf(const EmptyDelegateDesc& m) {
  return {m.name, BinaryType::SystemClass, PrimitiveType::None, m.typeName};
}

template <DescribedRecord R>
const std::vector<MemberShape>& RecordShapes() {
  // Built once per R and kept for the life of the program; FastRecord holds a span over it, so the
  // vector must not change after this.
  static const std::vector<MemberShape> shapes =
      std::apply([](const auto&... m) { return std::vector<MemberShape>{ShapeOf(m)...}; }, DescriptionOf<R>().members);
  return shapes;
}

template <ListElement E>
const std::vector<MemberShape>& ListShapes() {
  static const std::vector<MemberShape> shapes = [] {
    MemberShape items = PrimitiveField<E> ? MemberShape{"_items", BinaryType::PrimitiveArray, PrimitiveOf<E>(), {}}
                                          : MemberShape{"_items", BinaryType::Class, PrimitiveType::None, {}};
    // Filled in separately because ArrayTypeName exists only for described records and would not
    // compile for a primitive E.
    if constexpr (DescribedRecord<E>) items.typeName = ArrayTypeName<E>();
    return std::vector<MemberShape>{items,
                                    {"_size", BinaryType::Primitive, PrimitiveType::Int32, {}},
                                    {"_version", BinaryType::Primitive, PrimitiveType::Int32, {}}};
  }();
  return shapes;
}

// The Fast functions for objects share one signature so that Expect can take any of them as a
// callback. The two unnamed integers are the size and version that a list passes on to FastItems;
// records and lists themselves ignore them.
template <DescribedRecord R>
bool FastRecord(FastDecoder& f, RecordType rt, std::int32_t id, void* dest, std::int32_t, std::int32_t, int depth);
template <ListElement E>
bool FastList(FastDecoder& f, RecordType rt, std::int32_t id, void* dest, std::int32_t, std::int32_t, int depth);

template <typename F>
struct FastField;

template <PrimitiveField T>
struct FastField<T> {
  static bool Read(FastDecoder& f, T& out, int) {
    if constexpr (std::is_same_v<T, bool>) {
      // Read as a byte and compared with 0, so that a byte such as 2 becomes true and is not
      // copied into a bool as it is.
      std::uint8_t b;
      if (!f.U8(b)) return false;
      out = b != 0;
      return true;
    } else {
      return f.Fixed(out);
    }
  }
};

template <>
struct FastField<std::string> {
  static bool Read(FastDecoder& f, std::string& out, int) { return f.StringMember(out); }
};

template <ListElement E>
struct FastField<List<E>> {
  static bool Read(FastDecoder& f, List<E>& out, int depth) {
    std::int32_t id;
    bool isNull;
    // The list itself comes later in the stream, so its id, reader and destination are registered
    // here, and out must stay at its address until then. Null makes the quick path give up; the
    // general reader then reports it as UnexpectedNull.
    return f.ReferenceMember(id, isNull) && !isNull && f.Expect(id, &FastList<E>, &out, 0, 0, depth);
  }
};

template <ListElement E>
struct FastField<std::optional<List<E>>> {
  static bool Read(FastDecoder& f, std::optional<List<E>>& out, int depth) {
    std::int32_t id;
    bool isNull;
    if (!f.ReferenceMember(id, isNull)) return false;
    if (isNull) {
      out.reset();
      return true;
    }
    // The list has to exist before its address can be registered as the destination.
    out.emplace();
    return f.Expect(id, &FastList<E>, &*out, 0, 0, depth);
  }
};

template <DescribedRecord R>
struct FastField<R> {
  static bool Read(FastDecoder& f, R& out, int depth) {
    std::int32_t id;
    bool isNull;
    return f.ReferenceMember(id, isNull) && !isNull && f.Expect(id, &FastRecord<R>, &out, 0, 0, depth);
  }
};

template <typename R, typename B, typename F>
bool FastMember(FastDecoder& f, R& out, const FieldDesc<B, F>& m, int depth) {
  return FastField<F>::Read(f, out.*(m.member), depth);
}
template <typename R>
bool FastMember(FastDecoder& f, R&, const EmptyDelegateDesc&, int) {
  RecordType rt;
  // Anything but a null record ends the quick path, and the general reader then decides what to
  // report about the delegate.
  return f.NextRecord(rt) && rt == RecordType::ObjectNull;
}

template <DescribedRecord R>
bool FastRecord(FastDecoder& f, RecordType rt, std::int32_t id, void* dest, std::int32_t, std::int32_t, int depth) {
  static constexpr auto d = DescriptionOf<R>();
  constexpr std::size_t n = std::tuple_size_v<decltype(d.members)>;
  static const std::span<const MemberShape> shapes = RecordShapes<R>();
  // The same depth limit and cost per object as in BindRecord. The class name and the shapes go
  // into the header check because the values that follow have no markers: they can be read only if
  // their layout is the one the description gives.
  if (depth >= 64 || !f.ClassHeader(rt, id, &kKey<R>, d.className, shapes, false) || !f.CountValues(0, n + 1))
    return false;
  R& out = *static_cast<R*>(dest);
  bool ok = true;
  // Members are read strictly in description order, and the first failure stops further reading
  // through the short-circuit. They get depth + 1, while lists pass their depth on unchanged, so
  // only records count as levels, as in the Binder.
  std::apply([&](const auto&... m) { ((ok = ok && FastMember(f, out, m, depth + 1)), ...); }, d.members);
  return ok;
}

// Fills the list whose object was read earlier: dest is that list, and size and version are the
// values that stood beside its reference to this array.
template <ListElement E>
bool FastItems(FastDecoder& f, RecordType rt, std::int32_t id, void* dest, std::int32_t size, std::int32_t version,
               int depth) {
  List<E>& list = *static_cast<List<E>*>(dest);
  std::int32_t length;
  if constexpr (PrimitiveField<E>) {
    std::uint8_t pt;
    const std::uint8_t* data;
    if (rt != RecordType::ArraySinglePrimitive || !f.Fixed(length) || length < 0 || length > kMaxArrayLength ||
        !f.U8(pt) || pt != static_cast<std::uint8_t>(PrimitiveOf<E>()))
      return false;
    // All slots are consumed but only those in use are kept. Four Int32 slots with a size of 3
    // take 16 bytes from the stream, of which 12 reach the list. size cannot be negative here,
    // since FastList has refused that.
    if (size > length || !f.Bytes(static_cast<std::size_t>(length) * sizeof(E), data) ||
        !f.CountValues(0, static_cast<std::uint64_t>(size)))
      return false;
    if constexpr (std::is_same_v<E, bool>) {
      list.ResetForDecoding(static_cast<std::size_t>(size), length, version);
      std::vector<E>& items = list.ItemsForDecoding();
      for (std::size_t i = 0; i < items.size(); ++i) items[i] = data[i] != 0;
    } else {
      list.AssignForDecoding(data, static_cast<std::size_t>(size), length, version);
    }
  } else {
    static constexpr auto d = DescriptionOf<E>();
    std::uint8_t kind, bt;
    std::int32_t rank, lib;
    if (rt != RecordType::BinaryArray || !f.U8(kind) || kind != 0 || !f.Fixed(rank) || rank != 1 || !f.Fixed(length) ||
        length < 0 || length > kMaxArrayLength)
      return false;
    if (!f.U8(bt) || bt != static_cast<std::uint8_t>(BinaryType::Class) || !f.StrIs(d.className) || !f.Fixed(lib) ||
        !f.KnownLibrary(lib))
      return false;
    if (size > length || !f.CountValues(static_cast<std::uint64_t>(length), static_cast<std::uint64_t>(size)))
      return false;
    // Checked before the list is resized, so a large size in a short stream cannot cause a large
    // allocation: 1000 elements need 5000 bytes still to come. The product is formed in 64 bits
    // and cannot overflow.
    if (static_cast<std::uint64_t>(size) * 5 > f.Left()) return false;  // each element is a 5-byte reference
    list.ResetForDecoding(static_cast<std::size_t>(size), length, version);
    std::vector<E>& items = list.ItemsForDecoding();  // final length: element addresses stay put
    for (std::int32_t i = 0; i < size; ++i) {
      std::int32_t element;
      bool isNull;
      if (!f.ReferenceMember(element, isNull) || isNull || !f.Expect(element, &FastRecord<E>, &items[i], 0, 0, depth))
        return false;
    }
    // The slots beyond size must be null references, which is how WriteItemsArray fills them.
    if (!f.NullSlots(static_cast<std::uint32_t>(length - size))) return false;
  }
  // Other lists that named this array id are completed here as well. Each becomes an empty list
  // with capacity 0 and its own version; the array has no contents to hand out, which is why a
  // nonzero length or size ends the quick path.
  for (const FastDecoder::Shared& s : f.SharedArrays()) {
    if (s.id != id) continue;
    if (length != 0 || s.size != 0) return false;  // only empty arrays are shared by the formatter
    *static_cast<List<E>*>(s.dest) = List<E>::FromParts({}, 0, s.version);
  }
  return true;
}

template <ListElement E>
bool FastList(FastDecoder& f, RecordType rt, std::int32_t id, void* dest, std::int32_t, std::int32_t, int depth) {
  std::int32_t items, size, version;
  bool isNull;
  static const std::string_view name = ListTypeName<E>();
  static const std::span<const MemberShape> shapes = ListShapes<E>();
  if (!f.ClassHeader(rt, id, &kKey<ListKey<E>>, name, shapes, true)) return false;
  // The values come in the order _items, _size, _version, as WriteListObject emits them. A
  // negative size is refused here because FastItems casts it to an unsigned type; whether it fits
  // the array can be tested only there, once the length is known.
  if (!f.ReferenceMember(items, isNull) || isNull || !f.Fixed(size) || !f.Fixed(version) || size < 0) return false;
  // The destination passed on is the list itself, with its size and version, because the array
  // object that arrives later says nothing about either.
  return f.Expect(items, &FastItems<E>, dest, size, version, depth, /*shareable=*/true);
}

/// The record decoded on the quick path, or nothing when the stream needs the general reader.
template <DescribedRecord R>
std::optional<R> FastDecode(std::span<const std::uint8_t> bytes, const Limits& limits) {
  // The record is constructed in place first, so that Run has a fixed address to fill. If Run
  // fails, the half-filled record is dropped with the optional and does not reach the caller.
  std::optional<R> out(std::in_place);
  FastDecoder f(bytes, limits);
  if (!f.Run(&FastRecord<R>, &*out)) return std::nullopt;
  return out;
}

}  // namespace detail

// ---- entry points ---------------------------------------------------------------------------

/// Appends the bytes of one graph whose root is record to out.
template <DescribedRecord R>
void EncodeTo(const R& record, std::vector<std::uint8_t>& out) {
  Encoder e(out);
  e.Run(&detail::WriteRecordObject<R>, &record);
}

/// The bytes of one graph whose root is record, as the platform's formatter writes them.
template <DescribedRecord R>
std::vector<std::uint8_t> Encode(const R& record) {
  std::vector<std::uint8_t> out;
  EncodeTo(record, out);
  return out;
}

/// The record at the root of a graph already read.
template <DescribedRecord R>
Result<R> DecodeGraph(const Graph& g, const Limits& limits = {}) {
  // A fresh Binder per call, so the budget is full and the maps are empty each time. They hold
  // class indexes of this graph and would mean nothing for another one.
  detail::Binder b(g, limits);
  const Object* root = g.Root();
  if (!root) return Error{ErrorCode::MissingRoot, 0, {}};
  R out{};
  if (!detail::BindRecord(b, *root, out)) return b.error();
  return out;
}

/// Reads a graph and maps its root onto R; any other root class is an error.
template <DescribedRecord R>
Result<R> Decode(std::span<const std::uint8_t> bytes, const Limits& limits = {}) {
  // Giving up here is not an error yet: the bytes are read again from the start under the same
  // limits, and what the caller sees, a record or an error, comes from the general route.
  if (std::optional<R> quick = detail::FastDecode<R>(bytes, limits)) return std::move(*quick);
  Result<Graph> g = ReadGraph(bytes, limits);
  if (!g) return g.GetError();
  return DecodeGraph<R>(g.Value(), limits);
}

/// The class name a record is saved under.
template <DescribedRecord R>
constexpr std::string_view ClassNameOf() {
  return DescriptionOf<R>().className;
}

}  // namespace nrbf
