#pragma once
// The unlocked-points record in "/UnlockerSaveLoad.dat" (class UnlockerSaveLoad). Entry i of a list
// is isUnlockable of unlocker i; both lists are absent in a new record and saved as null.
#include <cstdint>
#include <optional>

#include "core/save_library.h"
#include "nrbf/list.h"
#include "nrbf/record.h"

struct UnlockerSaveLoadRecord {
  std::int32_t SAVEVERSION = 1;
  std::optional<nrbf::List<bool>> multiplierUnlockers;
  std::optional<nrbf::List<bool>> placementPointUnlockers;
  friend bool operator==(const UnlockerSaveLoadRecord&, const UnlockerSaveLoadRecord&) = default;
};

constexpr auto DescribeRecord(nrbf::Tag<UnlockerSaveLoadRecord>) {
  using R = UnlockerSaveLoadRecord;
  return nrbf::Record<R>("UnlockerSaveLoad", kSaveLibrary, nrbf::Field("SAVEVERSION", &R::SAVEVERSION),
                         nrbf::Field("multiplierUnlockers", &R::multiplierUnlockers),
                         nrbf::Field("placementPointUnlockers", &R::placementPointUnlockers));
}
