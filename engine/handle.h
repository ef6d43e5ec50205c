#pragma once
// Typed, generation-checked references to scene objects and components. A handle never dangles:
// once its target is destroyed, Get() returns nullptr. Index 0 means "none".
#include <cstdint>
#include <type_traits>

#include "engine/assert.h"

namespace engine {

class SceneObject;
class Component;

/// The process-wide table behind every handle. Main thread only.
namespace handle_table {
struct Slot {
  void* ptr = nullptr;
  std::uint32_t generation = 1;
  std::uint32_t nextFree = 0;
};
/// Registers a live object; returns its index and writes its generation.
std::uint32_t Register(void* ptr, std::uint32_t& generation);
/// Forgets the target: every handle to it reads empty from now on.
void Unregister(std::uint32_t index);
/// Where the table's slots are now: a plain view, so a lookup (done for nearly every handle a
/// frame reads) needs no call and no guard of a function's static. Empty once the table is gone.
struct View {
  const Slot* slots = nullptr;
  std::uint32_t size = 0;
};
extern constinit View view;
inline void* Lookup(std::uint32_t index, std::uint32_t generation) {
  if (index == 0 || index >= view.size) return nullptr;
  const Slot& s = view.slots[index];
  return s.generation == generation ? s.ptr : nullptr;
}
/// Number of live entries (for leak checks in tests).
std::uint32_t LiveCount();
}  // namespace handle_table

/// An untyped handle, for code that only needs to know whether something still lives
/// (tween targets, routine owners).
struct AnyHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool IsAlive() const { return index != 0 && handle_table::Lookup(index, generation) != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  friend bool operator==(const AnyHandle&, const AnyHandle&) = default;
};

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  /// The handle of a live target (or none for nullptr).
  Handle(const T* target) {
    if (target) raw_ = target->RawHandle();
  }

  /// The target, or nullptr once it is destroyed.
  T* Get() const {
    void* p = handle_table::Lookup(raw_.index, raw_.generation);
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(static_cast<Component*>(p));
    } else {
      static_assert(std::is_base_of_v<SceneObject, T>, "Handle<T> is for scene objects and components");
      return static_cast<T*>(static_cast<SceneObject*>(p));
    }
  }
  /// The target, which must be alive: test the handle first after anything that may destroy it.
  T* operator->() const {
    T* target = Get();
    ENGINE_ASSERT(target, "Handle used after its object was destroyed (or never set): check it after every wait");
    return target;
  }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  AnyHandle Raw() const { return raw_; }
  friend bool operator==(const Handle& a, const Handle& b) { return a.raw_ == b.raw_; }

  /// Converts to a handle of a base type.
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<U, T>>>
  operator Handle<U>() const {
    return Handle<U>::FromRaw(raw_);
  }

  static Handle FromRaw(AnyHandle raw) {
    Handle h;
    h.raw_ = raw;
    return h;
  }

 private:
  AnyHandle raw_;
};

}  // namespace engine
