#pragma once
// dynamic_cast for components (to a component type or to an interface one may implement),
// remembered per concrete type: whether a component is a T, and where its T part sits, depend
// only on the component's own type. The interface layout, the pointer hit and scene searches ask
// this of many components in every frame, and dynamic_cast compares type names along the whole
// class chain each time.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"

namespace engine {

namespace component_cast {

/// What a cast to one T gives for components of one concrete type.
struct Answer {
  const std::type_info* type = nullptr;  // nullptr: a free slot
  std::ptrdiff_t offset = 0;             // from the Component part to the T part
  bool is = false;
};

/// The answers of one T, an open-addressed table on the type_info address kept at most half full,
/// so a lookup seldom looks past its first slot and no type pushes out another's answer.
struct Table {
  std::vector<Answer> slots;  // a power of two long, or empty

  static std::size_t Hash(const std::type_info* type) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 32);
  }
  const Answer* Find(const std::type_info* type) const {
    if (slots.empty()) return nullptr;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
      const Answer& a = slots[i];
      if (a.type == type) return &a;
      if (!a.type) return nullptr;
    }
  }
  [[gnu::noinline]] const Answer& Add(const Answer& answer) {
    if (slots.empty() || (count + 1) * 2 > slots.size()) {
      std::vector<Answer> old(slots.empty() ? 32 : slots.size() * 2);
      old.swap(slots);
      count = 0;
      for (const Answer& a : old) {
        if (a.type) Put(a);
      }
    }
    return Put(answer);
  }

 private:
  const Answer& Put(const Answer& answer) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = Hash(answer.type) & mask;
    while (slots[i].type) i = (i + 1) & mask;
    slots[i] = answer;
    ++count;
    return slots[i];
  }
  std::size_t count = 0;
};

}  // namespace component_cast

template <typename T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    thread_local component_cast::Table table;
    const std::type_info* type = &typeid(*c);
    const component_cast::Answer* a = table.Find(type);
    if (!a) {
      T* t = dynamic_cast<T*>(c);
      const std::ptrdiff_t offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
      a = &table.Add({type, offset, t != nullptr});
    }
    return a->is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a->offset) : nullptr;
  }
}

template <typename T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace engine
