/*
 * Exports a list of assets in two phases. The first checks the names, renders every asset to text
 * and finds the desktop, without touching the disk. The second writes the texts one by one. Errors
 * of the first phase therefore end with kNothingWritten, while an error of the second says how
 * many files were already written.
 */
#include "remote/json_file_maker.h"

#include <set>

#include "engine/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/desktop_folder.h"
#include "engine/platform/printable.h"

namespace Pellion {
namespace {

constexpr const char* kNothingWritten = "; nothing was written";

std::string Quoted(std::string_view name) { return "\"" + engine::Printable(name) + "\""; }

// Every name is checked before the first file is written, so a refusal leaves no partial export.
engine::Status CheckNames(const std::string& folderName, const std::vector<const DataHolder*>& assets) {
  if (!engine::IsSafeFileName(folderName))
    return engine::Fail("the export folder name " + Quoted(folderName) + " is not a safe file name" + kNothingWritten);
  std::set<std::string, std::less<>> keys;
  for (std::size_t i = 0; i < assets.size(); ++i) {
    // Counted from 1 for the reader: index 0 is "data asset 1".
    const std::string where = "data asset " + std::to_string(i + 1);
    if (!assets[i]) return engine::Fail(where + " is missing" + kNothingWritten);
    const std::string& key = assets[i]->key;
    if (!engine::IsSafeFileName(key))
      return engine::Fail(where + " has the name " + Quoted(key) + ", not a safe file name" + kNothingWritten);
    if (!keys.insert(key).second)
      return engine::Fail("two data assets are named " + Quoted(key) + " and would share one file" + kNothingWritten);
  }
  return engine::Success();
}

}  // namespace

engine::Result<std::filesystem::path> JsonFileMaker::SaveData(const engine::EnvLookup& env) {
  if (folderName.empty()) return engine::Fail(std::string("no export folder name is set") + kNothingWritten);
  // CheckNames has already put kNothingWritten at the end of its messages, so it is not added
  // again here.
  if (auto names = CheckNames(folderName, dataAssets); !names) return engine::Fail(names.ErrorMessage());

  // texts runs parallel to dataAssets: texts[i] is the content for dataAssets[i]. Rendering them
  // all first means a value without a JSON form in the last asset still stops the first file.
  std::vector<std::string> texts;
  for (const DataHolder* asset : dataAssets) {
    auto text = JsonFileCreator::Text(*asset);
    if (!text) return engine::Fail(text.ErrorMessage() + kNothingWritten);
    texts.push_back(std::move(*text));
  }

  auto desktop = engine::DesktopFolder::Find(env);
  if (!desktop) return engine::Fail(desktop.ErrorMessage() + kNothingWritten);
  const std::filesystem::path folder = *desktop / folderName / "DataFiles";
  for (std::size_t i = 0; i < dataAssets.size(); ++i) {
    jsonFileCreator = JsonFileCreator{.dataDirPath = folder.string(), .dataFileName = dataAssets[i]->key};
    if (auto saved = jsonFileCreator.SaveText(texts[i]); !saved) {
      // The failing index equals the number of files done: a failure at i = 2 of three assets
      // reads "(2 of 3 files written)". Those files stay on disk.
      return engine::Fail(saved.ErrorMessage() + " (" + std::to_string(i) + " of " + std::to_string(dataAssets.size()) +
                          " files written)");
    }
  }
  // Said once the files are there, so the line never names an export that failed.
  engine::LogInfo("Files created at ", folder.string());
  return folder;
}

}  // namespace Pellion
