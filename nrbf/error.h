#pragma once
// Codec errors: a code from one table, the byte offset where the problem was found, and detail.
#include <cstdint>
#include <string>
#include <string_view>

namespace nrbf {

enum class ErrorCode : std::uint8_t {
  Truncated,
  FileTooLarge,
  TooManyRecords,
  TooManyValues,
  MissingHeader,
  BadHeader,
  InvalidRecordType,
  UnsupportedRecord,
  MethodCallRefused,
  UnexpectedRecord,
  BadStringLength,
  StringTooLong,
  InvalidUtf8,
  BadBinaryType,
  BadPrimitiveType,
  TooManyMembers,
  DuplicateMemberName,
  BadId,
  DuplicateId,
  UnknownClass,
  UnknownLibrary,
  MissingObject,
  WrongReferenceKind,
  ReferenceCycle,
  NestingTooDeep,
  BadArrayLength,
  BadNullRun,
  MissingRoot,
  MissingEnd,
  // Binding a graph to a record.
  UnexpectedClass,
  MissingMember,
  WrongMemberType,
  UnexpectedNull,
  BadList,
};

/// The fixed message of a code ("the file ends too early").
std::string_view ErrorMessage(ErrorCode code);
/// A short stable name of a code ("Truncated"), for logs and tests.
std::string_view ErrorCodeName(ErrorCode code);

struct Error {
  ErrorCode code = ErrorCode::Truncated;
  std::uint64_t offset = 0;
  std::string detail;

  /// "offset 12: the file ends too early (needs 4 bytes, 2 left)".
  std::string Text() const;
};

}  // namespace nrbf
