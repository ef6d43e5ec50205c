/*
 * Loads pictures on first request, uploads them as mipmapped GL textures and keeps them by path
 * until the cache is destroyed. Get and the destructor both need the GL context current, since one
 * creates the textures and the other deletes them.
 */
#include "engine/render/texture_cache.h"

#include <GL/glew.h>
#include <stb_image.h>

#include "engine/log.h"

namespace engine {
namespace {

// Compares whole path parts, so "a/../b.png" is refused while "a..b.png" passes.
bool Climbs(const std::filesystem::path& p) {
  for (const auto& part : p) {
    if (part == "..") return true;
  }
  return false;
}

}  // namespace

const Texture& TextureCache::Get(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  // The entry goes in before any check, so a failed path stays cached with id 0 and is neither
  // retried nor logged again. References to map elements survive rehashing, so textures handed out
  // earlier stay valid.
  Texture& t = textures_[path];
  const std::filesystem::path relative(path);
  if (path.empty() || relative.is_absolute() || Climbs(relative)) {
    LogWarning("image \"", path,
               "\" not shown: pictures are read from the content folder by a relative path without \"..\"");
    return t;
  }
  const std::filesystem::path file = root_ / relative;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    LogWarning("image \"", path, "\" not shown: cannot read ", file.string(), " (", stbi_failure_reason(), ")");
    return t;
  }
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  stbi_image_free(pixels);
  t.size = {w, h};
  return t;
}

TextureCache::~TextureCache() {
  for (auto& [path, t] : textures_) {
    if (t.id) glDeleteTextures(1, &t.id);
  }
}

}  // namespace engine
