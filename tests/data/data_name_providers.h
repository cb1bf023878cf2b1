// The data file names the game's libraries use, gathered per library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace DataNames {

struct Provider {
  const char* library;
  std::vector<std::string> (*names)();
};

// Generated from the provider list in CMakeLists.txt: only libraries of this build.
const std::vector<Provider>& Providers();

template <typename Range>
std::vector<std::string> Collect(const Range& range) {
  std::vector<std::string> names;
  for (const auto& name : range) names.emplace_back(std::string_view(name));
  return names;
}

}  // namespace DataNames
