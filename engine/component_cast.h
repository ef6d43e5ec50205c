#pragma once
// dynamic_cast for components (to a component type or to an interface one may implement),
// remembered per concrete type: whether a component is a T, and where its T part sits, depend
// only on the component's own type. The interface layout, the pointer hit and scene searches ask
// this of many components in every frame, and dynamic_cast compares type names along the whole
// class chain each time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "engine/component.h"

namespace engine {

namespace component_cast {

inline constexpr std::ptrdiff_t kNot = std::numeric_limits<std::ptrdiff_t>::min();

/// Where the parts of N types sit in components of one concrete type (kNot: it is not one).
template <std::size_t N>
struct Answer {
  const std::type_info* type = nullptr;  // nullptr: a free slot
  std::array<std::ptrdiff_t, N> offsets{};
};

/// Answers per concrete type for one list of types, in one thread: an open-addressed table on
/// the type_info address kept at most half full, so a lookup seldom looks past its first slot
/// and no type pushes out another's answer. Plain data, so reading it costs no guard.
template <std::size_t N>
struct Table {
  Answer<N>* slots = nullptr;
  std::size_t mask = 0;  // slot count - 1
  std::size_t count = 0;
  bool closed = false;  // the thread is ending: answers are no longer kept

  static std::size_t Hash(const std::type_info* type) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 32);
  }
  const Answer<N>* Find(const std::type_info* type) const {
    if (!slots) return nullptr;
    for (std::size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
      const Answer<N>& a = slots[i];
      if (a.type == type) return &a;
      if (!a.type) return nullptr;
    }
  }
  void Put(const Answer<N>& answer) {
    std::size_t i = Hash(answer.type) & mask;
    while (slots[i].type) i = (i + 1) & mask;
    slots[i] = answer;
    ++count;
  }
};

/// The storage of a Table, freed when its thread ends.
template <std::size_t N>
struct Storage {
  Table<N>* table = nullptr;
  std::unique_ptr<Answer<N>[]> slots;
  ~Storage() {
    if (!table) return;
    *table = {};
    table->closed = true;
  }
};

template <typename... T>
struct Casts {
  static constexpr std::size_t N = sizeof...(T);

  static Table<N>& ThreadTable() {
    thread_local Table<N> table;
    return table;
  }

  [[gnu::noinline]] static Answer<N> Learn(Component* c, const std::type_info* type) {
    Answer<N> answer{type, {}};
    std::size_t i = 0;
    (
        [&] {
          auto* t = dynamic_cast<T*>(c);
          answer.offsets[i++] = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNot;
        }(),
        ...);
    Table<N>& table = ThreadTable();
    if (table.closed) return answer;
    thread_local Storage<N> storage;
    if ((table.count + 1) * 2 > table.mask + 1 || !table.slots) {
      const std::size_t size = table.slots ? (table.mask + 1) * 2 : 32;
      auto grown = std::make_unique<Answer<N>[]>(size);
      const Answer<N>* old = table.slots;
      const std::size_t oldSize = old ? table.mask + 1 : 0;
      table.slots = grown.get();
      table.mask = size - 1;
      table.count = 0;
      for (std::size_t k = 0; k < oldSize; ++k) {
        if (old[k].type) table.Put(old[k]);
      }
      storage.table = &table;
      storage.slots = std::move(grown);
    }
    table.Put(answer);
    return answer;
  }

  template <typename U>
  static U* At(Component* c, std::ptrdiff_t offset) {
    return offset == kNot ? nullptr : reinterpret_cast<U*>(reinterpret_cast<char*>(c) + offset);
  }

  static std::tuple<T*...> Of(Component* c) {
    if (!c) return {};
    const std::type_info* type = &typeid(*c);
    const Answer<N>* found = ThreadTable().Find(type);
    const Answer<N> answer = found ? *found : Learn(c, type);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return std::tuple<T*...>(At<T>(c, answer.offsets[I])...);
    }
    (std::index_sequence_for<T...>());
  }
};

}  // namespace component_cast

template <typename T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else {
    return std::get<0>(component_cast::Casts<T>::Of(c));
  }
}

template <typename T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<const T>(const_cast<Component*>(c));
}

/// ComponentCast to several types at once, for one lookup where a walk asks each component for
/// several parts.
template <typename... T>
std::tuple<T*...> ComponentCasts(Component* c) {
  return component_cast::Casts<T...>::Of(c);
}

template <typename... T>
std::tuple<const T*...> ComponentCasts(const Component* c) {
  return component_cast::Casts<const T...>::Of(const_cast<Component*>(c));
}

}  // namespace engine
