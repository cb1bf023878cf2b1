// Which class preloads what for the object types of a level's first layer. A row
// with several types runs once for all of them; a row of a class not built yet
// preloads nothing.
#pragma once

#include <cstddef>
#include <cstdint>

class FileRefList;

using ObjectPreload = void (*)(FileRefList& set);

struct ObjectPreloadRow {
  std::uint8_t types[4];
  std::uint8_t typeCount;
  ObjectPreload preload;  // null: nothing to load (yet)
  // Also brings the shoulder-button prompt (switches the girl works).
  bool prompt;
};

// Seen-flags of a scan: types 0 to 76; a record of a higher type is skipped.
inline constexpr int kPreloadTypeCount = 77;

// The row of a type, or null.
const ObjectPreloadRow* FindObjectPreloadRow(std::uint8_t type);

// Runs the preloads for the types of count 18-byte records into set, each row once,
// the prompt's bank once when any prompt type is met. Answers the rows run.
int PreloadObjectTypes(const std::uint8_t* pRecords, std::size_t count, FileRefList& set);

// A sub-scene relies on the main scene's preloads except for spiders (type 70).
bool PreloadSubSceneObjectTypes(const std::uint8_t* pRecords, std::size_t count, FileRefList& set);

// The preload of a type's row, for classes above the factory (the composition root
// installs them) and tests; (0, null) puts every row back as built.
void SetObjectPreload(std::uint8_t type, ObjectPreload preload);
