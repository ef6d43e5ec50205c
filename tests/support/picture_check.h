#pragma once
// The end of a render test: the picture on screen is not close to blank, and it is written to
// the PNG path in `keepVariable` when set (else to a scratch folder, so writing is tested too).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/platform/scratch_folder.h"
#include "engine/render/screenshot.h"

namespace test_support {

inline void ExpectPictureAndKeep(glm::ivec2 size, const char* keepVariable, const char* fileName) {
  const std::vector<std::uint8_t> pixels = engine::ReadPixels(size);
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
    colours.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
  EXPECT_GE(colours.size(), 20u) << "the picture is close to blank";
  engine::ScratchFolder dir;
  const char* keep = std::getenv(keepVariable);
  const std::filesystem::path shot = keep ? std::filesystem::path(keep) : dir / fileName;
  const engine::Status written = engine::WriteScreenshot(shot, size);
  EXPECT_TRUE(written.Ok()) << written.ErrorMessage();
}

}  // namespace test_support
