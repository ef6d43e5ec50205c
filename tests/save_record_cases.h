#pragma once
// Every save record of the game with edge values, one named case each. The same cases, built by
// the same list operations, are in tests/nrbf_interop/Interop.cs, so the platform's formatter can
// be asked for the bytes of each one.
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "board/main_save_load.h"
#include "core/cref_save_reference.h"
#include "core/save_load_system_record.h"
#include "economy/unlocker_save_load_record.h"
#include "nrbf/record_codec.h"
#include "nrbf/test_support.h"
#include "remote/remote_config_container.h"

struct RecordCase {
  std::string name;
  std::vector<std::uint8_t> bytes;  // our encoding of the case's record
  /// Decodes bytes as the case's record type and encodes the result again. Encoding covers every
  /// field (float bit patterns, list capacity and version), so equal bytes mean equal records.
  std::function<nrbf::Result<std::vector<std::uint8_t>>(std::span<const std::uint8_t>)> reencode;
  /// nrbf::testing::PathsAgree for the case's record type.
  std::function<::testing::AssertionResult(std::span<const std::uint8_t>, bool*)> pathsAgree;
};

template <nrbf::DescribedRecord R>
RecordCase MakeRecordCase(std::string name, const R& value) {
  RecordCase c{std::move(name), nrbf::Encode(value), {}, {}};
  c.pathsAgree = [](std::span<const std::uint8_t> bytes, bool* quick) {
    return nrbf::testing::PathsAgree<R>(bytes, quick);
  };
  c.reencode = [](std::span<const std::uint8_t> bytes) -> nrbf::Result<std::vector<std::uint8_t>> {
    nrbf::Result<R> r = nrbf::Decode<R>(bytes);
    if (!r) return r.GetError();
    return nrbf::Encode(r.Value());
  };
  return c;
}

namespace save_record_cases {
template <typename R, typename V>
R Cref(std::string id, V value) {
  R r;
  r.ID = std::move(id);
  r.Value = value;
  return r;
}

inline nrbf::List<std::int32_t> Parts(int count, int first) {
  nrbf::List<std::int32_t> parts;
  for (int k = 0; k < count; ++k) parts.Add((first + k) % 4);
  return parts;
}

inline Pellion::RemoteConfigObject Remote(std::string key, std::string data) {
  Pellion::RemoteConfigObject o;
  o._key = std::move(key);
  o._data = std::move(data);
  return o;
}

inline const std::vector<std::string>& RemoteKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {"Economy", "AdsPeriod"};
    for (int i = 0; i <= 22; ++i) k.push_back("GearPart" + std::to_string(i));
    k.push_back("GearPartMAIN");
    k.push_back("GearUnlockProgress");
    k.push_back("GearTable0tutorial");
    for (int i = 1; i <= 11; ++i) k.push_back("GearTable" + std::to_string(i));
    k.insert(k.end(), {"Upgrade_Add", "Upgrade_Income", "IS_Interval"});
    return k;
  }();
  return keys;
}
}  // namespace save_record_cases

/// A board of the benchmark's shape: 60 full points of 6 parts each.
inline MainSaveLoad BoardOf60Points() {
  MainSaveLoad m;
  m.PlacementReferences.emplace();
  for (int i = 0; i < 60; ++i) {
    nrbf::List<std::int32_t> parts;
    for (int k = 0; k < 6; ++k) parts.Add((i + k) % 10);
    m.PlacementReferences->Add(PlacementReferences(true, std::move(parts), i));
  }
  m.firstMergeByLevel = 4;
  return m;
}

inline std::vector<RecordCase> SaveRecordCases() {
  using namespace Orvik::Cref;
  using save_record_cases::Cref;
  using save_record_cases::Parts;
  using save_record_cases::Remote;
  std::vector<RecordCase> c;
  c.push_back(MakeRecordCase("cref_bool_true", Cref<CrefBOOLSaveReference>("tutorial", true)));
  c.push_back(MakeRecordCase("cref_bool_false", Cref<CrefBOOLSaveReference>("", false)));
  c.push_back(MakeRecordCase(
      "cref_int_min", Cref<CrefINTSaveReference>("currentLevelIndex", std::numeric_limits<std::int32_t>::min())));
  c.push_back(MakeRecordCase("cref_int_max",
                             Cref<CrefINTSaveReference>("rndLevelIndex", std::numeric_limits<std::int32_t>::max())));
  c.push_back(MakeRecordCase("cref_long_min",
                             Cref<CrefLONGSaveReference>("bestScore", std::numeric_limits<std::int64_t>::min())));
  c.push_back(MakeRecordCase("cref_long_max",
                             Cref<CrefLONGSaveReference>("bestScore", std::numeric_limits<std::int64_t>::max())));
  c.push_back(MakeRecordCase("cref_ulong_max",
                             Cref<CrefULONGSaveReference>("money", std::numeric_limits<std::uint64_t>::max())));
  c.push_back(MakeRecordCase("cref_ulong_zero", Cref<CrefULONGSaveReference>("money", 0ull)));
  c.push_back(
      MakeRecordCase("cref_float_nan", Cref<CrefFLOATSaveReference>("money2", std::bit_cast<float>(0xFFC00000u))));
  c.push_back(
      MakeRecordCase("cref_float_inf", Cref<CrefFLOATSaveReference>("speed", std::numeric_limits<float>::infinity())));
  c.push_back(MakeRecordCase("cref_float_neg_inf",
                             Cref<CrefFLOATSaveReference>("speed", -std::numeric_limits<float>::infinity())));
  c.push_back(MakeRecordCase("cref_float_tiny",
                             Cref<CrefFLOATSaveReference>("speed", std::numeric_limits<float>::denorm_min())));
  c.push_back(MakeRecordCase("cref_float_neg_zero", Cref<CrefFLOATSaveReference>("speed", -0.0f)));
  c.push_back(MakeRecordCase("cref_double_nan",
                             Cref<CrefDOUBLESaveReference>("income", std::bit_cast<double>(0xFFF8000000000000ull))));
  c.push_back(MakeRecordCase("cref_double_inf",
                             Cref<CrefDOUBLESaveReference>("income", std::numeric_limits<double>::infinity())));
  c.push_back(MakeRecordCase("cref_double_neg_inf",
                             Cref<CrefDOUBLESaveReference>("income", -std::numeric_limits<double>::infinity())));
  c.push_back(
      MakeRecordCase("cref_double_max", Cref<CrefDOUBLESaveReference>("income", std::numeric_limits<double>::max())));
  c.push_back(MakeRecordCase("cref_double_tenth", Cref<CrefDOUBLESaveReference>("income", 0.1)));
  c.push_back(MakeRecordCase("cref_string_empty", Cref<CrefSTRINGSaveReference>("playerName", std::string())));
  c.push_back(MakeRecordCase(
      "cref_string_unicode",
      Cref<CrefSTRINGSaveReference>("playerName", std::string("Gr\xC3\xBC\xC3\x9F"
                                                              "e, \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x8E\x89"))));
  c.push_back(MakeRecordCase("cref_string_long", Cref<CrefSTRINGSaveReference>("notes", std::string(100'000, 'x'))));
  c.push_back(MakeRecordCase("cref_string_same", Cref<CrefSTRINGSaveReference>("same", std::string("same"))));
  {
    CrefTransformSaveReference t;
    t.ID = "cameraTarget";
    t.FillReference({1.5f, -2.0f, 1e6f}, glm::quat(0.7071068f, 0.0f, 0.7071068f, 0.0f), {1.0f, 1.0f, 1.0f});
    c.push_back(MakeRecordCase("cref_transform", t));
  }
  c.push_back(MakeRecordCase("save_load_system", SaveLoadSystemRecord{}));

  c.push_back(MakeRecordCase("main_new", MainSaveLoad{}));
  {
    MainSaveLoad m;
    m.PlacementReferences.emplace();
    c.push_back(MakeRecordCase("main_empty_list", m));
  }
  {
    MainSaveLoad m;
    m.PlacementReferences.emplace();
    m.PlacementReferences->Add(PlacementReferences(true, nrbf::List<std::int32_t>{5}, 12));
    c.push_back(MakeRecordCase("main_one", m));
  }
  {
    MainSaveLoad m;
    m.PlacementReferences.emplace();
    for (int p = 0; p < 7; ++p) m.PlacementReferences->Add(PlacementReferences(p > 0, Parts(p, p), 100 + p));
    m.firstMergeByLevel = 3;
    c.push_back(MakeRecordCase("main_board", m));
  }
  {
    MainSaveLoad m;
    m.SAVEVERSION = -1;
    m.firstMergeByLevel = std::numeric_limits<std::int32_t>::max();
    m.PlacementReferences.emplace();
    nrbf::List<std::int32_t> parts;
    for (std::int32_t v :
         {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 0, -1, 7})
      parts.Add(v);
    m.PlacementReferences->Add(PlacementReferences(true, parts, std::numeric_limits<std::int32_t>::min()));
    c.push_back(MakeRecordCase("main_extremes", m));
  }
  {
    MainSaveLoad m;
    m.PlacementReferences.emplace();
    for (int p = 0; p < 100; ++p) m.PlacementReferences->Add(PlacementReferences(true, Parts(6, p), p));
    c.push_back(MakeRecordCase("main_hundred", m));
  }
  c.push_back(MakeRecordCase("main_60x6", BoardOf60Points()));

  c.push_back(MakeRecordCase("unlocker_new", UnlockerSaveLoadRecord{}));
  {
    UnlockerSaveLoadRecord u;
    u.multiplierUnlockers.emplace();
    u.placementPointUnlockers.emplace();
    c.push_back(MakeRecordCase("unlocker_empty_lists", u));
  }
  {
    UnlockerSaveLoadRecord u;
    u.multiplierUnlockers = nrbf::List<bool>{true};
    u.placementPointUnlockers = nrbf::List<bool>{true, true, false, true, true};
    u.placementPointUnlockers->Set(1, false);  // an unlocker opened: one change more
    c.push_back(MakeRecordCase("unlocker_filled", u));
  }
  {
    UnlockerSaveLoadRecord u;
    u.multiplierUnlockers.emplace();
    u.placementPointUnlockers.emplace();
    for (int i = 0; i < 100; ++i) {
      u.multiplierUnlockers->Add(i % 2 == 0);
      u.placementPointUnlockers->Add(i % 3 == 0);
    }
    c.push_back(MakeRecordCase("unlocker_hundred", u));
  }
  {
    // The game's steps: a first start with two areas, one bought, then a version with four more
    // pads the saved list, and one of those is bought.
    UnlockerSaveLoadRecord u;
    u.multiplierUnlockers.emplace();
    u.multiplierUnlockers->Add(true);
    u.placementPointUnlockers.emplace();
    for (int i = 0; i < 2; ++i) u.placementPointUnlockers->Add(true);
    u.placementPointUnlockers->Set(0, false);
    for (int i = 0; i < 4; ++i) u.placementPointUnlockers->Add(true);
    u.placementPointUnlockers->Set(3, false);
    c.push_back(MakeRecordCase("unlocker_padded", u));
  }

  c.push_back(MakeRecordCase("remote_empty", Pellion::RemoteConfigContainer{}));
  {
    Pellion::RemoteConfigContainer r;
    r.remoteObjects.Add(Remote("Economy", ""));
    c.push_back(MakeRecordCase("remote_one", r));
  }
  {
    Pellion::RemoteConfigContainer r;
    for (const std::string& key : save_record_cases::RemoteKeys()) r.remoteObjects.Add(Remote(key, ""));
    c.push_back(MakeRecordCase("remote_42", r));
  }
  {
    Pellion::RemoteConfigContainer r;
    r.remoteObjects.Add(
        Remote("GearPart0", "{\"level\": 0, \"name\": \"Zahnrad \xE2\x9A\x99\", \"money\": [1, 2, 3]}"));
    r.remoteObjects.Add(Remote("Upgrade_Add", "[]"));
    c.push_back(MakeRecordCase("remote_json", r));
  }
  for (int n : {257, 513}) {
    Pellion::RemoteConfigContainer r;
    for (int i = 0; i < n; ++i)
      r.remoteObjects.Add(Remote("k" + std::to_string(i), n == 257 ? "d" + std::to_string(i) : ""));
    c.push_back(MakeRecordCase("remote_" + std::to_string(n), r));
  }
  return c;
}
