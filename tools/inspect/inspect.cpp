/*
 * Chooses a printer for an engine data file by its extension and returns that printer's answer.
 * The lookup and the list of known extensions in the error text read the same table, so a new row
 * reaches both. Failures come back as a Result with ok false and a message.
 */
#include "tools/inspect/inspect.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "tools/writers/file_output.h"

namespace Tools::Inspect {

namespace {
// 1 GiB, the limit handed to ReadWholeFile.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;
}  // namespace

// Built on the first call and kept until exit, so the returned reference stays valid.
const std::vector<Format>& Formats() {
  static const std::vector<Format> formats = {
      {".anb", "animation bank", InspectAnimBank},
      {".tyb", "typeset (collision cell types)", InspectTypeset},
      {".lyb", "layer (block map, cells, cell types, objects, zones)", InspectLayer},
      {".tsb", "tileset (12x12 matrices of four quadrant blocks)", InspectTileset},
      {".scn", "scene (ten layer names with their parallax)", InspectScene},
  };
  return formats;
}

Result InspectFile(const std::string& path) {
  const std::filesystem::path file(path);
  const std::string name = file.filename().string();
  std::string extension = file.extension().string();
  // Lower case lets "BANK.ANB" match ".anb"; the parameter is unsigned char because tolower is
  // undefined for negative character values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Format& format : Formats()) {
    if (extension != format.extension) continue;
    const auto bytes = ReadWholeFile(file, kMaxFileBytes);
    if (!bytes) return Result{false, {}, path + ": cannot be read"};
    return format.inspect(*bytes, name);
  }
  std::string known;
  for (const Format& format : Formats()) known += std::string(known.empty() ? "" : ", ") + format.extension;
  return Result{false, {}, path + ": no engine format ends in '" + extension + "' (known: " + known + ")"};
}

}  // namespace Tools::Inspect
