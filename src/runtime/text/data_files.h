// The localized text tables, by the names the dialogue layer and the menus load.
#pragma once

#include <array>

namespace Text {

inline constexpr const char* kDialogsTable = "dialogs.loctext";
inline constexpr const char* kMenuTextTable = "menutext.loctext";
inline constexpr const char* kMenuCreditsTable = "menucredits.loctext";

inline constexpr std::array<const char*, 3> DataFileNames() {
  return {kDialogsTable, kMenuTextTable, kMenuCreditsTable};
}

}  // namespace Text
