// Writes the fuzzer's seed corpus: the game's save records, encoded by our own writer.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "board/main_save_load.h"
#include "core/cref_save_reference.h"
#include "core/save_load_system_record.h"
#include "economy/unlocker_save_load_record.h"
#include "nrbf/record_codec.h"
#include "remote/remote_config_container.h"

namespace {
// Set once in main before the first Seed call, which builds its paths from it.
std::filesystem::path gDir;
int gCount = 0;

Pellion::RemoteConfigObject Remote(std::string key, std::string data) {
  Pellion::RemoteConfigObject o;
  o._key = std::move(key);
  o._data = std::move(data);
  return o;
}

// Encodes one record and writes it as <name>.bin in gDir. An existing file of that name is
// replaced, so names must differ within a run.
template <typename R>
void Seed(const std::string& name, const R& record) {
  std::vector<std::uint8_t> bytes = nrbf::Encode(record);
  std::ofstream(gDir / (name + ".bin"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ++gCount;
}
}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is accepted; anything else prints the usage and exits with 2 before a
  // file is touched.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  gDir = argv[1];
  std::filesystem::create_directories(gDir);
  using namespace Orvik::Cref;
  CrefBOOLSaveReference b;
  b.ID = "tutorial";
  b.Value = true;
  Seed("cref_bool", b);
  CrefINTSaveReference i;
  i.ID = "currentLevelIndex";
  // The numeric seeds favour the edges of their types: the lowest int32 here, the highest int64
  // and an infinite float below.
  i.Value = std::numeric_limits<std::int32_t>::min();
  Seed("cref_int", i);
  CrefLONGSaveReference l;
  l.ID = "l";
  l.Value = std::numeric_limits<std::int64_t>::max();
  Seed("cref_long", l);
  CrefULONGSaveReference u;
  u.ID = "money";
  u.Value = 123456789012345ull;
  Seed("cref_ulong", u);
  CrefFLOATSaveReference f;
  f.ID = "money2";
  f.Value = std::numeric_limits<float>::infinity();
  Seed("cref_float", f);
  CrefDOUBLESaveReference d;
  d.ID = "speed";
  d.Value = 0.1;
  Seed("cref_double", d);
  CrefSTRINGSaveReference s;
  s.ID = "name";
  // Mixes one, two and three byte UTF-8 characters: 9 characters take 15 bytes, so a length
  // counted in characters would be wrong.
  s.Value = "Grüße, 世界";
  Seed("cref_string", s);
  // ID and value hold equal text, which covers a string that occurs twice in one record.
  CrefSTRINGSaveReference same;
  same.ID = "same";
  same.Value = "same";
  Seed("cref_string_shared", same);
  CrefTransformSaveReference t;
  t.ID = "camera";
  t.FillReference({1, 2, 3}, {1, 0, 0, 0}, {1, 1, 1});
  Seed("cref_transform", t);
  Seed("save_load_system", SaveLoadSystemRecord{});

  Seed("main_new", MainSaveLoad{});
  MainSaveLoad m;
  // The list is optional and must be created before anything is added through it.
  m.PlacementReferences.emplace();
  for (int p = 0; p < 5; ++p) {
    nrbf::List<std::int32_t> parts;
    // The lists grow with p: empty for 0, then 0, 1, 2, 0 for p = 4. Only the first entry has its
    // flag false.
    for (int k = 0; k < p; ++k) parts.Add(k % 3);
    m.PlacementReferences->Add(PlacementReferences(p > 0, parts, p));
  }
  m.firstMergeByLevel = 2;
  Seed("main_board", m);

  Seed("unlocker_new", UnlockerSaveLoadRecord{});
  UnlockerSaveLoadRecord un;
  un.multiplierUnlockers = nrbf::List<bool>{true};
  un.placementPointUnlockers = nrbf::List<bool>{true, true, false, true, true};
  // Turns the second of two leading trues off, so the list is encoded as true, false, false, true,
  // true.
  un.placementPointUnlockers->Set(1, false);
  Seed("unlocker_filled", un);

  Pellion::RemoteConfigContainer c;
  // The same container is encoded twice, first empty and then with three objects.
  Seed("remote_empty", c);
  c.remoteObjects.Add(Remote("Economy", ""));
  c.remoteObjects.Add(Remote("AdsPeriod", ""));
  c.remoteObjects.Add(Remote("GearPart0", "{\"level\": 0, \"money\": [1, 2]}"));
  Seed("remote_three", c);
  std::printf("wrote %d seeds to %s\n", gCount, gDir.c_str());
  return 0;
}
