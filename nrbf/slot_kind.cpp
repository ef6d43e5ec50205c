/*
 * Supplies the phrases that ReferenceResolver joins into its message when a reference's target
 * does not fit the slot.
 */
#include "nrbf/slot_kind.h"

namespace nrbf::detail {

std::string_view SlotKindName(SlotKind kind) {
  switch (kind) {
    case SlotKind::None:
      return "an inline primitive";
    case SlotKind::Any:
      return "any object";
    case SlotKind::String:
      return "a string";
    case SlotKind::ClassOrArray:
      return "a class object";
    case SlotKind::ObjectArray:
      return "an object array";
    case SlotKind::StringArray:
      return "a string array";
    case SlotKind::PrimitiveArray:
      return "a primitive array";
  }
  // Reached only if kind holds a number outside the enum.
  return "?";
}

std::string_view ObjectKindName(const Object& o) {
  switch (o.kind) {
    case ObjectKind::Class:
      return "a class object";
    case ObjectKind::String:
      return "a string";
    case ObjectKind::Array:
      // The element type is not named, so a message can say an object is "an array" where the slot
      // wants "a string array".
      return "an array";
  }
  return "?";
}

}  // namespace nrbf::detail
