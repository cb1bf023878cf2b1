#include "tools/replay/replay_expectation.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/replay/replay_script.h"

bool ReplayExpectation::ReadFile(const std::string& path, std::string& error) {
  *this = ReplayExpectation{};
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": missing (every script needs its expected state and checksum beside it)";
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return Parse(text, path, error);
}

bool ReplayExpectation::Parse(std::string_view text, const std::string& name, std::string& error) {
  *this = ReplayExpectation{};
  std::istringstream file{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    lines.push_back(line);
    std::istringstream words(line.substr(0, line.find('#')));
    std::string key, value, extra;
    if (!(words >> key)) continue;
    const std::string where = name + ":" + std::to_string(number) + ": ";
    if (!(words >> value) || (words >> extra)) {
      error = where + "expected '<key> <value>'";
      return false;
    }
    if (key == "checksum") {
      checksum = value;
      continue;
    }
    std::optional<std::uint32_t>* field = key == "state"          ? &state
                                          : key == "frames"       ? &frames
                                          : key == "seed"         ? &seed
                                          : key == "expect-state" ? &expectState
                                                                  : nullptr;
    if (field == nullptr) {
      error = where + "unknown key '" + key + "'";
      return false;
    }
    std::uint32_t parsed = 0;
    if (!ReplayScript::ParseDecimal(value, 0xFFFFFFFFu, parsed)) {
      error = where + key + " takes a decimal number, not '" + value + "'";
      return false;
    }
    *field = parsed;
  }
  return true;
}

std::vector<std::string> ReplayExpectation::GetArguments() const {
  std::vector<std::string> arguments;
  const auto add = [&](const char* option, const std::optional<std::uint32_t>& value) {
    if (!value) return;
    arguments.push_back(option);
    arguments.push_back(std::to_string(*value));
  };
  add("--state", state);
  add("--frames", frames);
  add("--seed", seed);
  add("--expect-state", expectState);
  return arguments;
}
