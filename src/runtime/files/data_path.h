// Turns a data file's name ("Levels\\Farm.lyb") into its path below the data
// folder: letters lower-cased (the data set is written in lower case), '\' as '/'.
#pragma once

#include <cstdint>
#include <string>

namespace FileManager {

enum class DataNameError : std::uint8_t {
  None,
  Absolute,         // starts with '/' or '\'
  ParentComponent,  // a ".." component would climb out of the folder
};

// Why a name may not be used as a data name, or None. Names come from data files,
// so one must never reach outside the data folder.
DataNameError CheckDataName(const char* name);

// folder + '/' + the name lower-cased (A to Z only) with '\' turned into '/'.
// The name must have passed CheckDataName.
std::string JoinDataPath(const std::string& folder, const char* name);

}  // namespace FileManager
