#pragma once
// A change subscriber: a call bound to an object and one of its operations. Two subscribers are
// the same when they name the same object and operation, so a freshly bound subscriber removes
// one that was added earlier.
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>

namespace Orvik::Cref {

class CrefSubscriber {
 public:
  /// Binds object->operation(); virtual operations dispatch as usual.
  template <typename T>
  static CrefSubscriber Bind(T* object, void (T::*operation)()) {
    static_assert(sizeof(operation) <= sizeof(OperationKey), "operation pointer too large");
    CrefSubscriber s(object, typeid(T));
    std::memcpy(s.operation_.data(), &operation, sizeof(operation));
    s.call_ = [object, operation] { (object->*operation)(); };
    return s;
  }
  /// A subscriber for a free callable, told apart by the object it stands for and a tag.
  static CrefSubscriber Make(const void* object, unsigned tag, std::function<void()> call) {
    CrefSubscriber s(object, typeid(void));
    std::memcpy(s.operation_.data(), &tag, sizeof(tag));
    s.call_ = std::move(call);
    return s;
  }

  void operator()() const { call_(); }
  /// Same object and operation.
  bool Matches(const CrefSubscriber& other) const {
    return object_ == other.object_ && type_ == other.type_ && operation_ == other.operation_;
  }

 private:
  using OperationKey = std::array<unsigned char, 2 * sizeof(void*)>;
  CrefSubscriber(const void* object, std::type_index type) : object_(object), type_(type), operation_{} {}

  const void* object_;
  std::type_index type_;
  OperationKey operation_;
  std::function<void()> call_;
};

}  // namespace Orvik::Cref
