/*
 * Carries either a value or an error message in one variant, whose active index tells which.
 * Callers test Ok() first, then read Value() or ErrorMessage(), which assert that the matching
 * side is held.
 */
#pragma once
// A value or an error, for operations that can fail on outside input. Never throws.
#include <string>
#include <utility>
#include <variant>

#include "engine/assert.h"

namespace engine {

struct Error {
  std::string message;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  // Both constructors are implicit, so a function can return a plain value or Fail("...")
  // directly.
  Result(T value) : data_(std::move(value)) {}
  Result(Error error) : data_(std::move(error)) {}

  bool Ok() const { return data_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& Value() {
    ENGINE_ASSERT(Ok(), "Result::Value() called on an error: check Ok() first");
    return std::get<0>(data_);
  }
  const T& Value() const {
    ENGINE_ASSERT(Ok(), "Result::Value() called on an error: check Ok() first");
    return std::get<0>(data_);
  }
  T& operator*() { return Value(); }
  const T& operator*() const { return Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  const std::string& ErrorMessage() const {
    ENGINE_ASSERT(!Ok(), "Result::ErrorMessage() called on a value: check Ok() first");
    return std::get<1>(data_).message;
  }

 private:
  // The order matters: Ok() takes index 0 as success, and going by index keeps Result<std::string>
  // unambiguous.
  std::variant<T, Error> data_;
};

/// A success without a value.
struct Done {};
using Status = Result<Done>;
inline Status Success() { return Done{}; }
inline Error Fail(std::string message) { return Error{std::move(message)}; }

}  // namespace engine
