// The program's one FreeType library, allocating through the program's allocator.
// Every face of the game is opened against it. Game thread only.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <concepts>

#include "runtime/files/file_ref.h"

class FontManager {
 public:
  // One instance lives from static initialisation to exit.
  FontManager();
  ~FontManager();
  FontManager(const FontManager&) = delete;
  FontManager& operator=(const FontManager&) = delete;

  // After the file manager, input and sound and before the renderer.
  static void Init();
  // After the renderer; every face must be closed by then.
  static void Shutdown();
  static FT_Library& GetLibrary();
  static bool IsInitialised();

  // The main loop's per-frame hooks; nothing to do on this platform.
  static void BeginFrame() {}
  static void EndFrame() {}

 private:
  static FontManager* s_singleton;
};

// The file name of a resource for error messages; "<null>" when it has none.
inline const char* GetResourceFileName(const FileRef& file) { return file.GetFileName(); }
template <typename Resource>
  requires requires(const Resource& r) {
    { r.GetFile() } -> std::convertible_to<const FileRef&>;
  }
const char* GetResourceFileName(const Resource& resource) {
  return GetResourceFileName(static_cast<const FileRef&>(resource.GetFile()));
}
