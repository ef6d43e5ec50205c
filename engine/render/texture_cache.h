#pragma once
// PNG pictures for interface images, decoded with stb_image and kept as GL textures. Relative
// paths are read from the content folder and may not climb out of it; a picture that fails to
// load is logged once and then skipped wherever it is used.
#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>

namespace engine {

struct Texture {
  unsigned id = 0;
  glm::ivec2 size{0};
  bool Ok() const { return id != 0; }
};

class TextureCache {
 public:
  explicit TextureCache(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  /// The texture of a picture, loading it on first use; an empty texture when it cannot load.
  const Texture& Get(const std::string& path);

 private:
  std::filesystem::path root_;
  std::unordered_map<std::string, Texture> textures_;
};

}  // namespace engine
