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
    case PrimitiveType::None:
      break;
  }
  return "?";
}

std::string_view PrimitiveShortName(PrimitiveType t) {
  std::string_view full = PrimitiveTypeName(t);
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

std::string_view RecordTypeName(std::uint8_t recordType) {
  switch (recordType) {
    case 0:
      return "serialization header";
    case 1:
      return "class with id";
    case 2:
      return "system class with members";
    case 3:
      return "class with members";
    case 4:
      return "system class with members and types";
    case 5:
      return "class with members and types";
    case 6:
      return "object string";
    case 7:
      return "binary array";
    case 8:
      return "member primitive typed";
    case 9:
      return "member reference";
    case 10:
      return "object null";
    case 11:
      return "message end";
    case 12:
      return "library";
    case 13:
      return "null multiple 256";
    case 14:
      return "null multiple";
    case 15:
      return "array of primitives";
    case 16:
      return "array of objects";
    case 17:
      return "array of strings";
    case 21:
      return "method call";
    case 22:
      return "method return";
    default:
      return "invalid record";
  }
}

}  // namespace nrbf
