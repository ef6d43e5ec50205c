#pragma once
// The value model: an object graph as read from a stream, with class names, libraries, member
// names, binary types and values. Objects refer to each other by id; nothing here builds the
// classes a file names.
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/format.h"

namespace nrbf {

/// The declared type of a member or of array elements.
struct TypeSpec {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::int32_t libraryId = 0;                     // Class
};

struct MemberInfo {
  std::string name;
  TypeSpec type;
};

struct ClassInfo {
  std::string name;
  bool system = false;          // a class of the platform's core library
  std::int32_t libraryId = 0;   // 0 for system classes
  std::int32_t metadataId = 0;  // id of the object whose record carried this class
  std::vector<MemberInfo> members;

  /// Index of the member with this name, or -1.
  int FindMember(std::string_view memberName) const;
};

struct Library {
  std::int32_t id = 0;
  std::string name;
};

enum class ValueKind : std::uint8_t { Null, Primitive, Reference };

/// One member value or array element: null, an inline primitive, or a reference to an object.
struct Value {
  ValueKind kind = ValueKind::Null;
  PrimitiveType type = PrimitiveType::None;
  std::int32_t id = 0;      // Reference: the object's id
  std::uint64_t bits = 0;   // Primitive payload; Reference: the object's index once resolved

  bool IsNull() const { return kind == ValueKind::Null; }
  bool IsPrimitive() const { return kind == ValueKind::Primitive; }
  bool IsReference() const { return kind == ValueKind::Reference; }
  bool AsBool() const { return bits != 0; }
  std::int64_t AsInt() const { return static_cast<std::int64_t>(bits); }
  std::uint64_t AsUInt() const { return bits; }
  float AsFloat() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
  double AsDouble() const { return std::bit_cast<double>(bits); }
  char32_t AsChar() const { return static_cast<char32_t>(bits); }
};

enum class ObjectKind : std::uint8_t { Class, String, Array };

struct Object {
  ObjectKind kind = ObjectKind::Class;
  std::int32_t id = 0;
  std::uint64_t offset = 0;  // where its record starts
  // Class
  std::uint32_t classIndex = 0;
  std::uint32_t valuesBegin = 0;  // into Graph::values, one per member
  // Array
  TypeSpec element;
  std::uint32_t length = 0;
  bool rawElements = false;      // fixed-size primitives kept as their little-endian bytes
  std::uint32_t rawBegin = 0;    // into Graph::raw
  std::vector<Value> elements;   // when !rawElements
  // String
  std::string text;
};

struct Graph {
  std::int32_t rootId = 0;
  std::int32_t headerId = 0;
  std::vector<Library> libraries;
  std::vector<ClassInfo> classes;
  std::vector<Object> objects;   // in stream order
  std::vector<Value> values;     // class member values, in blocks
  std::vector<std::uint8_t> raw; // primitive array elements
  std::vector<std::string> decimals;  // Decimal values are text; Value::bits indexes here
  std::uint64_t endOffset = 0;   // offset just past the end record

  /// The object with this id, or nullptr.
  const Object* Find(std::int32_t id) const;
  const Object* Root() const { return Find(rootId); }
  /// The object a resolved reference points at, or nullptr for anything else.
  const Object* Target(const Value& v) const;
  const ClassInfo& ClassOf(const Object& o) const { return classes[o.classIndex]; }
  std::span<const Value> Members(const Object& o) const;
  /// Element i of an array (primitive arrays are decoded from their bytes).
  Value Element(const Object& array, std::uint32_t i) const;
  const Library* FindLibrary(std::int32_t id) const;

  /// (id, object index), sorted by id; filled by the reader.
  std::vector<std::pair<std::int32_t, std::uint32_t>> index;
};

}  // namespace nrbf
