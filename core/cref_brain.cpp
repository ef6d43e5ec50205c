/*
 * Turns the authored JSON into typed values and looks them up by id. FromJson checks an entry's
 * shape, id and type, then its default, and adds the value to the brain; the first bad entry ends
 * the build with an error and no partial registry comes back. Building only constructs the values:
 * Init is a separate pass that applies the defaults.
 */
#include "core/cref_brain.h"

#include <cmath>
#include <limits>
#include <map>

#include "core/cref_value.h"
#include "engine/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/persistent_data.h"

namespace Orvik::Cref {
namespace {

using engine::Fail;
using nlohmann::json;

// Index counts from 0; the id is added only when one could be read, so a nameless entry is still
// found by position.
std::string Where(std::string_view source, std::size_t index, const std::string& id) {
  return std::string(source) + ": value " + std::to_string(index) + (id.empty() ? "" : " (\"" + id + "\")");
}

template <typename Int>
engine::Result<Int> IntegerDefault(const json& d, const std::string& where) {
  if (!d.is_number_integer()) return Fail(where + ": \"default\" must be a whole number");
  // The parser stores a whole number without a minus sign as unsigned, so one that is not unsigned
  // here was written negative. The only unsigned Int in use is std::uint64_t, so the cast cuts
  // nothing.
  if constexpr (std::is_unsigned_v<Int>) {
    if (d.is_number_unsigned()) return static_cast<Int>(d.get<std::uint64_t>());
    return Fail(where + ": \"default\" must not be negative");
  } else {
    // Must come before the signed read: for LONG, 9223372036854775808 would wrap to a negative
    // number there and pass the range check below. For INT this already stops 3000000000.
    if (d.is_number_unsigned() &&
        d.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
      return Fail(where + ": \"default\" is out of range");
    }
    const std::int64_t v = d.get<std::int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) {
      return Fail(where + ": \"default\" is out of range");
    }
    return static_cast<Int>(v);
  }
}

engine::Result<double> RealDefault(const json& d, const std::string& where) {
  if (!d.is_number()) return Fail(where + ": \"default\" must be a number");
  return d.get<double>();
}

}  // namespace

// SaveFilePath appends the id directly, so it relies on the closing slash.
std::string CrefBrain::CrefSaveFolderPath() { return engine::PersistentDataPath() + "/Cref/"; }

engine::Result<std::unique_ptr<CrefBrain>> CrefBrain::FromJson(const json& root, std::string_view source) {
  // The order matters: a const json may not be indexed with a key it lacks.
  if (!root.is_object() || !root.contains("values") || !root["values"].is_array()) {
    return Fail(std::string(source) + ": expected an object with a \"values\" array");
  }
  auto brain = std::make_unique<CrefBrain>();
  std::map<std::string, std::string, std::less<>> typeOfId;
  std::size_t index = 0;
  for (const json& entry : root["values"]) {
    // Read leniently before the checks so that their messages can carry the id.
    const std::string id =
        entry.is_object() && entry.contains("id") && entry["id"].is_string() ? entry["id"].get<std::string>() : "";
    const std::string where = Where(source, index++, id);
    if (!entry.is_object()) return Fail(where + ": expected an object");
    if (!entry.contains("id") || !entry["id"].is_string()) return Fail(where + ": \"id\" must be a text");
    if (!engine::IsSafeFileName(id)) {
      return Fail(where + ": the id cannot name a save file (empty, a path separator, \"..\" or a control character)");
    }
    if (!entry.contains("type") || !entry["type"].is_string()) return Fail(where + ": \"type\" must be a text");
    const std::string type = entry["type"].get<std::string>();
    // A repeated id of the same type passes; both entries become values, and Find returns the
    // earlier one.
    if (auto it = typeOfId.find(id); it != typeOfId.end() && it->second != type) {
      return Fail(where + ": the id is already used by a value of type " + it->second +
                  "; values of different types cannot share a save file");
    }
    typeOfId.emplace(id, type);
    const bool hasDefault = entry.contains("default");
    // Transform and Event take no default: d is null when none is given, and one that is given is
    // ignored.
    const json& d = hasDefault ? entry["default"] : json();
    if (!hasDefault && type != "Transform" && type != "Event") return Fail(where + ": \"default\" is missing");
    if (type == "BOOL") {
      if (!d.is_boolean()) return Fail(where + ": \"default\" must be true or false");
      brain->Add<CrefBOOL>(id, d.get<bool>());
    } else if (type == "INT" || type == "LONG" || type == "ULONG") {
      if (type == "INT") {
        auto v = IntegerDefault<std::int32_t>(d, where);
        if (!v) return Fail(v.ErrorMessage());
        brain->Add<CrefINT>(id, *v);
      } else if (type == "LONG") {
        auto v = IntegerDefault<std::int64_t>(d, where);
        if (!v) return Fail(v.ErrorMessage());
        brain->Add<CrefLONG>(id, *v);
      } else {
        auto v = IntegerDefault<std::uint64_t>(d, where);
        if (!v) return Fail(v.ErrorMessage());
        brain->Add<CrefULONG>(id, *v);
      }
    } else if (type == "FLOAT" || type == "DOUBLE") {
      // Whole numbers are accepted too, so 2 becomes 2.0; FLOAT then rounds to the nearest float.
      auto v = RealDefault(d, where);
      if (!v) return Fail(v.ErrorMessage());
      if (type == "FLOAT") {
        brain->Add<CrefFLOAT>(id, static_cast<float>(*v));
      } else {
        brain->Add<CrefDOUBLE>(id, *v);
      }
    } else if (type == "STRING") {
      if (!d.is_string()) return Fail(where + ": \"default\" must be a text");
      brain->Add<CrefSTRING>(id, d.get<std::string>());
    } else if (type == "Transform") {
      brain->Add<CrefTransform>(id);
    } else if (type == "Event") {
      brain->Add<CrefEvent>(id);
    } else {
      return Fail(where + ": unknown type \"" + type +
                  "\" (BOOL, INT, LONG, ULONG, FLOAT, DOUBLE, STRING, Transform or Event)");
    }
  }
  return brain;
}

void CrefBrain::Init() {
  // A subscriber called early in this pass can still read old contents from values further down
  // the list.
  for (CrefBase* c : allCrefs) c->Init();
}

CrefBase* CrefBrain::FindAny(std::string_view id) const {
  for (CrefBase* c : allCrefs) {
    if (c->Id == id) return c;
  }
  return nullptr;
}

}  // namespace Orvik::Cref
