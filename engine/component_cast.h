#pragma once
// dynamic_cast for components (to a component type or to an interface one may implement),
// remembered per concrete type: whether a component is a T, and where its T part sits, depend
// only on the component's own type. The interface layout and the pointer hit ask this of every
// component of every interface object in every frame, and dynamic_cast compares type names
// along the whole class chain each time.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/component.h"

namespace engine {

template <typename T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    struct Answer {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = 0;
      bool is = false;
    };
    thread_local Answer answers[32];
    const std::type_info* type = &typeid(*c);
    Answer& a = answers[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 31];
    if (a.type != type) {
      T* t = dynamic_cast<T*>(c);
      a.type = type;
      a.is = t != nullptr;
      a.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
      return t;
    }
    return a.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a.offset) : nullptr;
  }
}

template <typename T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace engine
