#pragma once
// What a member or element slot accepts when it holds an object, inline or by reference. The
// reader checks inline objects as they arrive and references once their targets are known.
#include <cstdint>
#include <string_view>

#include "nrbf/graph.h"

namespace nrbf::detail {

enum class SlotKind : std::uint8_t { None, Any, String, ClassOrArray, ObjectArray, StringArray, PrimitiveArray };

/// The kind a slot of this declared type accepts; None for an inline primitive.
inline SlotKind SlotKindOf(BinaryType t) {
  switch (t) {
    case BinaryType::Primitive:
      return SlotKind::None;
    case BinaryType::String:
      return SlotKind::String;
    case BinaryType::Object:
      return SlotKind::Any;
    case BinaryType::SystemClass:
    case BinaryType::Class:
      return SlotKind::ClassOrArray;
    case BinaryType::ObjectArray:
      return SlotKind::ObjectArray;
    case BinaryType::StringArray:
      return SlotKind::StringArray;
    case BinaryType::PrimitiveArray:
      return SlotKind::PrimitiveArray;
  }
  return SlotKind::Any;
}

/// True when o may fill a slot of this kind; pt is the element type a primitive array slot wants.
inline bool Accepts(SlotKind kind, PrimitiveType pt, const Object& o) {
  switch (kind) {
    case SlotKind::None:
      return false;
    case SlotKind::Any:
      return true;
    case SlotKind::String:
      return o.kind == ObjectKind::String;
    case SlotKind::ClassOrArray:
      return o.kind == ObjectKind::Class || o.kind == ObjectKind::Array;
    case SlotKind::ObjectArray:
      return o.kind == ObjectKind::Array && o.elementType == BinaryType::Object;
    case SlotKind::StringArray:
      return o.kind == ObjectKind::Array && o.elementType == BinaryType::String;
    case SlotKind::PrimitiveArray:
      return o.kind == ObjectKind::Array && o.elementType == BinaryType::Primitive && o.elementPrimitive == pt;
  }
  return false;
}

/// What a slot of this kind wants, for messages ("a string array").
std::string_view SlotKindName(SlotKind kind);
/// What an object is, for messages ("an array").
std::string_view ObjectKindName(const Object& o);

}  // namespace nrbf::detail
