// ravelock-save FILE [--json]: prints a save file of the game as a readable tree or as JSON.
// Exit status: 0 printed, 1 bad usage, 2 the file is missing, unreadable or damaged (one line on
// stderr saying why). A graph whose root is one of the game's records must also map onto that
// record, as the game would load it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

#include "board/main_save_load.h"
#include "core/cref_save_reference.h"
#include "core/save_load_system_record.h"
#include "economy/unlocker_save_load_record.h"
#include "engine/platform/atomic_file.h"
#include "nrbf/graph_text.h"
#include "nrbf/reader.h"
#include "nrbf/record_codec.h"
#include "remote/remote_config_container.h"

namespace {

// Pairs a class name with a trial decode, so that records of different types can share one list.
struct KnownRecord {
  std::string_view className;
  std::function<nrbf::Result<bool>(const nrbf::Graph&)> check;
};

template <nrbf::DescribedRecord R>
KnownRecord Known() {
  return {nrbf::ClassNameOf<R>(), [](const nrbf::Graph& g) -> nrbf::Result<bool> {
            // The decoded record is thrown away; only whether the graph maps onto it, and the
            // error if not, is kept.
            nrbf::Result<R> r = nrbf::DecodeGraph<R>(g);
            if (!r) return r.GetError();
            return true;
          }};
}

// Built once, on first use. A record type left out of this list is still printed, but its mapping
// goes unchecked and the closing note appears.
const std::vector<KnownRecord>& GameRecords() {
  using namespace Orvik::Cref;
  static const std::vector<KnownRecord> records = {
      Known<CrefBOOLSaveReference>(),   Known<CrefINTSaveReference>(),
      Known<CrefLONGSaveReference>(),   Known<CrefULONGSaveReference>(),
      Known<CrefFLOATSaveReference>(),  Known<CrefDOUBLESaveReference>(),
      Known<CrefSTRINGSaveReference>(), Known<CrefTransformSaveReference>(),
      Known<SaveLoadSystemRecord>(),    Known<MainSaveLoad>(),
      Known<UnlockerSaveLoadRecord>(),  Known<Pellion::RemoteConfigContainer>(),
  };
  return records;
}

int Refuse(const std::string& file, const std::string& reason) {
  std::cerr << "ravelock-save: " << file << ": " << reason << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Prints a save file of Ravelock as a readable tree, or as JSON with --json.\n"
      "Exit status: 0 printed, 2 the file is missing, unreadable or damaged."};
  std::string file;
  bool json = false;
  app.add_option("FILE", file, "the save file (for instance MainSaveLoad.dat or Cref/money.sav)")->required();
  app.add_flag("--json", json, "print JSON instead of a tree");
  app.set_version_flag("--version", std::string("ravelock-save ") + RAVELOCK_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int rc = app.exit(e);
    // Help and version end with 0; every other parse result becomes 1, because 2 is kept for
    // trouble with the file.
    return rc == 0 ? 0 : 1;
  }

  // One set of limits serves both steps: the file size is capped while reading, then the same
  // limits go to the graph reader.
  nrbf::Limits limits;
  engine::Result<engine::Bytes> bytes = engine::ReadFileBytes(file, limits.maxFileBytes);
  if (!bytes) return Refuse(file, bytes.ErrorMessage());
  nrbf::Result<nrbf::Graph> graph = nrbf::ReadGraph(bytes.Value(), limits);
  if (!graph) return Refuse(file, "damaged save file: " + graph.GetError().Text());

  const nrbf::Object* root = graph->Root();
  bool known = false;
  // A root of another kind has no class name to compare, so it is printed without a record check.
  if (root->kind == nrbf::ObjectKind::Class) {
    const std::string& name = graph->ClassOf(*root).name;
    for (const KnownRecord& r : GameRecords()) {
      if (r.className != name) continue;
      known = true;
      nrbf::Result<bool> ok = r.check(graph.Value());
      // This returns before anything is printed, so a record that does not map leaves standard
      // output empty.
      if (!ok) return Refuse(file, "the game cannot load this " + name + ": " + ok.GetError().Text());
    }
  }

  std::string text = json ? nrbf::FormatJson(graph.Value()) : nrbf::FormatTree(graph.Value());
  // Written by length, so a zero byte inside the text would not end the output early.
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushing here lets a full disk still change the exit status; at program exit the failure would
  // go unnoticed.
  if (std::fflush(stdout) != 0) return Refuse(file, "cannot write the output");
  // The note goes to stderr and leaves the status at 0, so JSON piped to another program stays
  // parseable.
  if (!known) std::cerr << "ravelock-save: note: " << file << " holds no record the game saves\n";
  return 0;
}
