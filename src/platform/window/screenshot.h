// Screenshots of the logical screen as PNG files (CI checks, bug reports).
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// A8R8G8B8 words, row by row, written as an opaque 8-bit RGB PNG through a
// temporary file and a rename, so a reader never sees half a file.
bool WriteScreenshotPng(const std::string& path, const std::uint32_t* pixels, int width, int height);

}  // namespace Platform
