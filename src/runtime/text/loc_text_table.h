// Localized string tables (.loctext): a text key and a language give a UTF-8 text.
// The file is loaded whole, checked and marked relocated once, then read in place.
// Offsets stay file offsets and are resolved against the table's start at each
// look-up, so the 32-bit fields serve 64-bit addresses too.
#pragma once

#include <cstdint>

class FileRef;

namespace LocTextTable {

inline constexpr char kStringIdNotFound[] = "<String id not found>";
inline constexpr char kLocalizationNotFound[] = "<Localization not found>";
inline constexpr char kNoTranslation[] = ".No translation.";

// Checks every count and offset against size; on a fault answers false with a
// short description of the field in problem.
bool Check(const void* data, std::uint32_t size, const char** problem);

// Checks the table (fatal, naming the file and the field, when it is bad) and
// sets its relocated byte. A second call finds the same table and changes nothing.
void Relocate(void* data, std::uint32_t size, const char* fileName);
// The same for a loaded file held by a reference.
void Relocate(const FileRef& file);

// Byte 0: the readiness mark callers test before their first look-up.
bool IsRelocated(const void* data);

// The text of key in the named language, or one of the three fallback texts above.
// The answer lives as long as the table's bytes.
const char* GetText(const void* data, const char* key, const char* languageName);
const char* GetTextByLanguageKey(const void* data, const char* key, std::uint32_t languageKey);

}  // namespace LocTextTable
