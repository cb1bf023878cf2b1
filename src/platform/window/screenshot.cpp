/*
 * Saves a block of 32-bit pixels as a PNG. WriteScreenshotPng checks its input, opens a temporary
 * file beside the target and passes it to WriteRows, which feeds libpng one row at a time. The
 * file takes its real name only once writing and flushing have succeeded.
 */
#include "platform/window/screenshot.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace Platform {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct PngWriter {
  // Both start null because either creation can fail, and png_destroy_write_struct accepts null
  // for what was never made.
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

constexpr int kBytesPerPixel = 3;

bool WriteRows(std::FILE* file, const std::uint32_t* pixels, int width, int height) {
  PngWriter writer;
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (writer.png == nullptr) return false;
  writer.info = png_create_info_struct(writer.png);
  if (writer.info == nullptr) return false;
  std::vector<png_byte> row(static_cast<std::size_t>(width) * kBytesPerPixel);
  // libpng reports an error by jumping back here, and the function then returns false. The row
  // buffer is built before this point, so its destructor runs on that return too.
  if (setjmp(png_jmpbuf(writer.png))) return false;
  png_init_io(writer.png, file);
  png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer.png, writer.info);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* source = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      // The top byte is dropped and red goes first: 0xFF102030 is stored as the bytes 10 20 30
      // (hex).
      row[x * kBytesPerPixel + 0] = static_cast<png_byte>(source[x] >> 16);
      row[x * kBytesPerPixel + 1] = static_cast<png_byte>(source[x] >> 8);
      row[x * kBytesPerPixel + 2] = static_cast<png_byte>(source[x]);
    }
    png_write_row(writer.png, row.data());
  }
  png_write_end(writer.png, nullptr);
  return true;
}

}  // namespace

bool WriteScreenshotPng(const std::string& path, const std::uint32_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0 || path.empty()) return false;
  const std::string temporary = path + ".part";
  bool written = false;
  {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
    if (!file) return false;
    // Flushed here because a full disk may show only when the buffered bytes are written out.
    written = WriteRows(file.get(), pixels, width, height) && std::fflush(file.get()) == 0;
  }
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace Platform
