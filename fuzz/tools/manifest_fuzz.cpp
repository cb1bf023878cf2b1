// The data builder's manifest and text-table sources are read as outside input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "tools/databuild/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty folder: includes and sources resolve to nothing, fonts are never found.
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / "velora_manifest_fuzz";
    std::filesystem::create_directories(path);
    return path;
  }();
  Tools::DataBuild::Settings settings;
  settings.fontFolder = folder;
  Tools::DataBuild::Manifest manifest(settings);
  manifest.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt", folder);
  return 0;
}
