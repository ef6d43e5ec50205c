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
  std::int32_t id = 0;     // Reference: the object's id
  std::uint64_t bits = 0;  // Primitive payload; Reference: the object's index once resolved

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

/// One object: its text, members or elements live in the graph's pools.
struct Object {
  ObjectKind kind = ObjectKind::Class;
  bool rawElements = false;                              // Array of fixed-size primitives, kept as little-endian bytes
  BinaryType elementType = BinaryType::Object;           // Array
  PrimitiveType elementPrimitive = PrimitiveType::None;  // Array of primitives
  std::int32_t id = 0;
  std::uint64_t offset = 0;        // where its record starts
  std::uint32_t classIndex = 0;    // Class: into Graph::classes
  std::uint32_t valuesBegin = 0;   // Class: its member values in Graph::values
  std::uint32_t length = 0;        // Array
  std::uint32_t data = 0;          // String: Graph::strings; Array: Graph::raw offset or Graph::arrays index
  std::uint32_t elementClass = 0;  // Array of class elements: 1 + index into Graph::typeNames
  std::int32_t elementLibrary = 0;
};

struct Graph {
  std::int32_t rootId = 0;
  std::int32_t headerId = 0;
  std::vector<Library> libraries;  // sorted by id
  std::vector<ClassInfo> classes;
  std::vector<Object> objects;             // in stream order
  std::vector<Value> values;               // class member values, one block per class object
  std::vector<std::vector<Value>> arrays;  // elements of arrays that are not raw
  std::vector<std::uint8_t> raw;           // elements of raw primitive arrays
  std::vector<std::string> strings;
  std::vector<std::string> typeNames;
  std::vector<std::string> decimals;  // Decimal values are text; Value::bits indexes here
  std::uint64_t endOffset = 0;        // offset just past the end record

  /// The object with this id, or nullptr.
  const Object* Find(std::int32_t id) const;
  const Object* Root() const { return Find(rootId); }
  /// The object a reference value points at, or nullptr for anything else.
  const Object* Target(const Value& v) const;
  const ClassInfo& ClassOf(const Object& o) const { return classes[o.classIndex]; }
  std::span<const Value> Members(const Object& o) const;
  /// Element i of an array (primitive arrays are decoded from their bytes).
  Value Element(const Object& array, std::uint32_t i) const;
  /// The text of a string object, or "" for anything else.
  std::string_view Text(const Object& o) const;
  /// The declared element type of an array.
  TypeSpec ElementType(const Object& array) const;
  /// The element class name of an array of class elements, or "".
  std::string_view ElementClassName(const Object& array) const;
  const Library* FindLibrary(std::int32_t id) const;

  // Filled by the reader: dense ids use byId (id - 1 -> index + 1), sparse ones the sorted index.
  std::vector<std::uint32_t> byId;
  std::vector<std::pair<std::int32_t, std::uint32_t>> index;
};

}  // namespace nrbf
