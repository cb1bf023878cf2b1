// The installer's language value: key `language` of the INI file
// $XDG_CONFIG_HOME/Zendrik/VeloraZolt.conf, then of Zendrik/VeloraZolt.conf in each
// of $XDG_CONFIG_DIRS (default /etc/xdg). The launcher writes it with QSettings,
// which keeps keys without a group in [General].
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Platform {

inline constexpr const char* kLanguageFile = "Zendrik/VeloraZolt.conf";
inline constexpr const char* kLanguageSection = "General";
inline constexpr const char* kLanguageKey = "language";

// The files looked at, in order.
std::vector<std::string> LanguageFiles();
// The first file that holds the key answers; its value is cut to size - 1
// characters and terminated. False (buffer empty) when no file holds it.
bool ReadLanguageValue(char* buffer, std::size_t size);

}  // namespace Platform
