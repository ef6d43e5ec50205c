/*
 * Decodes a stream in one forward pass, driven by a table with one entry per object id. A member
 * that refers to a later object registers a decoder and a destination under that id; when the
 * object's record comes up, Run finds the entry and calls the decoder, which may register more.
 * Strings and class shapes are remembered in the same table for later records to refer to. The
 * table belongs to the thread and is reused between decodes, with a run number telling live
 * entries from old ones. Each failed check returns false up to the caller of Run.
 */
#include "nrbf/fast_decoder.h"

#include <algorithm>

#include "nrbf/reader.h"

namespace nrbf::detail {
namespace {
// Files with more objects than this take the general reader, so the id table stays small.
constexpr std::size_t kMaxEntries = 1 << 16;
// The table is kept per thread between calls, up to this many entries.
constexpr std::size_t kKeptEntries = 4096;
// Set while a decoder holds this thread's table. A second decoder on the same thread, such as one
// made during a decode, then works in its own_ vector.
thread_local bool tTableBusy = false;
// Raised before use, so runs start at 1 and a fresh entry, whose run is 0, reads as free.
thread_local std::uint32_t tRuns = 0;
}  // namespace

std::vector<FastDecoder::Entry>& FastDecoder::Table(bool& owner) {
  thread_local std::vector<Entry> table;
  owner = !tTableBusy;
  if (!owner) return own_;
  tTableBusy = true;
  return table;
}

// Table writes ownsTable_ and may return own_, so both must stay declared ahead of entries_:
// members are initialized in the order of declaration.
FastDecoder::FastDecoder(std::span<const std::uint8_t> bytes, const Limits& limits)
    : p_(bytes.data()), n_(bytes.size()), at_(p_), end_(p_ + n_), lim_(limits), entries_(Table(ownsTable_)) {
  run_ = ++tRuns;
  if (run_ == 0) {
    // The count came round: no old entry may pass for one of this run.
    for (Entry& e : entries_) e.run = 0;
    run_ = tRuns = 1;
  }
}

FastDecoder::~FastDecoder() {
  if (!ownsTable_) return;
  // One large file should not pin its memory to the thread: clear alone would keep the capacity.
  if (entries_.capacity() > kKeptEntries) {
    entries_.clear();
    entries_.shrink_to_fit();
  }
  tTableBusy = false;
}

bool FastDecoder::Str(std::string_view& out) {
  return StrBytes(out) && IsValidUtf8({reinterpret_cast<const std::uint8_t*>(out.data()), out.size()});
}

bool FastDecoder::StrIs(std::string_view expected) {
  // The names we expect are valid UTF-8, so an equal string is too.
  std::string_view s;
  return StrBytes(s) && s == expected;
}

// The length comes in groups of 7 bits, lowest first, with the high bit meaning "more follows": AC
// 02 is 0x2C + (2 << 7) = 300. The result points into the input and is not copied.
bool FastDecoder::StrBytes(std::string_view& out) {
  std::uint32_t len = 0;
  for (int i = 0;; ++i) {
    std::uint8_t b;
    if (!U8(b)) return false;
    if (i == 4) {
      // Four bytes have given 28 bits, so the fifth may add only 3. That keeps the length within
      // 31 bits and also refuses a sixth byte.
      if (b & 0xF8) return false;
      len |= static_cast<std::uint32_t>(b) << 28;
      break;
    }
    len |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
  }
  const std::uint8_t* at;
  if (len > lim_.maxStringBytes || !Bytes(len, at)) return false;
  out = std::string_view(reinterpret_cast<const char*>(at), len);
  return true;
}

// Makes room for index i, which Slot has checked against maxEntries_, so the cap cannot cut it
// off. With 8 entries and i = 8 the table grows to 16. Growth moves the entries: a pointer from an
// earlier Slot call is invalid afterwards.
FastDecoder::Entry* FastDecoder::Grow(std::size_t i) {
  if (entries_.size() <= i) entries_.resize(std::min(std::max(i + 1, entries_.size() * 2), maxEntries_));
  table_ = entries_.data();
  usable_ = std::min(entries_.size(), maxEntries_);
  return table_ + i;
}

// The entry keeps its first destination and later ones go to shared_. pending_ is not raised, as
// one array record answers them all. Once that record has been read the state is kDone and sharing
// is refused.
bool FastDecoder::ExpectShared(Entry& e, std::int32_t id, DecodeFn fn, void* dest, std::int32_t size,
                               std::int32_t version) {
  if (StateOf(e) != kPending || e.fn != fn) return false;
  shared_.push_back({id, dest, size, version});
  return true;
}

bool FastDecoder::KnownLibrary(std::int32_t id) const {
  // The count also covers ids in moreLibraries_, so it is capped to stay inside the array. Unused
  // places are not searched, or their zeros would match id 0.
  const std::int32_t* few = fewLibraries_ + std::min(libraryCount_, kFewLibraries);
  return std::find(fewLibraries_, few, id) != few ||
         std::find(moreLibraries_.begin(), moreLibraries_.end(), id) != moreLibraries_.end();
}

void FastDecoder::AddLibrary(std::int32_t id) {
  if (libraryCount_ < kFewLibraries)
    fewLibraries_[libraryCount_] = id;
  else
    moreLibraries_.push_back(id);
  ++libraryCount_;
}

// Reads in the stream's order: class name, member count, all names, all binary types, the extra
// type data, then the library id unless it is a system class. The loops over members cannot be
// merged.
bool FastDecoder::FullClassHeader(RecordType rt, std::int32_t id, const void* shape, std::string_view name,
                                  std::span<const MemberShape> members, bool system) {
  if (!CountValues(members.size(), 0) || members.size() > lim_.maxMembers) return false;
  if (rt != (system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes)) return false;
  std::int32_t count;
  if (!StrIs(name) || !Fixed(count) || count != static_cast<std::int32_t>(members.size())) return false;
  for (const MemberShape& m : members)
    if (!StrIs(m.name)) return false;
  for (const MemberShape& m : members) {
    std::uint8_t b;
    if (!U8(b) || b != static_cast<std::uint8_t>(m.binaryType)) return false;
  }
  for (const MemberShape& m : members) {
    std::uint8_t b;
    std::int32_t lib;
    switch (m.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        if (!U8(b) || b != static_cast<std::uint8_t>(m.primitive)) return false;
        break;
      case BinaryType::SystemClass:
        if (!StrIs(m.typeName)) return false;
        break;
      case BinaryType::Class:
        if (!StrIs(m.typeName) || !Fixed(lib) || !KnownLibrary(lib)) return false;
        break;
      default:
        break;
    }
  }
  if (!system) {
    std::int32_t lib;
    if (!Fixed(lib) || !KnownLibrary(lib)) return false;
  }
  // Lets ClassHeader accept later "class with id" records that name this id. Shapes are compared
  // by address, so a class must pass the same pointer each time. The id must already have an
  // entry, as it has when Run calls a decoder.
  Slot(id)->shape = shape;
  return true;
}

bool FastDecoder::StringMember(std::string& out) {
  RecordType rt;
  std::int32_t id;
  if (!NextRecord(rt)) return false;
  if (rt == RecordType::ObjectNull) {
    out.clear();
    return true;
  }
  // An object string and a reference both go on with an id, so it is read before they are told
  // apart. Other record types fail further down.
  if (!Fixed(id)) return false;
  Entry* e = Slot(id);
  if (!e || !CountValues(0, 1)) return false;
  if (rt == RecordType::MemberReference) {
    if (StateOf(*e) != kString) return false;
    // Here size and version hold the string's offset and length in the input. Its UTF-8 was
    // checked when it was first read.
    out.assign(reinterpret_cast<const char*>(p_) + e->size, static_cast<std::size_t>(e->version));
    return true;
  }
  std::string_view text;
  if (rt != RecordType::BinaryObjectString || StateOf(*e) != kFree || !Str(text)) return false;
  *e = Entry{nullptr,
             nullptr,
             nullptr,
             static_cast<std::int32_t>(text.data() - reinterpret_cast<const char*>(p_)),
             static_cast<std::int32_t>(text.size()),
             0,
             kString,
             run_};
  out.assign(text);
  return true;
}

bool FastDecoder::NullSlots(std::uint32_t count) {
  while (count > 0) {
    RecordType rt;
    if (!NextRecord(rt)) return false;
    std::uint32_t run = 1;
    switch (rt) {
      case RecordType::ObjectNull:
        break;
      case RecordType::ObjectNullMultiple256: {
        std::uint8_t c;
        if (!U8(c)) return false;
        run = c;
        break;
      }
      case RecordType::ObjectNullMultiple: {
        std::int32_t c;
        if (!Fixed(c) || c <= 0) return false;
        run = static_cast<std::uint32_t>(c);
        break;
      }
      default:
        return false;
    }
    // A run may not be empty or spill past the slots left: with 5 to fill, a run of 3 leaves 2,
    // and a run of 6 fails.
    if (run == 0 || run > count) return false;
    // The general reader's bound on slots filled by runs.
    if (rt != RecordType::ObjectNull &&
        (runNulls_ += run) > std::max<std::uint64_t>(64 * static_cast<std::uint64_t>(n_), 1 << 16))
      return false;
    count -= run;
  }
  return true;
}

bool FastDecoder::Run(DecodeFn root, void* dest) {
  if (n_ > lim_.maxFileBytes || lim_.maxNesting < 1) return false;
  std::uint8_t header;
  std::int32_t rootId, headerId, major, minor;
  if (!U8(header) || header != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader) || !Fixed(rootId) ||
      !Fixed(headerId) || !Fixed(major) || !Fixed(minor))
    return false;
  if (rootId == 0 || major != 1 || minor != 0) return false;
  // The header was read with U8 and not NextRecord, so it is counted here.
  records_ = 1;
  // A 10,000-byte file may use ids up to 2,564; a higher one makes Slot return null and ends the
  // decode.
  maxEntries_ = std::min(kMaxEntries, n_ / 4 + 64);
  // Entries kept from earlier decodes read as free (another run's), so only growth fills memory.
  if (const std::size_t want = std::min<std::size_t>(n_ / 24 + 8, maxEntries_); entries_.size() < want)
    entries_.resize(want);
  table_ = entries_.data();
  usable_ = std::min(entries_.size(), maxEntries_);
  // No record needs to refer to the root, so it is registered by hand before the loop.
  if (!Expect(rootId, root, dest, 0, 0, 0)) return false;
  for (;;) {
    RecordType rt;
    if (!NextRecord(rt)) return false;
    switch (rt) {
      case RecordType::MessageEnd:
        // Every referred object appeared (shared arrays were handled by their first list).
        return pending_ == 0;
      case RecordType::BinaryLibrary: {
        std::int32_t id;
        std::string_view name;
        if (!Fixed(id) || id == 0 || KnownLibrary(id) || !Str(name)) return false;
        AddLibrary(id);
        break;
      }
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive: {
        std::int32_t id;
        if (!Fixed(id)) return false;
        Entry* e = Slot(id);
        // Refuses an object nothing has referred to yet, a second record for one id, and an id
        // taken by a string.
        if (!e || StateOf(*e) != kPending) return false;
        // Marked before decoding, so a reference back to this object from inside it finds the
        // entry taken and Expect fails, which stops cycles.
        e->state = kDone;
        --pending_;
        // Copied out: decoding may grow the table.
        DecodeFn fn = e->fn;
        void* target = e->dest;
        std::int32_t size = e->size, version = e->version;
        int depth = e->depth;
        if (!fn(*this, rt, id, target, size, version, depth)) return false;
        break;
      }
      default:
        return false;
    }
  }
}

}  // namespace nrbf::detail
