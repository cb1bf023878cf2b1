// A temporary folder for fixtures whose tests include threadsafe death tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "temp_folder.h"

namespace TestSupport {

inline bool InDeathTestChild() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

struct DeathTestFolder {
  std::filesystem::path path;
  bool made = false;  // false in a death test's child, which finds its parent's files there
};

// A threadsafe death test's child runs SetUp again: it works in its parent's folder,
// passed down in `variable`, so no folder of its own is left behind when it dies.
inline DeathTestFolder MakeDeathTestFolder(std::string_view prefix, const char* variable) {
  const char* inherited = std::getenv(variable);
  if (InDeathTestChild() && inherited) return {inherited, false};
  DeathTestFolder folder{MakeTempFolder(prefix), true};
  setenv(variable, folder.path.c_str(), 1);
  return folder;
}

}  // namespace TestSupport
