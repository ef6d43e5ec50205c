#pragma once
// Draws the interface trees (engine/ui) with ImGui draw lists, behind any ImGui tool windows.
// Call between ImGuiLayer::BeginFrame and EndFrame.
#include <glm/vec2.hpp>

namespace engine {

class ImGuiLayer;
class Scene;
class TextureCache;

class InterfaceRenderer {
 public:
  InterfaceRenderer(ImGuiLayer& gui, TextureCache& textures) : gui_(gui), textures_(textures) {}
  /// `pointer` (pixels) highlights the entry under it in an open drop-down list.
  void Draw(const Scene& scene, glm::vec2 pointer);

 private:
  ImGuiLayer& gui_;
  TextureCache& textures_;
};

}  // namespace engine
