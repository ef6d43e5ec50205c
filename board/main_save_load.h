#pragma once
// The board save record in "/MainSaveLoad.dat": one PlacementReferences per board point.
#include <cstdint>
#include <optional>

#include "core/save_library.h"
#include "nrbf/list.h"
#include "nrbf/record.h"

struct PlacementReferences {
  bool isFull = false;
  nrbf::List<std::int32_t> gearParts;  // part levels in the gear's order; empty for an empty point
  std::int32_t ID = 0;

  PlacementReferences() = default;
  PlacementReferences(bool isFull, nrbf::List<std::int32_t> gearParts, std::int32_t id)
      : isFull(isFull), gearParts(std::move(gearParts)), ID(id) {}
  friend bool operator==(const PlacementReferences&, const PlacementReferences&) = default;
};

struct MainSaveLoad {
  std::int32_t SAVEVERSION = 1;
  std::optional<nrbf::List<::PlacementReferences>> PlacementReferences;  // absent in a new record
  std::int32_t firstMergeByLevel = 0;
  friend bool operator==(const MainSaveLoad&, const MainSaveLoad&) = default;
};

constexpr auto DescribeRecord(nrbf::Tag<PlacementReferences>) {
  return nrbf::Record<PlacementReferences>("PlacementReferences", kSaveLibrary,
                                           nrbf::Field("isFull", &PlacementReferences::isFull),
                                           nrbf::Field("gearParts", &PlacementReferences::gearParts),
                                           nrbf::Field("ID", &PlacementReferences::ID));
}

constexpr auto DescribeRecord(nrbf::Tag<MainSaveLoad>) {
  return nrbf::Record<MainSaveLoad>("MainSaveLoad", kSaveLibrary,
                                    nrbf::Field("SAVEVERSION", &MainSaveLoad::SAVEVERSION),
                                    nrbf::Field("PlacementReferences", &MainSaveLoad::PlacementReferences),
                                    nrbf::Field("firstMergeByLevel", &MainSaveLoad::firstMergeByLevel));
}
