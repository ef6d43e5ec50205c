#pragma once
// A list that keeps the capacity and change counter the platform's generic list would have after
// the same operations, so a saved list is byte-identical to the platform's: the backing array
// grows 0 -> 4 -> 8 -> 16 ... as elements are added, and every change adds one to the version.
// Slots past the count are written as default values.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "nrbf/format.h"

namespace nrbf {
namespace detail {

/// Backing vectors of lists that went away, kept per thread and per element type so that reading
/// a save takes its lists' storage from here instead of the heap. Bounded in bytes.
template <typename T>
class SpareVectors {
 public:
  /// Empties v and gives it room for n elements, swapping in a kept vector when v has too little;
  /// n must already be backed by the input.
  static void Refill(std::vector<T>& v, std::size_t n) {
    v.clear();
    if (v.capacity() >= n) return;
    if (Pool* p = Get(); p && !p->vectors.empty()) {
      std::vector<T>& spare = p->vectors.back();
      p->bytes -= BytesOf(spare);
      v.swap(spare);
      p->vectors.pop_back();  // frees what v held
    }
    v.reserve(n);
  }
  // Out of line: a list's destructor stays a test and a call.
  [[gnu::noinline]] static void Give(std::vector<T>&& v) {
    Pool* p = Get();
    if (!p) return;
    v.clear();  // nested lists give their own storage back first
    const std::size_t bytes = BytesOf(v);
    if (bytes == 0 || bytes > kMaxBytes - p->bytes || p->vectors.size() == kMaxVectors) return;
    p->bytes += bytes;
    p->vectors.push_back(std::move(v));
  }

 private:
  static constexpr std::size_t kMaxVectors = 4096;
  static constexpr std::size_t kMaxBytes = 1 << 20;
  struct Pool {
    Pool() { vectors.reserve(kMaxVectors); }  // giving back never allocates
    ~Pool() { Gone() = true; }
    std::vector<std::vector<T>> vectors;
    std::size_t bytes = 0;
  };
  static std::size_t BytesOf(const std::vector<T>& v) { return v.capacity() * sizeof(T); }
  // Trivially destructible, so it still reads true for lists destroyed after the pool.
  static bool& Gone() {
    thread_local bool gone = false;
    return gone;
  }
  static Pool* Get() {
    if (Gone()) return nullptr;
    thread_local Pool pool;
    return &pool;
  }
};

}  // namespace detail

template <typename T>
class List {
 public:
  using value_type = T;
  List() = default;
  /// Like the platform's list made with an initial capacity.
  explicit List(std::int32_t capacity) : capacity_(std::max<std::int32_t>(capacity, 0)) {}
  /// Like adding each item in turn to a new list.
  List(std::initializer_list<T> items) {
    for (const T& item : items) Add(item);
  }
  List(const List&) = default;
  List(List&&) noexcept = default;
  List& operator=(const List&) = default;
  List& operator=(List&&) noexcept = default;
  ~List() {
    if (items_.capacity() != 0) detail::SpareVectors<T>::Give(std::move(items_));
  }

  /// A list exactly as read from a file.
  static List FromParts(std::vector<T> items, std::int32_t capacity, std::int32_t version) {
    List l;
    l.items_ = std::move(items);
    l.capacity_ = std::max<std::int32_t>(capacity, static_cast<std::int32_t>(l.items_.size()));
    l.version_ = version;
    return l;
  }

  void Add(T item) {
    if (Size() == capacity_) Grow(Size() + 1);
    items_.push_back(std::move(item));
    ++version_;
  }
  void Insert(std::size_t index, T item) {
    assert(index <= items_.size() && "List::Insert past the end");
    if (Size() == capacity_) Grow(Size() + 1);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    ++version_;
  }
  /// Assigning through the indexer counts as a change, as on the platform.
  void Set(std::size_t index, T item) {
    assert(index < items_.size() && "List::Set past the end");
    items_[index] = std::move(item);
    ++version_;
  }
  void RemoveAt(std::size_t index) {
    assert(index < items_.size() && "List::RemoveAt past the end");
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    ++version_;
  }
  /// Keeps the capacity, like the platform's Clear.
  void Clear() {
    items_.clear();
    ++version_;
  }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](std::size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<T>& Items() const { return items_; }
  std::int32_t Capacity() const { return capacity_; }
  std::int32_t Version() const { return version_; }

  /// The codec fills elements in place once the list has its final length.
  std::vector<T>& ItemsForDecoding() { return items_; }
  /// Makes this the list read from a file with n default elements, for the codec to fill through
  /// ItemsForDecoding; the storage comes from lists that went away where possible. n must already
  /// be backed by the input.
  void ResetForDecoding(std::size_t n, std::int32_t capacity, std::int32_t version) {
    detail::SpareVectors<T>::Refill(items_, n);
    items_.resize(n);
    capacity_ = std::max<std::int32_t>(capacity, static_cast<std::int32_t>(n));
    version_ = version;
  }

  /// Like ResetForDecoding, for a list of plain numbers stored back to back at bytes (in the
  /// machine's byte order, any alignment): copied in with one memcpy (the zero fill of resize
  /// costs less than copying element by element).
  void AssignForDecoding(const std::uint8_t* bytes, std::size_t n, std::int32_t capacity,
                         std::int32_t version) requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    detail::SpareVectors<T>::Refill(items_, n);
    items_.resize(n);
    if (n) std::memcpy(items_.data(), bytes, n * sizeof(T));
    capacity_ = std::max<std::int32_t>(capacity, static_cast<std::int32_t>(n));
    version_ = version;
  }

  friend bool operator==(const List& a, const List& b) {
    return a.capacity_ == b.capacity_ && a.version_ == b.version_ && a.items_ == b.items_;
  }

 private:
  std::int32_t Size() const { return static_cast<std::int32_t>(items_.size()); }
  void Grow(std::int32_t min) {
    std::int64_t next = capacity_ == 0 ? 4 : static_cast<std::int64_t>(capacity_) * 2;
    if (next > kMaxArrayLength) next = kMaxArrayLength;
    if (next < min) next = min;
    capacity_ = static_cast<std::int32_t>(next);
  }

  std::vector<T> items_;
  std::int32_t capacity_ = 0;
  std::int32_t version_ = 0;
};

}  // namespace nrbf
