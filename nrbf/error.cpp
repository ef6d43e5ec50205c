/*
 * Turns error codes into fixed text and formats an Error as one readable line. A constant table
 * holds the name and message of each code, and two compile-time checks tie its size and order to
 * the enum, so a lookup is a plain index by the code's number and not a search. The public
 * functions share that lookup: one returns the message, one the name, and Error::Text puts the
 * message between the offset and the optional detail.
 */
#include "nrbf/error.h"

#include <iterator>

namespace nrbf {
namespace {
struct Entry {
  ErrorCode code;
  // Both views point at string literals, so what ErrorMessage and ErrorCodeName return stays valid
  // for the whole program.
  std::string_view name;
  std::string_view message;
};

// One row per code, in the enum's order.
constexpr Entry kTable[] = {
    {ErrorCode::Truncated, "Truncated", "the file ends too early"},
    {ErrorCode::FileTooLarge, "FileTooLarge", "the file is larger than the size cap"},
    {ErrorCode::TooManyRecords, "TooManyRecords", "the file holds more records than the cap"},
    {ErrorCode::TooManyValues, "TooManyValues", "the file holds more values than the cap"},
    {ErrorCode::MissingHeader, "MissingHeader", "the file does not start with a serialization header"},
    {ErrorCode::BadHeader, "BadHeader", "the serialization header is invalid"},
    {ErrorCode::InvalidRecordType, "InvalidRecordType", "unknown record type"},
    {ErrorCode::UnsupportedRecord, "UnsupportedRecord", "record kind not supported in save files"},
    {ErrorCode::MethodCallRefused, "MethodCallRefused", "method-call records are refused"},
    {ErrorCode::UnexpectedRecord, "UnexpectedRecord", "record not allowed here"},
    {ErrorCode::BadStringLength, "BadStringLength", "invalid string length prefix"},
    {ErrorCode::StringTooLong, "StringTooLong", "string longer than the cap"},
    {ErrorCode::InvalidUtf8, "InvalidUtf8", "text is not valid UTF-8"},
    {ErrorCode::BadBinaryType, "BadBinaryType", "invalid binary type"},
    {ErrorCode::BadPrimitiveType, "BadPrimitiveType", "invalid primitive type"},
    {ErrorCode::TooManyMembers, "TooManyMembers", "invalid member count"},
    {ErrorCode::DuplicateMemberName, "DuplicateMemberName", "a class names one member twice"},
    {ErrorCode::BadId, "BadId", "invalid object id"},
    {ErrorCode::DuplicateId, "DuplicateId", "an id is used twice"},
    {ErrorCode::UnknownClass, "UnknownClass", "class id refers to no earlier class record"},
    {ErrorCode::UnknownLibrary, "UnknownLibrary", "library id refers to no library record"},
    {ErrorCode::MissingObject, "MissingObject", "reference to an object that never appears"},
    {ErrorCode::WrongReferenceKind, "WrongReferenceKind", "value of the wrong kind for its slot"},
    {ErrorCode::ReferenceCycle, "ReferenceCycle", "objects refer to each other in a cycle"},
    {ErrorCode::NestingTooDeep, "NestingTooDeep", "objects nest deeper than the cap"},
    {ErrorCode::BadArrayLength, "BadArrayLength", "invalid array length"},
    {ErrorCode::BadNullRun, "BadNullRun", "invalid run of nulls"},
    {ErrorCode::MissingRoot, "MissingRoot", "the root object never appears"},
    {ErrorCode::MissingEnd, "MissingEnd", "the file ends before the end record"},
    {ErrorCode::UnexpectedClass, "UnexpectedClass", "object of an unexpected class"},
    {ErrorCode::MissingMember, "MissingMember", "a member of the record is missing"},
    {ErrorCode::WrongMemberType, "WrongMemberType", "a member has the wrong type"},
    {ErrorCode::UnexpectedNull, "UnexpectedNull", "null where a value is required"},
    {ErrorCode::BadList, "BadList", "invalid list object"},
};
// BadList is 33 and the table has 34 rows. The count hangs on BadList being the enum's last code:
// when a code is added after it, name the new last code here too.
static_assert(std::size(kTable) == static_cast<std::size_t>(ErrorCode::BadList) + 1,
              "kTable needs one row per ErrorCode: add the new code's row");

// Find looks rows up by code, so row i must hold code i.
constexpr bool RowsInCodeOrder() {
  // The size check alone would let two swapped rows through, and each code would then show the
  // other's text.
  for (std::size_t i = 0; i < std::size(kTable); ++i)
    if (static_cast<std::size_t>(kTable[i].code) != i) return false;
  return true;
}
static_assert(RowsInCodeOrder(), "kTable rows must follow ErrorCode's order: move the row to its code's place");

const Entry& Find(ErrorCode code) {
  auto i = static_cast<std::size_t>(code);
  // Returned for a number outside the enum, such as one made by a cast. Its code field is only a
  // filler, as the callers read just name and message.
  static constexpr Entry kUnknown{ErrorCode::Truncated, "Unknown", "unknown error"};
  return i < std::size(kTable) ? kTable[i] : kUnknown;
}
}  // namespace

std::string_view ErrorMessage(ErrorCode code) { return Find(code).message; }
std::string_view ErrorCodeName(ErrorCode code) { return Find(code).name; }

std::string Error::Text() const {
  std::string s = "offset " + std::to_string(offset) + ": ";
  s += ErrorMessage(code);
  // Without detail the brackets are left out: a default Error gives "offset 0: the file ends too
  // early".
  if (!detail.empty()) {
    s += " (";
    s += detail;
    s += ")";
  }
  return s;
}

}  // namespace nrbf
