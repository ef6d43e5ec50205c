#pragma once
// Writes records the way the platform's formatter does, so the bytes match it exactly: objects
// get ids in the order they are first referred to and are written first-come first-served after
// the object that refers to them; strings are written inline where first met and referred to
// after (equal strings count as one shared string); a class repeated after its first record is
// written as "class with id"; runs of nulls in arrays are folded. Like the platform's id counter,
// every lookup of an object already written uses up one id, unless it is the object looked up
// just before. Record layouts come from record_codec.h; this type knows only the stream.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nrbf {

class Encoder {
 public:
  using WriteFn = void (*)(Encoder&, const void* object, std::int32_t id);

  /// Appends to out when Run ends; the bytes are gathered in a buffer kept per thread meanwhile.
  explicit Encoder(std::vector<std::uint8_t>& out);
  ~Encoder();
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  /// Writes the header, the root and everything it refers to, and the end record.
  void Run(WriteFn writeRoot, const void* root);

  /// Gives an object the next id and queues it to be written after the current one.
  std::int32_t Schedule(WriteFn fn, const void* object) {
    if (queued_ == queueSize_) [[unlikely]]
      GrowQueue();
    std::int32_t id = NewId();
    queueData_[queued_++] = {fn, object, id};
    return id;
  }
  /// Like Schedule, but all calls with one key share one object (the platform's shared empty arrays).
  std::int32_t ScheduleShared(const void* key, WriteFn fn, const void* object);
  /// The id of a library, writing its record on first use.
  std::int32_t LibraryId(std::string_view name) {
    // Known libraries are not looked up again; callers pass one constant, so try its address first.
    for (const auto& [n, id] : libraries_)
      if ((n.data() == name.data() && n.size() == name.size()) || n == name) return id;
    return NewLibrary(name);
  }
  /// The metadata id of a class already written, or 0 after remembering this object as its first.
  std::int32_t ClassSeen(const void* key, std::int32_t id) {
    // Objects of one class mostly come in runs: the class found last is tried first.
    if (key == lastClass_.first) return lastClass_.second;
    for (const auto& seen : classes_) {
      if (seen.first == key) {
        lastClass_ = seen;
        return seen.second;
      }
    }
    classes_.emplace_back(key, id);
    return 0;
  }
  /// The "class with id" record of an object whose class was written before as metadata.
  void ClassWithId(std::int32_t id, std::int32_t metadata) {
    std::uint8_t* p = Take(9);
    p[0] = 1;
    std::memcpy(p + 1, &id, 4);
    std::memcpy(p + 5, &metadata, 4);
  }

  void U8(std::uint8_t v) { *Take(1) = v; }
  void I32(std::int32_t v) { std::memcpy(Take(4), &v, 4); }
  /// Fixed-size values back to back, with one check for room.
  template <typename... T>
  void Put(T... v) {
    std::uint8_t* p = Take((sizeof(T) + ...));
    ((std::memcpy(p, &v, sizeof(T)), p += sizeof(T)), ...);
  }
  void Raw(const void* p, std::size_t n) { Copy(Take(n), static_cast<const std::uint8_t*>(p), n); }
  void Zeros(std::size_t n) {
    std::uint8_t* p = Take(n);
    // Short runs clear the whole slack past them: one fixed-size store instead of a call.
    if (n <= kSlack)
      std::memset(p, 0, kSlack);
    else
      std::memset(p, 0, n);
  }
  /// A length-prefixed UTF-8 string.
  void String(std::string_view s);
  /// A string member or element: an inline object string, or a reference to an equal one.
  void StringValue(std::string_view s);
  void Reference(std::int32_t id) {
    std::uint8_t* p = Take(5);
    p[0] = 9;
    std::memcpy(p + 1, &id, 4);
  }
  void Null() { U8(10); }
  /// count nulls in an array, folded as the platform folds them.
  void NullRun(std::uint32_t count);

 private:
  struct Pending {
    WriteFn fn;
    const void* object;
    std::int32_t id;
  };

  // The buffer is kept at its size while writing (grown, never zero-filled again); Run copies out
  // the bytes written. Past end_ lie kSlack more bytes, so short writes may overshoot what they take.
  static constexpr std::size_t kSlack = 32;
  std::uint8_t* Take(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) [[unlikely]]
      Grow(n);
    std::uint8_t* p = at_;
    at_ += n;
    return p;
  }
  void Grow(std::size_t n);
  /// memcpy, with lengths up to 32 done inline (lists of a few numbers are the common case).
  static void Copy(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n >= 16 && n <= 32) {
      std::memcpy(d, s, 16);
      std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8 && n < 16) {
      std::memcpy(d, s, 8);
      std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      std::memcpy(d, s, 4);
      std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n > 32) {
      std::memcpy(d, s, n);
    } else if (n > 0) {
      d[0] = s[0];
      d[n / 2] = s[n / 2];
      d[n - 1] = s[n - 1];
    }
  }
  void GrowQueue();
  std::int32_t NewLibrary(std::string_view name);
  std::int32_t NewId() { return lastId_ = nextId_++; }
  std::int32_t Again(std::int32_t id) {
    if (id != lastId_) {
      ++nextId_;
      lastId_ = id;
    }
    return id;
  }

  using Seen = std::vector<std::pair<const void*, std::int32_t>>;
  // The byte buffer, the queue and the tables of what was written, kept per thread between
  // encodes so that an encode takes no storage from the heap but its output.
  struct Scratch {
    std::vector<std::uint8_t> bytes;
    std::vector<Pending> queue;
    Seen classes, shared;
    std::vector<std::pair<std::string_view, std::int32_t>> libraries, strings;
  };
  Scratch& Kept();

  std::vector<std::uint8_t>& out_;
  Scratch own_;  // when the thread's scratch is taken by another encoder
  bool ownsScratch_ = false;
  Scratch& scratch_;
  std::vector<std::uint8_t>& buf_;
  std::uint8_t* at_ = nullptr;   // the next byte to write
  std::uint8_t* end_ = nullptr;  // kSlack before the buffer's end
  std::vector<Pending>& queue_;  // kept at its size; queued_ entries are in use
  Pending* queueData_ = nullptr;
  std::size_t queued_ = 0, queueSize_ = 0;
  std::int32_t nextId_ = 1;
  std::int32_t lastId_ = 0;
  Seen& classes_;
  std::pair<const void*, std::int32_t> lastClass_{nullptr, 0};
  Seen& shared_;
  std::vector<std::pair<std::string_view, std::int32_t>>& libraries_;
  std::vector<std::pair<std::string_view, std::int32_t>>& strings_;  // few: searched in order
  std::unordered_map<std::string_view, std::int32_t> manyStrings_;   // used past a handful
};

}  // namespace nrbf
