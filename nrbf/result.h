/*
 * Carries either a value or an Error in one variant, where the active index tells which; callers
 * test Ok() before they reach for either side.
 */
#pragma once
// A value or a codec error. Never throws.
#include <cassert>
#include <utility>
#include <variant>

#include "nrbf/error.h"

namespace nrbf {

template <typename T>
class [[nodiscard]] Result {
 public:
  // Both constructors are implicit, so a function can return a plain value or an Error directly.
  Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : data_(std::in_place_index<1>, std::move(error)) {}

  bool Ok() const { return data_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& Value() & {
    assert(Ok() && "Result::Value() on an error; check Ok() first");
    return std::get<0>(data_);
  }
  const T& Value() const& {
    assert(Ok() && "Result::Value() on an error; check Ok() first");
    return std::get<0>(data_);
  }
  // Chosen for a temporary Result; it lets the caller move the value out instead of copying it.
  T&& Value() && {
    assert(Ok() && "Result::Value() on an error; check Ok() first");
    return std::get<0>(std::move(data_));
  }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  const Error& GetError() const {
    assert(!Ok() && "Result::GetError() on a value");
    return std::get<1>(data_);
  }

 private:
  std::variant<T, Error> data_;
};

}  // namespace nrbf
