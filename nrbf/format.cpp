/*
 * Maps the format's enum values to text for people to read. Each switch returns a literal, so the
 * views never expire, and a value outside the enum falls through to a fallback text instead of
 * failing. That matters because a type byte can be cast to an enum without being checked first.
 * The switches have no default case, which lets a compiler that warns about unhandled enumerators
 * point out a missing name.
 */
#include "nrbf/format.h"

namespace nrbf {

std::string_view PrimitiveTypeName(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
      return "System.Boolean";
    case PrimitiveType::Byte:
      return "System.Byte";
    case PrimitiveType::Char:
      return "System.Char";
    case PrimitiveType::Decimal:
      return "System.Decimal";
    case PrimitiveType::Double:
      return "System.Double";
    case PrimitiveType::Int16:
      return "System.Int16";
    case PrimitiveType::Int32:
      return "System.Int32";
    case PrimitiveType::Int64:
      return "System.Int64";
    case PrimitiveType::SByte:
      return "System.SByte";
    case PrimitiveType::Single:
      return "System.Single";
    case PrimitiveType::TimeSpan:
      return "System.TimeSpan";
    case PrimitiveType::DateTime:
      return "System.DateTime";
    case PrimitiveType::UInt16:
      return "System.UInt16";
    case PrimitiveType::UInt32:
      return "System.UInt32";
    case PrimitiveType::UInt64:
      return "System.UInt64";
    // None names no type, so it shares the "?" of unknown values.
    case PrimitiveType::None:
      break;
  }
  return "?";
}

// Cuts off "System.", which is 7 characters, so "System.Int32" gives "Int32". This relies on every
// full name having that prefix.
std::string_view PrimitiveShortName(PrimitiveType t) {
  std::string_view full = PrimitiveTypeName(t);
  // The "?" fallback is shorter than the prefix and is returned whole; substr(7) on it would
  // throw.
  return full.size() > 7 ? full.substr(7) : full;
}

std::string_view BinaryTypeName(BinaryType t) {
  switch (t) {
    case BinaryType::Primitive:
      return "Primitive";
    case BinaryType::String:
      return "String";
    case BinaryType::Object:
      return "Object";
    case BinaryType::SystemClass:
      return "SystemClass";
    case BinaryType::Class:
      return "Class";
    case BinaryType::ObjectArray:
      return "ObjectArray";
    case BinaryType::StringArray:
      return "StringArray";
    case BinaryType::PrimitiveArray:
      return "PrimitiveArray";
  }
  return "?";
}

// Gives lower-case phrases that fit into a sentence, not the enumerators' spelling: BinaryLibrary
// becomes "library".
std::string_view RecordTypeName(RecordType recordType) {
  switch (recordType) {
    case RecordType::SerializedStreamHeader:
      return "serialization header";
    case RecordType::ClassWithId:
      return "class with id";
    case RecordType::SystemClassWithMembers:
      return "system class with members";
    case RecordType::ClassWithMembers:
      return "class with members";
    case RecordType::SystemClassWithMembersAndTypes:
      return "system class with members and types";
    case RecordType::ClassWithMembersAndTypes:
      return "class with members and types";
    case RecordType::BinaryObjectString:
      return "object string";
    case RecordType::BinaryArray:
      return "binary array";
    case RecordType::MemberPrimitiveTyped:
      return "member primitive typed";
    case RecordType::MemberReference:
      return "member reference";
    case RecordType::ObjectNull:
      return "object null";
    case RecordType::MessageEnd:
      return "message end";
    case RecordType::BinaryLibrary:
      return "library";
    case RecordType::ObjectNullMultiple256:
      return "null multiple 256";
    case RecordType::ObjectNullMultiple:
      return "null multiple";
    case RecordType::ArraySinglePrimitive:
      return "array of primitives";
    case RecordType::ArraySingleObject:
      return "array of objects";
    case RecordType::ArraySingleString:
      return "array of strings";
    case RecordType::MethodCall:
      return "method call";
    case RecordType::MethodReturn:
      return "method return";
  }
  // Reached by a byte that matches no record type, so the result can be put in a message without
  // checking the value first.
  return "invalid record";
}

}  // namespace nrbf
