#pragma once
// The quick way to read a record: one pass over a stream laid out as the platform's formatter
// (and our writer) lays it out, decoding each object straight into the record field that refers
// to it. It checks every byte it reads and gives up on anything else: another order, another
// member layout, shared or unreferenced objects, a limit reached. Giving up is not an error: the
// general reader (reader.h) then decides, so this path never accepts a file the general reader
// and binder would refuse, and yields the same record when both accept it. record_codec.h holds
// the per-record parts; the tests and the fuzzer compare both paths.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/format.h"
#include "nrbf/limits.h"

namespace nrbf::detail {

/// A member as our writer declares it.
struct MemberShape {
  std::string_view name;
  BinaryType binaryType;
  PrimitiveType primitive = PrimitiveType::None;
  std::string_view typeName;  // SystemClass and Class
};

class FastDecoder {
 public:
  /// Decodes the object with this id from its record (the type byte and id are read already).
  using DecodeFn = bool (*)(FastDecoder&, RecordType recordType, std::int32_t id, void* dest, std::int32_t size,
                            std::int32_t version, int depth);

  FastDecoder(std::span<const std::uint8_t> bytes, const Limits& limits);
  ~FastDecoder();
  FastDecoder(const FastDecoder&) = delete;
  FastDecoder& operator=(const FastDecoder&) = delete;

  /// Runs the stream with the root's decoder; false when the stream is not in the expected layout.
  bool Run(DecodeFn root, void* dest);

  bool U8(std::uint8_t& v) {
    if (at_ == end_) return false;
    v = *at_++;
    return true;
  }
  template <typename T>
  bool Fixed(T& v) {
    if (static_cast<std::size_t>(end_ - at_) < sizeof(T)) return false;
    std::memcpy(&v, at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool Bytes(std::size_t n, const std::uint8_t*& at) {
    if (Left() < n) return false;
    at = at_;
    at_ += n;
    return true;
  }
  bool Str(std::string_view& out);
  /// A string that must be exactly expected (valid UTF-8).
  bool StrIs(std::string_view expected);
  std::size_t Left() const { return static_cast<std::size_t>(end_ - at_); }

  /// Counts what the general reader and binder would count, and records read in slots.
  bool CountValues(std::uint64_t readerValues, std::uint64_t binderValues) {
    readerValues_ += readerValues;
    binderValues_ += binderValues;
    return readerValues_ <= lim_.maxValues && binderValues_ <= lim_.maxValues;
  }
  bool CountRecord() { return ++records_ <= lim_.maxRecords; }
  /// Reads the type byte of the next record and counts the record.
  bool NextRecord(RecordType& rt) {
    std::uint8_t b;
    if (!U8(b) || !CountRecord()) return false;
    rt = static_cast<RecordType>(b);
    return true;
  }
  /// Registers an object referred to before it appears; depth is the binder's depth for it.
  /// Only shareable objects (list arrays) may be referred to twice.
  [[gnu::always_inline]] bool Expect(std::int32_t id, DecodeFn fn, void* dest, std::int32_t size, std::int32_t version,
                                     int depth, bool shareable = false) {
    Entry* e = Slot(id);
    if (!e) return false;
    if (StateOf(*e) != kFree) return shareable && ExpectShared(*e, id, fn, dest, size, version);
    *e = Entry{fn, dest, nullptr, size, version, static_cast<std::int16_t>(depth), kPending, run_};
    ++pending_;
    return true;
  }
  /// Further lists that share one pending (empty) array, as the platform's empty lists do.
  struct Shared {
    std::int32_t id;
    void* dest;
    std::int32_t size, version;
  };
  const std::vector<Shared>& SharedArrays() const { return shared_; }

  /// A class record (1, 4 or 5) for the object id: its class must be exactly the given shape.
  bool ClassHeader(RecordType rt, std::int32_t id, const void* shape, std::string_view name,
                   std::span<const MemberShape> members, bool system) {
    if (rt != RecordType::ClassWithId) return FullClassHeader(rt, id, shape, name, members, system);
    // "Class with id", the common case: the earlier class record must have had this shape.
    std::int32_t metadataId;
    if (!CountValues(members.size(), 0) || !Fixed(metadataId)) return false;
    // Objects of one class mostly come in runs: the class matched last is tried first.
    if (metadataId == lastMetadata_ && shape == lastShape_) return true;
    Entry* meta = Slot(metadataId);
    if (!meta || StateOf(*meta) == kFree || meta->shape != shape) return false;
    lastMetadata_ = metadataId;
    lastShape_ = shape;
    return true;
  }
  bool KnownLibrary(std::int32_t id) const;
  void AddLibrary(std::int32_t id);
  /// A string member: an object string, a reference to an earlier one, or null ("").
  bool StringMember(std::string& out);
  /// A reference member: a reference to a later object, or null.
  bool ReferenceMember(std::int32_t& id, bool& isNull) {
    RecordType rt;
    if (!NextRecord(rt)) return false;
    isNull = rt == RecordType::ObjectNull;
    if (isNull) return true;
    return rt == RecordType::MemberReference && Fixed(id);
  }
  /// count nulls filling the spare slots of an array.
  bool NullSlots(std::uint32_t count);

 private:
  enum : std::uint8_t { kFree, kPending, kDone, kString };
  struct Entry {
    DecodeFn fn = nullptr;
    void* dest = nullptr;
    const void* shape = nullptr;         // set once the object's class record has been checked
    std::int32_t size = 0, version = 0;  // lists; a string's offset and length in the input
    std::int16_t depth = 0;
    std::uint8_t state = kFree;
    std::uint32_t run = 0;  // the decode that last used it; any other run sees it free
  };
  // The formatter numbers objects densely from 1; anything else is for the general reader. The
  // kept table is never cleared: an entry another decode used reads as free.
  Entry* Slot(std::int32_t id) {
    auto i = static_cast<std::size_t>(id) - 1;
    if (i < usable_) [[likely]]
      return table_ + i;
    return id >= 1 && i < maxEntries_ ? Grow(i) : nullptr;
  }
  std::uint8_t StateOf(const Entry& e) const { return e.run == run_ ? e.state : std::uint8_t{kFree}; }
  Entry* Grow(std::size_t i);
  /// A length-prefixed string within the limit, not yet checked as UTF-8.
  bool StrBytes(std::string_view& out);
  bool ExpectShared(Entry& e, std::int32_t id, DecodeFn fn, void* dest, std::int32_t size, std::int32_t version);
  bool FullClassHeader(RecordType rt, std::int32_t id, const void* shape, std::string_view name,
                       std::span<const MemberShape> members, bool system);
  std::vector<Entry>& Table(bool& owner);

  const std::uint8_t* p_;
  std::size_t n_;
  const std::uint8_t* at_;   // the next byte to read
  const std::uint8_t* end_;  // p_ + n_
  Limits lim_;
  std::uint32_t records_ = 0;
  std::uint64_t readerValues_ = 0, binderValues_ = 0;
  std::uint64_t runNulls_ = 0;
  std::size_t pending_ = 0;
  std::vector<Entry> own_;  // when the thread's table is taken by another decoder
  bool ownsTable_ = false;
  std::vector<Entry>& entries_;  // by id - 1; the thread's table, reused across calls
  std::size_t maxEntries_ = 0;
  Entry* table_ = nullptr;  // entries_, of which the first usable_ may be used in this decode
  std::size_t usable_ = 0;
  std::int32_t lastMetadata_ = 0;
  const void* lastShape_ = nullptr;
  std::uint32_t run_ = 0;
  std::vector<Shared> shared_;
  // Files name a library or two: the first few ids are kept without taking storage from the heap.
  static constexpr std::size_t kFewLibraries = 4;
  std::int32_t fewLibraries_[kFewLibraries] = {};
  std::size_t libraryCount_ = 0;
  std::vector<std::int32_t> moreLibraries_;
};

}  // namespace nrbf::detail
