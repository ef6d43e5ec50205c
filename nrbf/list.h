#pragma once
// A list that keeps the capacity and change counter the platform's generic list would have after
// the same operations, so a saved list is byte-identical to the platform's: the backing array
// grows 0 -> 4 -> 8 -> 16 ... as elements are added, and every change adds one to the version.
// Slots past the count are written as default values.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "nrbf/format.h"

namespace nrbf {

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
