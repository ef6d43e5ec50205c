/*
 * Turns an asset into JSON text and puts that text on disk. Save chains the two halves, Text and
 * SaveText, which can also be called apart, so a caller can build several texts before it writes
 * the first file.
 */
#include "remote/json_file_creator.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/atomic_file.h"
#include "engine/platform/printable.h"
#include "remote/json_text_writer.h"

namespace Pellion {

engine::Result<std::string> JsonFileCreator::Text(const DataHolder& data) {
  JsonTextWriter out;
  out.BeginObject();
  data.WriteData(out);
  out.EndObject();
  auto text = out.Text();
  if (!text) return engine::Fail(engine::Printable(data.key) + ": " + text.ErrorMessage());
  // The writer ends at the closing brace; the file's last newline is added here.
  return *text + "\n";
}

engine::Status JsonFileCreator::Save(const DataHolder& data) const {
  auto text = Text(data);
  if (!text) return engine::Fail(text.ErrorMessage());
  return SaveText(*text);
}

engine::Status JsonFileCreator::SaveText(std::string_view text) const {
  namespace fs = std::filesystem;
  if (!engine::IsSafeFileName(dataFileName))
    return engine::Fail("\"" + engine::Printable(dataFileName) + "\" is not a safe file name");
  const fs::path folder = dataDirPath;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Whether the folder exists now decides, not ec, which only adds detail to the message.
  if (!fs::is_directory(folder))
    return engine::Fail("cannot make the folder " + engine::Printable(folder.string()) +
                        (ec ? ": " + ec.message() : std::string()));
  // The extension is appended, not replaced: "a.b" becomes "a.b.json".
  const fs::path file = folder / (dataFileName + ".json");
  auto written = engine::WriteFileAtomic(file, text);
  if (!written) return engine::Fail(written.ErrorMessage());
  return engine::Success();
}

}  // namespace Pellion
