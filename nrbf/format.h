#pragma once
// The vocabulary of the MS-NRBF stream: record, binary and primitive type bytes.
#include <cstdint>
#include <string_view>

namespace nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

/// The largest array length the platform allows.
inline constexpr std::int32_t kMaxArrayLength = 2'147'483'591;

/// The platform's core library, named in the list type of primitive elements.
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

/// True for the primitive type bytes that carry a value (1-16 without 4).
constexpr bool IsValuePrimitive(std::uint8_t b) { return b >= 1 && b <= 16 && b != 4; }
constexpr bool IsBinaryType(std::uint8_t b) { return b <= 7; }

/// Bytes of a fixed-size primitive, or 0 for the variable-size ones (Char, Decimal).
constexpr int PrimitiveSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;
  }
}

/// The platform's type name of a primitive ("System.Int32").
std::string_view PrimitiveTypeName(PrimitiveType t);
/// Short names for messages and the save inspector ("Int32").
std::string_view PrimitiveShortName(PrimitiveType t);
std::string_view BinaryTypeName(BinaryType t);
/// Also names the bytes that are no record type ("invalid record").
std::string_view RecordTypeName(RecordType recordType);

}  // namespace nrbf
