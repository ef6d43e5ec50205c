/*
 * Copies the back buffer into memory as a top-down, opaque RGBA image and can encode it as a PNG
 * file. WriteScreenshot takes its pixels from ReadPixels, so both need a current GL context and a
 * finished frame that is not yet swapped. An empty vector stands for a size without pixels, which
 * WriteScreenshot turns into an error.
 */
#include "engine/render/screenshot.h"

#include <GL/glew.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/platform/atomic_file.h"
#include "engine/render/driver_leak_scope.h"

namespace engine {

std::vector<std::uint8_t> ReadPixels(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) return {};
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(size.y));
  DriverLeakScope driver;
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom.
  std::vector<std::uint8_t> swap(row);
  // Rows trade places from both ends inwards: of 5 rows, 0 swaps with 4 and 1 with 3, while row 2
  // stays.
  for (int y = 0; y < size.y / 2; ++y) {
    std::uint8_t* a = pixels.data() + row * static_cast<std::size_t>(y);
    std::uint8_t* b = pixels.data() + row * static_cast<std::size_t>(size.y - 1 - y);
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

Status WriteScreenshot(const std::filesystem::path& path, glm::ivec2 size) {
  const std::vector<std::uint8_t> pixels = ReadPixels(size);
  if (pixels.empty()) return Fail("screenshot: the window has no pixels to write");
  Bytes png;
  // A plain C callback cannot capture, so the output buffer travels through `context`; appending
  // keeps the bytes in order however many pieces arrive.
  auto append = [](void* context, void* data, int n) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + n);
  };
  if (!stbi_write_png_to_func(append, &png, size.x, size.y, 4, pixels.data(), size.x * 4) || png.empty()) {
    return Fail("screenshot: PNG encoding failed");
  }
  const Status written = WriteFileAtomic(path, png);
  if (!written) return Fail("screenshot: " + written.ErrorMessage());
  return Success();
}

}  // namespace engine
