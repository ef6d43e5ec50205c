/*
 * Decodes a binary object graph stream of the .NET remoting format into a Graph, or returns an
 * error with the offset where it was found. ReadGraph builds a Parser, whose Parse checks the
 * header and then takes records until the end record. Nesting is held in an explicit stack of
 * frames rather than in recursion: FillSlots fills the top frame until it is full or an inline
 * object interrupts it. References are only noted while parsing, and Run has them resolved after
 * the end record. Objects, values and texts refer to each other by index, because the vectors that
 * hold them move as they grow.
 */
#include "nrbf/reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>

#include "nrbf/reference_resolver.h"

namespace nrbf {

// Fixed copies stream bytes straight into integers, so a big-endian host would get multi-byte
// numbers reversed.
static_assert(std::endian::native == std::endian::little, "the stream is little-endian; add byte swaps");

// Strict check: the lead byte gives the length, the continuation bytes build the code point, and
// the code point is then tested for range. Overlong forms, surrogates, cut-off sequences and
// values above 0x10FFFF fail; empty input passes.
bool IsValidUtf8(std::span<const std::uint8_t> s) {
  std::size_t i = 0, n = s.size();
  while (i < n) {
    // Names and keys are mostly ASCII: skip eight such bytes at a time.
    if (n - i >= 8) {
      std::uint64_t w;
      // Copied with memcpy because the text can start at an unaligned address.
      std::memcpy(&w, s.data() + i, 8);
      // The mask holds the top bit of each byte, so zero means eight ASCII bytes. Otherwise the
      // code below steps over one character and the loop tries the next eight.
      if (!(w & 0x8080808080808080ull)) {
        i += 8;
        continue;
      }
    }
    std::uint8_t c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    // Leads 0xC0 and 0xC1 could only spell values below 0x80, so they are refused here. That is
    // why the range test after the loop has no two-byte case.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Must come before the continuation bytes are read, since a sequence may be cut off by the end
    // of the text.
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      std::uint8_t cc = s[i + k];
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits. E2 82 AC starts as 0x2, becomes 0x82 and ends as
      // 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // E0 80 80 yields 0, which is overlong for three bytes, and F4 90 80 80 yields 0x110000, which
    // is past the last code point.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

namespace {

using detail::Accepts;
using detail::LibraryUse;
using detail::ObjectKindName;
using detail::PendingRef;
using detail::ReferenceResolver;
using detail::SlotKind;
using detail::SlotKindName;
using detail::SlotKindOf;

// Holds the state of a single read. The input is borrowed, not copied, so the bytes must outlive
// the parser, and Run moves the graph out, so it is meant to be called once.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, const Limits& limits)
      : p_(bytes.data()), n_(bytes.size()), lim_(limits) {}

  Result<Graph> Run() {
    if (!Parse()) return err_;
    // While parsing, the vector is longer than the blocks handed out. Cutting it to valuesUsed_
    // leaves just the members of real objects.
    g_.values.resize(valuesUsed_);
    // Has to wait for the whole stream, because a reference may name an object that is written
    // later.
    if (!resolver_.Resolve(g_, err_)) return err_;
    return std::move(g_);
  }

 private:
  // An object whose slots are still being read. object indexes g_.objects, next is the slot to
  // fill, and the frame is finished when next equals count.
  struct Frame {
    std::uint32_t object;
    std::uint32_t next;
    std::uint32_t count;
    bool array;
  };
  // What a slot was declared to hold. A binaryType of Primitive means a bare value follows in the
  // stream; other types are followed by a record.
  struct Slot {
    BinaryType binaryType;
    PrimitiveType primitive;
  };
  // The top frame while FillSlots runs, held in locals. Nothing in that loop grows the frame
  // stack, the member values or the slot plans (only inline objects do, and they end the loop),
  // so the frame is written back once, when the loop stops.
  struct SlotCursor {
    std::uint32_t object;
    std::uint32_t next;
    std::uint32_t count;
    bool array;
    std::uint32_t valuesBegin;
    std::uint32_t data;
    BinaryType elementType;
    PrimitiveType elementPrimitive;
    const Slot* plan;  // class members; nullptr for arrays

    // Built from fields: with a Slot member the compiler selects its address and keeps the whole
    // cursor in memory, which costs the general reader about a fifth of its speed.
    Slot Current() const { return array ? Slot{elementType, elementPrimitive} : plan[next]; }
  };

  // ---- errors and bytes -------------------------------------------------------------------
  [[gnu::noinline, gnu::cold]] bool Fail(ErrorCode code, std::uint64_t offset, std::string detail = {}) {
    // Returns false so that callers can write "return Fail(...)" and unwind to Run, which returns
    // err_. A later call replaces the earlier error, which Header uses when the first byte is
    // absent.
    err_.code = code;
    err_.offset = offset;
    err_.detail = std::move(detail);
    return false;
  }
  [[gnu::noinline, gnu::cold]] bool FailTruncated(std::size_t k) {
    return Fail(ErrorCode::Truncated, pos_,
                "needs " + std::to_string(k) + " bytes, " + std::to_string(Left()) + " left");
  }
  // Cannot wrap: each advance of pos_ follows a check against the bytes left, so pos_ never passes
  // n_.
  std::size_t Left() const { return n_ - pos_; }
  bool Need(std::size_t k) {
    // Compares with the bytes left instead of adding k to pos_, so a huge k cannot overflow the
    // sum.
    if (Left() >= k) [[likely]]
      return true;
    return FailTruncated(k);
  }
  bool U8(std::uint8_t& v) {
    if (!Need(1)) return false;
    v = p_[pos_++];
    return true;
  }
  // Any byte reads: the switches refuse the values that name no record type.
  bool RecordTypeByte(RecordType& rt) {
    std::uint8_t b;
    if (!U8(b)) return false;
    rt = static_cast<RecordType>(b);
    return true;
  }
  template <typename T>
  bool Fixed(T& v) {
    if (!Need(sizeof(T))) return false;
    std::memcpy(&v, p_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  bool I32(std::int32_t& v) { return Fixed(v); }

  // Reads a length prefix and then that many bytes of UTF-8. The result is a view into the input,
  // not a copy. The prefix holds seven bits per byte, lowest group first, with the top bit set
  // while more follow: AC 02 is 44 + 2 * 128 = 300.
  bool StringView(std::string_view& out) {
    std::uint64_t at = pos_;
    std::uint32_t len = 0;
    for (int i = 0;; ++i) {
      std::uint8_t b;
      if (!U8(b)) return false;
      if (i == 4) {
        // The fifth byte may supply only bits 28 to 30. A higher bit would mean a length beyond 31
        // bits or a sixth prefix byte.
        if (b & 0xF8) return Fail(ErrorCode::BadStringLength, at, "length prefix overflows 31 bits");
        len |= static_cast<std::uint32_t>(b) << 28;
        break;
      }
      len |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    // Tested before the bytes left, so an oversized length is reported as such even when the file
    // is also too short for it.
    if (len > lim_.maxStringBytes) {
      return Fail(ErrorCode::StringTooLong, at,
                  std::to_string(len) + " bytes, cap " + std::to_string(lim_.maxStringBytes));
    }
    if (!Need(len)) return false;
    std::span<const std::uint8_t> text(p_ + pos_, len);
    if (!IsValidUtf8(text)) return Fail(ErrorCode::InvalidUtf8, at);
    out = std::string_view(reinterpret_cast<const char*>(p_ + pos_), len);
    pos_ += len;
    return true;
  }
  bool String(std::string& out) {
    std::string_view v;
    if (!StringView(v)) return false;
    out.assign(v);
    return true;
  }

  // The cap is inclusive, and the stream header already counts as the first record.
  bool CountRecord(std::uint64_t at) {
    if (++records_ <= lim_.maxRecords) [[likely]]
      return true;
    return Fail(ErrorCode::TooManyRecords, at, "cap " + std::to_string(lim_.maxRecords));
  }
  bool TakeValues(std::uint64_t count, std::uint64_t at) {
    // values_ never exceeds the cap, so the subtraction cannot wrap, while adding count first
    // could. Callers charge the declared count before they store anything.
    if (count <= lim_.maxValues - values_) [[likely]] {
      values_ += count;
      return true;
    }
    return Fail(ErrorCode::TooManyValues, at, "cap " + std::to_string(lim_.maxValues));
  }

  // ---- values -------------------------------------------------------------------------------
  bool Char(std::uint64_t& bits) {
    // A Char is one UTF-8 sequence with no length in front, so its lead byte decides how many
    // bytes to take.
    std::uint64_t at = pos_;
    std::uint8_t c;
    if (!U8(c)) return false;
    std::size_t len = c < 0x80                   ? 1
                      : (c >= 0xC2 && c <= 0xDF) ? 2
                      : (c >= 0xE0 && c <= 0xEF) ? 3
                      : (c >= 0xF0 && c <= 0xF4) ? 4
                                                 : 0;
    if (len == 0) return Fail(ErrorCode::InvalidUtf8, at, "in a Char");
    if (!Need(len - 1)) return false;
    // Starts at the lead byte, which U8 has already consumed. The full check is still needed for
    // bad continuation bytes, overlong forms and surrogates, which the lead byte alone does not
    // reveal.
    std::span<const std::uint8_t> s(p_ + at, len);
    if (!IsValidUtf8(s)) return Fail(ErrorCode::InvalidUtf8, at, "in a Char");
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    std::uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (p_[at + k] & 0x3F);
    pos_ = at + len;
    bits = cp;
    return true;
  }

  // Reads a bare value of type t into the 64 bits of v. Signed integers are sign-extended, and
  // unsigned ones and Single are zero-extended. On failure v is left partly written, which does no
  // harm because the parse ends there.
  bool Primitive(PrimitiveType t, Value& v) {
    v.kind = ValueKind::Primitive;
    v.type = t;
    switch (t) {
      case PrimitiveType::Boolean: {
        std::uint8_t b;
        if (!U8(b)) return false;
        v.bits = b != 0;
        return true;
      }
      case PrimitiveType::Byte: {
        std::uint8_t b;
        if (!U8(b)) return false;
        v.bits = b;
        return true;
      }
      case PrimitiveType::SByte: {
        std::int8_t b;
        if (!Fixed(b)) return false;
        // Widened through a signed type first, so the byte 0xFE is stored as 0xFFFFFFFFFFFFFFFE
        // and reads back as -2.
        v.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(b));
        return true;
      }
      case PrimitiveType::Int16: {
        std::int16_t x;
        if (!Fixed(x)) return false;
        v.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(x));
        return true;
      }
      case PrimitiveType::UInt16: {
        std::uint16_t x;
        if (!Fixed(x)) return false;
        v.bits = x;
        return true;
      }
      case PrimitiveType::Int32: {
        std::int32_t x;
        if (!Fixed(x)) return false;
        v.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(x));
        return true;
      }
      case PrimitiveType::UInt32:
      // A Single keeps its bit pattern in the low 32 bits; it is not converted to a double.
      case PrimitiveType::Single: {
        std::uint32_t x;
        if (!Fixed(x)) return false;
        v.bits = x;
        return true;
      }
      // These eight-byte types are stored as they stand in the stream. DateTime and TimeSpan are
      // not interpreted here.
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        return Fixed(v.bits);
      case PrimitiveType::Char:
        return Char(v.bits);
      // A Decimal is text in the stream. The text goes to g_.decimals and bits holds its index,
      // taken before the push.
      case PrimitiveType::Decimal: {
        std::string text;
        if (!String(text)) return false;
        v.bits = g_.decimals.size();
        g_.decimals.push_back(std::move(text));
        return true;
      }
      case PrimitiveType::None:
        break;
    }
    return Fail(ErrorCode::BadPrimitiveType, pos_, std::to_string(static_cast<int>(t)));
  }

  // Checks the byte before the cast, so the type passed on to Primitive is one that has a value
  // encoding.
  bool PrimitiveTypeByte(PrimitiveType& t) {
    std::uint64_t at = pos_;
    std::uint8_t b;
    if (!U8(b)) return false;
    if (!IsValuePrimitive(b)) return Fail(ErrorCode::BadPrimitiveType, at, std::to_string(b));
    t = static_cast<PrimitiveType>(b);
    return true;
  }

  bool BinaryTypeByte(BinaryType& t) {
    std::uint64_t at = pos_;
    std::uint8_t b;
    if (!U8(b)) return false;
    if (!IsBinaryType(b)) return Fail(ErrorCode::BadBinaryType, at, std::to_string(b));
    t = static_cast<BinaryType>(b);
    return true;
  }

  // ---- ids and records ----------------------------------------------------------------------
  bool NewObject(ObjectKind kind, std::int32_t id, std::uint64_t at, std::uint32_t& index) {
    if (id == 0) return Fail(ErrorCode::BadId, at, "object id 0");
    // The stack size is the number of objects still open around this one. Since each object is
    // made here, the cap also applies to strings and empty arrays, which push no frame.
    if (stack_.size() >= lim_.maxNesting) [[unlikely]] {
      return Fail(ErrorCode::NestingTooDeep, at, "cap " + std::to_string(lim_.maxNesting));
    }
    index = static_cast<std::uint32_t>(g_.objects.size());
    // May move the whole vector, so a reference to an Object taken before this call must not be
    // used after it. Callers receive an index instead.
    Object& o = g_.objects.emplace_back();
    o.kind = kind;
    o.id = id;
    o.offset = at;
    resolver_.NoteId(id);
    return true;
  }

  bool Library(std::uint64_t at) {
    std::int32_t id;
    if (!I32(id)) return false;
    if (id == 0) return Fail(ErrorCode::BadId, at, "library id 0");
    std::string name;
    if (!String(name)) return false;
    // The map stores the index the library is about to get, so this has to run before the
    // push_back below.
    if (!resolver_.libraryById.emplace(id, static_cast<std::uint32_t>(g_.libraries.size())).second) {
      return Fail(ErrorCode::DuplicateId, at, "library id " + std::to_string(id));
    }
    g_.libraries.push_back({id, std::move(name)});
    return true;
  }

  // Only notes the id and where it was used; whether a library with that id exists is not decided
  // here.
  void UseLibrary(std::int32_t id, std::uint64_t at) { resolver_.libraryUses.push_back({id, at}); }

  // Reads what follows a binary type byte, so t.binaryType must be set already. Types without
  // extra data consume nothing.
  bool TypeInfo(TypeSpec& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return PrimitiveTypeByte(t.primitive);
      case BinaryType::SystemClass:
        return String(t.className);
      case BinaryType::Class: {
        // A library use made here is reported at the start of the class name, not at the library
        // id after it.
        std::uint64_t at = pos_;
        if (!String(t.className) || !I32(t.libraryId)) return false;
        UseLibrary(t.libraryId, at);
        return true;
      }
      default:
        return true;
    }
  }

  bool CheckMemberNames(const ClassInfo& c, std::uint64_t at) {
    const auto& m = c.members;
    // Small classes are compared pair by pair, at most 120 comparisons, without allocating. Larger
    // ones sort views of the names so that equal names become neighbours.
    if (m.size() <= 16) {
      for (std::size_t i = 0; i < m.size(); ++i)
        for (std::size_t k = i + 1; k < m.size(); ++k)
          if (m[i].name == m[k].name) return Fail(ErrorCode::DuplicateMemberName, at, c.name + "." + m[i].name);
      return true;
    }
    std::vector<std::string_view> names;
    names.reserve(m.size());
    // The views point into c.members, so the members must stay untouched until the search is done.
    for (const auto& x : m) names.push_back(x.name);
    std::sort(names.begin(), names.end());
    auto dup = std::adjacent_find(names.begin(), names.end());
    if (dup != names.end()) return Fail(ErrorCode::DuplicateMemberName, at, c.name + "." + std::string(*dup));
    return true;
  }

  // The class of a "class with id" record: one read before under this metadata id.
  bool EarlierClass(std::uint64_t at, std::uint32_t& classIndex) {
    std::int32_t metadataId;
    if (!I32(metadataId)) return false;
    // Runs of objects of one class skip the map lookup. Zero means nothing is remembered yet, and
    // it cannot be a real class because NewClass refuses id 0.
    if (metadataId == lastMetadataId_ && lastMetadataId_ != 0) {
      classIndex = lastClassIndex_;
      return true;
    }
    auto it = classById_.find(metadataId);
    if (it == classById_.end()) return Fail(ErrorCode::UnknownClass, at, "metadata id " + std::to_string(metadataId));
    classIndex = it->second;
    return true;
  }

  // The class a record with members and types (4, 5) declares, registered under the object's id.
  bool NewClass(RecordType rt, std::int32_t id, std::uint64_t at, std::uint32_t& classIndex) {
    ClassInfo c;
    c.system = rt == RecordType::SystemClassWithMembersAndTypes;
    c.metadataId = id;
    std::int32_t count;
    if (!String(c.name)) return false;
    std::uint64_t countAt = pos_;
    if (!I32(count)) return false;
    if (count < 0 || static_cast<std::uint32_t>(count) > lim_.maxMembers) {
      return Fail(ErrorCode::TooManyMembers, countAt,
                  std::to_string(count) + ", cap " + std::to_string(lim_.maxMembers));
    }
    // Each member needs at least a name byte and a type byte.
    if (static_cast<std::uint64_t>(count) * 2 > Left())
      return Fail(ErrorCode::Truncated, countAt, std::to_string(count) + " members");
    c.members.resize(static_cast<std::size_t>(count));
    // The stream lists all names, then all type bytes, then all extra type data, so the three
    // loops cannot be merged into one pass per member.
    for (auto& m : c.members)
      if (!String(m.name)) return false;
    for (auto& m : c.members)
      if (!BinaryTypeByte(m.type.binaryType)) return false;
    for (auto& m : c.members)
      if (!TypeInfo(m.type)) return false;
    // Only this record type ends with a library id. It comes after all the member data, so it
    // cannot be read earlier.
    if (rt == RecordType::ClassWithMembersAndTypes) {
      std::uint64_t libAt = pos_;
      if (!I32(c.libraryId)) return false;
      UseLibrary(c.libraryId, libAt);
    }
    if (!CheckMemberNames(c, at)) return false;
    classIndex = static_cast<std::uint32_t>(g_.classes.size());
    if (id == 0) return Fail(ErrorCode::BadId, at, "object id 0");
    // Registered under the id of the object that declares it. Later "class with id" records name
    // the class by that id.
    if (!classById_.emplace(id, classIndex).second)
      return Fail(ErrorCode::DuplicateId, at, "class id " + std::to_string(id));
    // planBegin_ and g_.classes grow together, so one class index serves both. If the first class
    // has three members, its plan starts at 0 and the next one at 3.
    planBegin_.push_back(static_cast<std::uint32_t>(slots_.size()));
    for (const auto& m : c.members) slots_.push_back({m.type.binaryType, m.type.primitive});
    g_.classes.push_back(std::move(c));
    return true;
  }

  // Reads a class record (1, 4, 5), creates its object and pushes its frame.
  bool ClassRecord(RecordType rt, std::uint64_t at, std::uint32_t& index) {
    std::int32_t id;
    if (!I32(id)) return false;
    std::uint32_t classIndex = 0;
    // The first id is the new object's own in each case. A "class with id" record has the metadata
    // id next, while the other two declare the class under the object's id.
    if (!(rt == RecordType::ClassWithId ? EarlierClass(at, classIndex) : NewClass(rt, id, at, classIndex)))
      return false;
    // Also set after a new declaration, so a following "class with id" record that names it finds
    // it without the map.
    lastMetadataId_ = g_.classes[classIndex].metadataId;
    lastClassIndex_ = classIndex;
    std::size_t count = g_.classes[classIndex].members.size();
    // A member value takes at least one byte, as null runs are refused among class members. A
    // larger count can't be satisfied and fails before values are allocated for it.
    if (count > Left()) return Fail(ErrorCode::Truncated, pos_, std::to_string(count) + " member values");
    if (!TakeValues(count, at) || !NewObject(ObjectKind::Class, id, at, index)) return false;
    Object& o = g_.objects[index];
    o.classIndex = classIndex;
    // The whole block is claimed before any member is read. Objects written inline in these
    // members get blocks behind it, so the members of one object stay contiguous.
    o.valuesBegin = static_cast<std::uint32_t>(valuesUsed_);
    // Blocks are handed out from values kept larger than needed (null-filled); Run trims it.
    if (g_.values.size() - valuesUsed_ < count) g_.values.resize(std::max(g_.values.size() * 2, valuesUsed_ + count));
    valuesUsed_ += count;
    if (count > 0) PushFrame(index, static_cast<std::uint32_t>(count), false);
    return true;
  }

  bool StringRecord(std::uint64_t at, std::uint32_t& index) {
    std::int32_t id;
    std::string_view text;
    if (!I32(id) || !StringView(text) || !NewObject(ObjectKind::String, id, at, index)) return false;
    // Index of the text that the next line appends.
    g_.objects[index].data = static_cast<std::uint32_t>(g_.strings.size());
    g_.strings.emplace_back(text);
    return true;
  }

  bool ArrayLength(std::int32_t& len) {
    std::uint64_t at = pos_;
    if (!I32(len)) return false;
    // After this check the length is not negative, so callers can cast it to an unsigned type.
    if (len < 0 || len > kMaxArrayLength) return Fail(ErrorCode::BadArrayLength, at, std::to_string(len));
    return true;
  }

  // Elements that are primitives follow the array record directly.
  bool PrimitiveElements(std::uint32_t index, std::uint64_t at) {
    Object& o = g_.objects[index];
    std::uint32_t len = o.length;
    int size = PrimitiveSize(o.elementPrimitive);
    // A positive size means fixed-width elements, which can be checked and copied as one block.
    if (size > 0) {
      // Multiplied in 64 bits so the product cannot wrap. 1000 Int32 elements need 4000 bytes.
      std::uint64_t bytes = static_cast<std::uint64_t>(len) * static_cast<std::uint64_t>(size);
      if (bytes > Left()) {
        return Fail(ErrorCode::BadArrayLength, at,
                    std::to_string(len) + " " + std::string(PrimitiveShortName(o.elementPrimitive)) + " need " +
                        std::to_string(bytes) + " bytes, " + std::to_string(Left()) + " left");
      }
      // Tells how to read data: with raw elements it is a byte offset into g_.raw, otherwise an
      // index into g_.arrays. Raw elements are not charged to the value cap, as the input size
      // already bounds them.
      o.rawElements = true;
      o.data = static_cast<std::uint32_t>(g_.raw.size());
      g_.raw.insert(g_.raw.end(), p_ + pos_, p_ + pos_ + bytes);
      pos_ += bytes;
      return true;
    }
    // Char and Decimal take at least one byte each.
    if (len > Left())
      return Fail(ErrorCode::BadArrayLength, at,
                  std::to_string(len) + " elements, " + std::to_string(Left()) + " bytes left");
    if (!TakeValues(len, at)) return false;
    o.data = static_cast<std::uint32_t>(g_.arrays.size());
    PrimitiveType t = o.elementPrimitive;
    // The reference stays valid through the loop because Primitive appends to g_.decimals but not
    // to g_.arrays.
    std::vector<Value>& el = g_.arrays.emplace_back(len);
    for (auto& v : el)
      if (!Primitive(t, v)) return false;
    return true;
  }

  // The rank, length and element type of a binary array (7); only single-dimension ones are read.
  bool BinaryArrayHeader(std::int32_t& len, TypeSpec& element) {
    std::uint64_t kindAt = pos_;
    std::uint8_t kind;
    std::int32_t rank;
    if (!U8(kind) || !I32(rank)) return false;
    if (kind != 0)
      return Fail(ErrorCode::UnsupportedRecord, kindAt,
                  "binary array kind " + std::to_string(kind) + "; only single-dimension arrays are read");
    // The rank follows the one-byte kind, hence the offset of kindAt + 1.
    if (rank != 1)
      return Fail(ErrorCode::UnsupportedRecord, kindAt + 1,
                  "array rank " + std::to_string(rank) + "; only single-dimension arrays are read");
    return ArrayLength(len) && BinaryTypeByte(element.binaryType) && TypeInfo(element);
  }

  // Reads an array record (7, 15, 16, 17), creates its object and pushes its frame unless its
  // elements are primitives, which are read here.
  bool ArrayRecord(RecordType rt, std::uint64_t at, std::uint32_t& index) {
    std::int32_t id, len = 0;
    if (!I32(id)) return false;
    TypeSpec element;
    // The header layout depends on the record: a binary array has kind and rank before its length
    // and its element type after it, a primitive array has length then type, and the other two
    // have a length only.
    switch (rt) {
      case RecordType::BinaryArray:
        if (!BinaryArrayHeader(len, element)) return false;
        break;
      case RecordType::ArraySinglePrimitive:
        element.binaryType = BinaryType::Primitive;
        if (!ArrayLength(len) || !PrimitiveTypeByte(element.primitive)) return false;
        break;
      default:
        if (!ArrayLength(len)) return false;
        element.binaryType = rt == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
        break;
    }
    if (!NewObject(ObjectKind::Array, id, at, index)) return false;
    Object& o = g_.objects[index];
    o.elementType = element.binaryType;
    o.elementPrimitive = element.primitive;
    o.elementLibrary = element.libraryId;
    o.length = static_cast<std::uint32_t>(len);
    if (element.binaryType == BinaryType::SystemClass || element.binaryType == BinaryType::Class) {
      // Index plus one, so a stored name is never 0: the first name gets 1.
      o.elementClass = static_cast<std::uint32_t>(g_.typeNames.size()) + 1;
      g_.typeNames.push_back(std::move(element.className));
    }
    if (element.binaryType == BinaryType::Primitive) return PrimitiveElements(index, at);
    // Charges all declared slots at once, including those that null runs will fill later.
    if (!TakeValues(o.length, at)) return false;
    o.data = static_cast<std::uint32_t>(g_.arrays.size());
    // Null runs let few bytes fill many slots, so the elements grow as slots arrive.
    g_.arrays.emplace_back().reserve(std::min<std::size_t>({o.length, Left(), 4096}));
    // An empty array is complete already and needs no frame.
    if (o.length > 0) PushFrame(index, o.length, true);
    return true;
  }

  // Reads a record that makes an object: a string, a class or an array.
  bool ObjectRecord(RecordType rt, std::uint64_t at, std::uint32_t& index) {
    // Callers pass only record types that make an object, so the default stands for the four array
    // records.
    switch (rt) {
      case RecordType::BinaryObjectString:
        return StringRecord(at, index);
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        return ClassRecord(rt, at, index);
      default:
        return ArrayRecord(rt, at, index);
    }
  }

  // Fails whatever the type, choosing the error code that fits. A byte that names no record type
  // matches no case and reaches the last line. inSlot only changes the wording of the message.
  bool RefuseRecord(RecordType rt, std::uint64_t at, bool inSlot) {
    switch (rt) {
      case RecordType::MethodCall:
      case RecordType::MethodReturn:
        return Fail(ErrorCode::MethodCallRefused, at, std::string(RecordTypeName(rt)));
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
        return Fail(ErrorCode::UnsupportedRecord, at, std::string(RecordTypeName(rt)) + " without member types");
      case RecordType::SerializedStreamHeader:
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::MemberPrimitiveTyped:
      case RecordType::MemberReference:
      case RecordType::ObjectNull:
      case RecordType::MessageEnd:
      case RecordType::BinaryLibrary:
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return Fail(ErrorCode::UnexpectedRecord, at,
                    std::string(RecordTypeName(rt)) + (inSlot ? " inside an object" : " outside an object"));
    }
    return Fail(ErrorCode::InvalidRecordType, at, std::to_string(static_cast<int>(rt)));
  }

  // ---- the decode loop ----------------------------------------------------------------------
  // Frames and pending references are filled in place: a copied temporary stalls on its stores.
  void PushFrame(std::uint32_t object, std::uint32_t count, bool array) {
    Frame& f = stack_.emplace_back();
    f.object = object;
    f.next = 0;
    f.count = count;
    f.array = array;
  }

  SlotCursor CursorOf(const Frame& f) const {
    const Object& holder = g_.objects[f.object];
    // The values must keep the order of SlotCursor's fields. Arrays get no plan, because their
    // elements share one type.
    return {f.object,
            f.next,
            f.count,
            f.array,
            holder.valuesBegin,
            holder.data,
            holder.elementType,
            holder.elementPrimitive,
            f.array ? nullptr : slots_.data() + planBegin_[holder.classIndex]};
  }

  // The value for the cursor's slot: a new array element, or the member's place in its block.
  Value& NextSlot(const SlotCursor& c) {
    // For an array each call appends an element, so it must be called exactly once per slot. This
    // keeps the array's size equal to the cursor's next.
    return c.array ? g_.arrays[c.data].emplace_back() : g_.values[c.valuesBegin + c.next];
  }
  // Does the same from a frame, for use once the cursor has been written back.
  Value& SlotValue(const Frame& f) {
    const Object& o = g_.objects[f.object];
    return f.array ? g_.arrays[o.data].emplace_back() : g_.values[o.valuesBegin + f.next];
  }

  // The common primitives of save files, read without the general switch; false for the rest.
  // Values are written field by field in place: a copied temporary would stall on its store.
  bool FastPrimitive(PrimitiveType t, Value& v) {
    // With too few bytes left this also returns false and consumes nothing, so Primitive tries
    // again and reports the truncation.
    if (t == PrimitiveType::Int32 && Left() >= 4) {
      std::int32_t x;
      std::memcpy(&x, p_ + pos_, 4);
      v.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(x));
      pos_ += 4;
    } else if (t == PrimitiveType::Boolean && Left() >= 1) {
      v.bits = p_[pos_++] != 0;
    } else {
      return false;
    }
    v.kind = ValueKind::Primitive;
    v.type = t;
    return true;
  }

  // Object null (10). Member values start out null.
  void NullSlot(SlotCursor& c) {
    if (c.array) g_.arrays[c.data].emplace_back();
    ++c.next;
  }

  // Member reference (9): resolved once the end record is reached.
  bool ReferenceSlot(SlotCursor& c, std::uint64_t at, SlotKind kind, PrimitiveType pt) {
    std::int32_t id;
    if (!I32(id)) return false;
    Value& v = NextSlot(c);
    v.kind = ValueKind::Reference;
    v.id = id;
    // Notes the holder and slot by index, not by address, because values and arrays may move
    // before the reference is resolved. The slot's declared kind goes along with it.
    PendingRef& r = resolver_.refs.emplace_back();
    r.object = c.object;
    // Taken before next advances, so it names the slot just written.
    r.slot = c.next;
    r.offset = at;
    r.kind = kind;
    r.primitive = pt;
    ++c.next;
    return true;
  }

  // Null multiple 256 (13) and null multiple (14): a run of null array elements.
  bool NullRunSlots(SlotCursor& c, RecordType rt, std::uint64_t at) {
    std::uint32_t run;
    if (rt == RecordType::ObjectNullMultiple256) {
      std::uint8_t n;
      if (!U8(n)) return false;
      run = n;
    } else {
      std::int32_t n;
      if (!I32(n)) return false;
      if (n <= 0) return Fail(ErrorCode::BadNullRun, at, "count " + std::to_string(n));
      run = static_cast<std::uint32_t>(n);
    }
    if (!c.array) return Fail(ErrorCode::UnexpectedRecord, at, "run of nulls among class members");
    // With 10 slots and 7 filled, a run of 3 fits and a run of 4 fails. Zero can arrive here only
    // from the one-byte form, as the other form has refused it above.
    if (run == 0 || run > c.count - c.next) {
      return Fail(ErrorCode::BadNullRun, at,
                  std::to_string(run) + " nulls, " + std::to_string(c.count - c.next) + " slots left");
    }
    // A run stands for many slots in a few bytes; bound them by the file's size so a tiny
    // file cannot fill memory (spare list slots never outnumber the list's elements).
    if (run > NullBudget() - runNulls_) {
      return Fail(ErrorCode::TooManyValues, at,
                  "null runs fill more than " + std::to_string(NullBudget()) + " slots in a file of " +
                      std::to_string(n_) + " bytes");
    }
    // Summed over the whole file, not per array, so splitting the nulls over many arrays gains no
    // extra room. The sum stays within the budget, which keeps the subtraction above from
    // wrapping.
    runNulls_ += run;
    auto& el = g_.arrays[c.data];
    // The new elements are null values. Size and next must grow by the same amount, or later
    // elements would land in the wrong slot.
    el.resize(el.size() + run);
    c.next += run;
    return true;
  }

  // Member primitive typed (8): a primitive with its type, where the slot takes any object.
  bool TypedPrimitiveSlot(SlotCursor& c, std::uint64_t at, SlotKind kind) {
    if (kind != SlotKind::Any)
      return Fail(ErrorCode::WrongReferenceKind, at,
                  "a primitive where the slot wants " + std::string(SlotKindName(kind)));
    PrimitiveType vt = PrimitiveType::None;
    // Read into a local first, so an array gains its element only once the value has been read
    // whole.
    Value v;
    if (!PrimitiveTypeByte(vt) || !Primitive(vt, v)) return false;
    NextSlot(c) = v;
    ++c.next;
    return true;
  }

  // Object string (6) written in the slot. A string pushes no frame and grows no block, so it is
  // read without leaving the loop.
  bool StringSlot(SlotCursor& c, std::uint64_t at, SlotKind kind, PrimitiveType pt) {
    std::uint32_t index;
    if (!StringRecord(at, index)) return false;
    // Can be tested at once because the object exists already; a refusal ends the parse, so the
    // string just added is not taken back.
    if (!Accepts(kind, pt, g_.objects[index])) {
      return Fail(ErrorCode::WrongReferenceKind, at,
                  "a string where the slot wants " + std::string(SlotKindName(kind)));
    }
    Value& v = NextSlot(c);
    v.kind = ValueKind::Reference;
    v.id = g_.objects[index].id;
    // The target's index is known here, so it is stored directly and no pending reference is
    // needed.
    v.bits = index;
    ++c.next;
    return true;
  }

  // Fills slots of the top frame until it is done or an inline object pushes a frame of its own.
  bool FillSlots() {
    // Kept as an index because the frame may move when an inline object is pushed.
    const std::size_t top = stack_.size() - 1;
    SlotCursor c = CursorOf(stack_[top]);
    // Writes the cursor's position back to the frame. Each way out of the loop goes through it;
    // without it the frame would resume at a slot already filled.
    auto done = [&](bool ok) {
      stack_[top].next = c.next;
      return ok;
    };
    while (c.next < c.count) {
      const Slot t = c.Current();
      // Such a member has no record byte in front, so it is read directly and does not count as a
      // record.
      if (t.binaryType == BinaryType::Primitive) {
        // Only class members: arrays of primitives are read whole by their record.
        Value& v = g_.values[c.valuesBegin + c.next];
        if (!FastPrimitive(t.primitive, v) && !Primitive(t.primitive, v)) return done(false);
        ++c.next;
        continue;
      }
      std::uint64_t at = pos_;
      RecordType rt;
      if (!RecordTypeByte(rt) || !CountRecord(at)) return done(false);
      const SlotKind kind = SlotKindOf(t.binaryType);
      bool ok = true;
      switch (rt) {
        // Fills no slot: next stays where it is and the loop reads the record that follows for the
        // same slot.
        case RecordType::BinaryLibrary:  // a library may precede the record that needs it
          ok = Library(at);
          break;
        case RecordType::ObjectNull:
          NullSlot(c);
          break;
        case RecordType::MemberReference:
          ok = ReferenceSlot(c, at, kind, t.primitive);
          break;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
          ok = NullRunSlots(c, rt, at);
          break;
        case RecordType::MemberPrimitiveTyped:
          ok = TypedPrimitiveSlot(c, at, kind);
          break;
        case RecordType::BinaryObjectString:
          ok = StringSlot(c, at, kind, t.primitive);
          break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          // InlineObject reads next from the frame, so the cursor must be written back first.
          // Returning from here lets Parse go on with whichever frame is then on top.
          done(true);
          return InlineObject(top, rt, at, kind, t.primitive);
        default:
          return done(RefuseRecord(rt, at, true));
      }
      if (!ok) return done(false);
    }
    return done(true);
  }

  // An object written where the slot is; frames pushed here lie above the slot's frame.
  bool InlineObject(std::size_t top, RecordType rt, std::uint64_t at, SlotKind kind, PrimitiveType pt) {
    Frame& f = stack_[top];
    // Claims the slot before the object is read, so an array element takes its position in order.
    Value& slot = SlotValue(f);
    slot.kind = ValueKind::Reference;
    // Copied out because f and slot may both dangle once ObjectRecord has grown the vectors behind
    // them.
    const std::uint32_t slotObject = f.object, slotIndex = f.next;
    const bool array = f.array;
    ++f.next;  // f may move once the inline object pushes its frame
    std::uint32_t index;
    if (!ObjectRecord(rt, at, index)) return false;
    const Object& o = g_.objects[index];
    // Tested right after the object's record is read and before its own slots are filled, so a
    // misplaced object fails early.
    if (!Accepts(kind, pt, o)) {
      return Fail(ErrorCode::WrongReferenceKind, at,
                  std::string(ObjectKindName(o)) + " where the slot wants " + std::string(SlotKindName(kind)));
    }
    // Looked up afresh by index, since reading the object may have moved g_.objects, g_.arrays or
    // g_.values.
    Value& v = array ? g_.arrays[g_.objects[slotObject].data][slotIndex]
                     : g_.values[g_.objects[slotObject].valuesBegin + slotIndex];
    v.id = o.id;
    v.bits = index;
    return true;
  }

  // The header is a type byte and four Int32 fields: root id at offset 1, header id at 5, major
  // version at 9 and minor version at 13. The fixed offsets in the errors follow from this.
  bool Header() {
    if (n_ > lim_.maxFileBytes)
      return Fail(ErrorCode::FileTooLarge, 0, std::to_string(n_) + " bytes, cap " + std::to_string(lim_.maxFileBytes));
    RecordType rt;
    if (!RecordTypeByte(rt)) return Fail(ErrorCode::MissingHeader, 0, "empty file");
    if (rt != RecordType::SerializedStreamHeader)
      return Fail(ErrorCode::MissingHeader, 0, "first record is " + std::string(RecordTypeName(rt)));
    std::int32_t major, minor;
    if (!I32(g_.rootId) || !I32(g_.headerId) || !I32(major) || !I32(minor)) return false;
    if (g_.rootId == 0) return Fail(ErrorCode::BadHeader, 1, "root id 0");
    if (major != 1 || minor != 0)
      return Fail(ErrorCode::BadHeader, 9, "version " + std::to_string(major) + "." + std::to_string(minor));
    records_ = 1;
    return true;
  }

  bool Parse() {
    if (!Header()) return false;
    // The reservations grow with the input but are capped, so a large file does not claim memory
    // up front. For 2400 bytes this reserves 2400 / 24 + 4 = 104 objects.
    g_.objects.reserve(std::min<std::size_t>(n_ / 24 + 4, 1 << 14));
    // Resized, not just reserved, because member blocks are written by index.
    g_.values.resize(std::min<std::size_t>(n_ / 8 + 16, 1 << 16));
    g_.raw.reserve(std::min<std::size_t>(n_ / 2, 1 << 16));
    resolver_.refs.reserve(std::min<std::size_t>(n_ / 24 + 4, 1 << 14));
    stack_.reserve(32);
    for (;;) {
      if (!stack_.empty()) {
        // A full frame is dropped. The frame below had its next advanced when this object began,
        // so it resumes at the following slot.
        if (stack_.back().next == stack_.back().count) {
          stack_.pop_back();
        } else if (!FillSlots()) {
          return false;
        }
        continue;
      }
      std::uint64_t at = pos_;
      // Running out between top-level records means the end record is absent; running out inside a
      // record is reported as truncation instead.
      if (Left() == 0) return Fail(ErrorCode::MissingEnd, at);
      RecordType rt;
      if (!RecordTypeByte(rt) || !CountRecord(at)) return false;
      std::uint32_t index;
      switch (rt) {
        case RecordType::MessageEnd:
          // The position just past the end record. Parsing stops here, so bytes after it are not
          // examined.
          g_.endOffset = pos_;
          return true;
        case RecordType::BinaryLibrary:
          if (!Library(at)) return false;
          break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          // The index is not used at this level: a top-level object has no slot to be stored in
          // and is found by its id.
          if (!ObjectRecord(rt, at, index)) return false;
          break;
        default:
          return RefuseRecord(rt, at, false);
      }
    }
  }

  // The larger of 64 slots per input byte and 65536. A 100-byte file gets 65536, and a 4096-byte
  // file gets 262144.
  std::uint64_t NullBudget() const { return std::max<std::uint64_t>(64 * static_cast<std::uint64_t>(n_), 1 << 16); }

  const std::uint8_t* p_;
  std::size_t n_;
  std::size_t pos_ = 0;
  Limits lim_;
  Graph g_;
  Error err_;
  std::uint32_t records_ = 0;
  // Slots charged against the cap, both class members and array elements, whereas valuesUsed_
  // counts class members only.
  std::uint64_t values_ = 0;
  std::size_t valuesUsed_ = 0;  // of g_.values, while parsing
  std::uint64_t runNulls_ = 0;  // slots filled by null runs
  std::int32_t lastMetadataId_ = 0;
  std::uint32_t lastClassIndex_ = 0;
  std::vector<Frame> stack_;
  std::vector<Slot> slots_;               // member types of every class, in one block
  std::vector<std::uint32_t> planBegin_;  // per class: its first entry in slots_
  // From metadata id to index in g_.classes.
  std::unordered_map<std::int32_t, std::uint32_t> classById_;
  ReferenceResolver resolver_;
};

}  // namespace

Result<Graph> ReadGraph(std::span<const std::uint8_t> bytes, const Limits& limits) {
  return Parser(bytes, limits).Run();
}

}  // namespace nrbf
