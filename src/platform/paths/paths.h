// Where the program's files live on Linux: its own folder (data, settings), the
// user's data folder (the save file) and the configuration folders (the language).
#pragma once

#include <string>
#include <vector>

namespace Platform {

// The folder of the running executable, found through /proc/self/exe; no trailing '/'.
const std::string& ProgramFolder();
// ProgramFolder() + "/data/resources".
std::string DataResourcesFolder();
// $XDG_DATA_HOME, or $HOME/.local/share when it is unset, empty or not absolute.
std::string UserDataFolder();
// $XDG_CONFIG_HOME, or $HOME/.config likewise.
std::string UserConfigFolder();
// $XDG_CONFIG_DIRS (absolute entries only), or /etc/xdg.
std::vector<std::string> SystemConfigFolders();

// Creates the folder and its missing parents (mode 0700 for new ones); false on failure.
bool MakeFolders(const std::string& path);

}  // namespace Platform
