#pragma once
// The registry of every Cref value of the game, authored in content ("crefs.json"). It owns the
// values for the whole run; components refer to them by pointer.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/cref_base.h"
#include "engine/result.h"

namespace Orvik::Cref {

class CrefBrain {
 public:
  /// Every value, in authored order.
  std::vector<CrefBase*> allCrefs;

  /// The persistent data folder followed by "/Cref/".
  static std::string CrefSaveFolderPath();

  /// Builds the registry from its authored JSON ({"values": [{"id", "type", "default"}...]}).
  /// Refuses ids that would make unsafe file names and ids shared by values of different types;
  /// `source` names the file in errors.
  static engine::Result<std::unique_ptr<CrefBrain>> FromJson(const nlohmann::json& json, std::string_view source);

  /// Gives every value its default, in list order; each notifies.
  void Init();

  /// Adds a value made in code (tests, tools); the registry keeps it.
  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    auto value = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *value;
    allCrefs.push_back(value.get());
    owned_.push_back(std::move(value));
    return ref;
  }
  /// The first value with this id and type, or nullptr.
  template <typename T>
  T* Find(std::string_view id) const {
    for (CrefBase* c : allCrefs) {
      if (c->Id == id) {
        if (auto* t = dynamic_cast<T*>(c)) return t;
      }
    }
    return nullptr;
  }
  CrefBase* FindAny(std::string_view id) const;

 private:
  std::vector<std::unique_ptr<CrefBase>> owned_;
};

}  // namespace Orvik::Cref
