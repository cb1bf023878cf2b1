// Reading and writing A8R8G8B8 images as PNG for the golden-frame tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // A8R8G8B8, row by row
};

bool WritePng(const std::string& path, const Image& image);
// False (with the reason) for a missing, truncated or malformed file.
bool ReadPng(const std::string& path, Image& image, std::string& error);

}  // namespace TestSupport
