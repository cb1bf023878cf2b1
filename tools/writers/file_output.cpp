/*
 * Reads whole files and replaces a file only when its contents differ. The writer compares sizes
 * first and then contents through the reader, and on a difference fills a neighbour named with
 * .part and renames it over the target. A failed write therefore leaves the old file in place.
 */
#include "tools/writers/file_output.h"

#include <fstream>
#include <system_error>

namespace Tools {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > maxBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
  return bytes;
}

WriteResult WriteFileIfChanged(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  if (std::filesystem::file_size(path, error) == bytes.size() && !error) {
    // Read with the default limit of 1 GiB; a larger file gives nothing here and is written again.
    const auto old = ReadWholeFile(path);
    if (old && *old == bytes) return WriteResult::Unchanged;
  }
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  std::filesystem::path temporary = path;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return WriteResult::Failed;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so the stream is tested only afterwards.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return WriteResult::Failed;
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return WriteResult::Failed;
  }
  return WriteResult::Written;
}

}  // namespace Tools
