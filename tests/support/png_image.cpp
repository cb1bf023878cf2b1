/*
 * Converts between 32-bit pixel words in memory and PNG files through libpng's simplified API,
 * where one png_image struct carries size, format and error text from call to call.
 */
#include "support/png_image.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace TestSupport {
namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

bool WritePng(const std::string& path, const Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_BGRA;  // A8R8G8B8 words on a little-endian machine
  return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), image.width * 4, nullptr) != 0;
}

bool ReadPng(const std::string& path, Image& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // Reads only the header, which gives the size needed for the buffer below.
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = path + ": " + png.message;
    return false;
  }
  // Set between the two read steps: libpng converts whatever the file holds to this layout, so
  // callers see one format.
  png.format = PNG_FORMAT_BGRA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.assign(std::size_t(png.width) * png.height, 0);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), png.width * 4, nullptr)) {
    error = path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace TestSupport
