#pragma once
// One declarative description per record type: its class name (with namespace), its library, and
// its members in stream order, each bound to a field of the C++ struct. The binary type of each
// member follows from the field's C++ type (see record_codec.h). A record type T is described by a
// function found by argument-dependent lookup:
//
//   struct PlacementReferences { bool isFull = false; nrbf::List<std::int32_t> gearParts; std::int32_t ID = 0; };
//   constexpr auto DescribeRecord(nrbf::Tag<PlacementReferences>) {
//     return nrbf::Record<PlacementReferences>("PlacementReferences", kSaveLibrary,
//         nrbf::Field("isFull", &PlacementReferences::isFull), ...);
//   }
#include <string_view>
#include <tuple>
#include <type_traits>

namespace nrbf {

template <typename T>
struct Tag {};

/// A member bound to a field; B may be a base of the record's struct.
template <typename B, typename F>
struct FieldDesc {
  std::string_view name;
  F B::*member;
};

/// A delegate member that is always written empty and must read empty (event subscribers are
/// never saved). Its declared type is a class of the platform's core library.
struct EmptyDelegateDesc {
  std::string_view name;
  std::string_view typeName;
};

template <typename R, typename... Members>
struct RecordDesc {
  using Type = R;
  std::string_view className;
  std::string_view library;
  std::tuple<Members...> members;
};

template <typename B, typename F>
constexpr FieldDesc<B, F> Field(std::string_view name, F B::*member) {
  return {name, member};
}

constexpr EmptyDelegateDesc EmptyDelegate(std::string_view name, std::string_view typeName = "System.Action") {
  return {name, typeName};
}

template <typename R, typename... Members>
constexpr RecordDesc<R, Members...> Record(std::string_view className, std::string_view library, Members... members) {
  return {className, library, std::tuple<Members...>(members...)};
}

/// A type with a DescribeRecord overload.
template <typename T>
concept DescribedRecord = requires {
  DescribeRecord(Tag<T>{});
};

template <DescribedRecord R>
constexpr auto DescriptionOf() {
  return DescribeRecord(Tag<R>{});
}

}  // namespace nrbf
