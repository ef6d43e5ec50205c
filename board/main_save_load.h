#pragma once
// The board save record in "/MainSaveLoad.dat": one PlacementReferences per board point, and the
// file operations that keep the loaded record in `instance`.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/save_library.h"
#include "engine/result.h"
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

  /// The loaded record (not saved); empty until Load.
  static std::shared_ptr<MainSaveLoad> instance;

  /// The persistent data folder followed by "/MainSaveLoad.dat".
  static std::string FilePath();
  /// Reads the board save into `instance`; without one (or with a damaged one, which is moved
  /// aside) makes a new record and writes it.
  static void Load();
  /// Writes `instance` crash-safely. A failed write is logged and leaves the old file as it was;
  /// the error is returned as well.
  static engine::Status Save();
  /// True when `instance` was loaded from, or last written to, FilePath(): a record of another
  /// data folder (an earlier test's, say) is not this board's.
  static bool LoadedHere();
};

constexpr auto DescribeRecord(nrbf::Tag<PlacementReferences>) {
  return nrbf::Record<PlacementReferences>(
      "PlacementReferences", kSaveLibrary, nrbf::Field("isFull", &PlacementReferences::isFull),
      nrbf::Field("gearParts", &PlacementReferences::gearParts), nrbf::Field("ID", &PlacementReferences::ID));
}

constexpr auto DescribeRecord(nrbf::Tag<MainSaveLoad>) {
  return nrbf::Record<MainSaveLoad>("MainSaveLoad", kSaveLibrary,
                                    nrbf::Field("SAVEVERSION", &MainSaveLoad::SAVEVERSION),
                                    nrbf::Field("PlacementReferences", &MainSaveLoad::PlacementReferences),
                                    nrbf::Field("firstMergeByLevel", &MainSaveLoad::firstMergeByLevel));
}
