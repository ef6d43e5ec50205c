#pragma once
// An identifier authored with the scene; nothing generates one while the game runs.
#include <string>

#include "engine/component.h"

namespace Orvik::Genericsystems {

class GUIDGenerator : public engine::Component {
 public:
  explicit GUIDGenerator(std::string authored = {}) : _guid(std::move(authored)) {}

  const std::string& guid() const { return _guid; }
  /// Kept for the authoring tools; does nothing in the game.
  void GenerateNewGuID() {}

 private:
  std::string _guid;
};

}  // namespace Orvik::Genericsystems
