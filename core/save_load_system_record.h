#pragma once
// The core save record in "/OrvikCore.dat": class SaveLoadSystem, without members.
#include "core/save_library.h"
#include "nrbf/record.h"

struct SaveLoadSystemRecord {
  friend bool operator==(const SaveLoadSystemRecord&, const SaveLoadSystemRecord&) = default;
};

constexpr auto DescribeRecord(nrbf::Tag<SaveLoadSystemRecord>) {
  return nrbf::Record<SaveLoadSystemRecord>("SaveLoadSystem", kSaveLibrary);
}
