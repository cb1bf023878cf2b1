/*
 * Turns the text of an expectation into fields, and the fields back into command-line options.
 * ReadFile loads the bytes and hands them to Parse, which takes one line at a time and stops at
 * the first bad one. What was set before that line stays set, so the object is only meaningful
 * after a true result. GetArguments and GetSavePath work from what Parse left, including the
 * folder it cut from the name.
 */
#include "tools/replay/replay_expectation.h"

#include <sstream>

#include "tools/replay/replay_file.h"
#include "tools/replay/replay_script.h"

namespace {

// A name beside the expectation: no folder part, so a stored replay cannot reach
// a file outside its own folder.
bool IsPlainFileName(const std::string& name) {
  // The dot names hold no separator and would pass the loop below, yet they name folders; an empty
  // name would leave just the folder as the path.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fall under 0x20; the
    // cast keeps such names allowed.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace

bool ReplayExpectation::ReadFile(const std::string& path, std::string& error) {
  *this = ReplayExpectation{};
  std::vector<std::uint8_t> bytes;
  bool missing = false;
  if (!ReplayTools::ReadInputFile(path, kMaxFileBytes, "replay expectation", bytes, error, &missing)) {
    if (missing) error = path + ": missing (every script needs its expected state and checksum beside it)";
    return false;
  }
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, error);
}

bool ReplayExpectation::Parse(std::string_view text, const std::string& name, std::string& error) {
  *this = ReplayExpectation{};
  // "a/b.expected" gives "a/"; a name without a slash leaves the folder empty.
  if (const std::size_t slash = name.rfind('/'); slash != std::string::npos) m_folder = name.substr(0, slash + 1);
  std::istringstream file{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    // Stored before the comment is cut off, so a rewrite from these lines keeps comments and blank
    // lines.
    lines.push_back(line);
    // Without a '#', find gives npos and substr takes the whole line. A '#' inside a value cuts it
    // too: "save a#b" reads as "a".
    std::istringstream words(line.substr(0, line.find('#')));
    std::string key, value, extra;
    if (!(words >> key)) continue;
    const std::string where = name + ":" + std::to_string(number) + ": ";
    if (key == "unlock-all" || key == "no-mouse") {
      if (words >> extra) {
        error = where + key + " takes no value";
        return false;
      }
      (key == "unlock-all" ? unlockAll : noMouse) = true;
      continue;
    }
    // Exactly two words are accepted, so "frames 10 20" is refused and a save name cannot contain
    // a space.
    if (!(words >> value) || (words >> extra)) {
      error = where + "expected '<key> <value>'";
      return false;
    }
    if (key == "checksum") {
      checksum = value;
      continue;
    }
    if (key == "save") {
      if (!IsPlainFileName(value)) {
        error = where + "save takes the name of a file beside this one, not '" + value + "'";
        return false;
      }
      save = value;
      continue;
    }
    struct Field {
      const char* key;
      std::optional<std::uint32_t>* field;
      std::uint32_t low, high;
    };
    // Bounds are inclusive. frames starts at 1 because 0 in ReplayOptions means the script's own
    // length plus a tail. A repeated key overwrites the earlier value.
    const Field fields[] = {
        {"state", &state, 0, ReplayScript::kLastGameState},
        {"frames", &frames, 1, ReplayScript::kMaxFrame},
        {"seed", &seed, 0, 0xFFFFFFFFu},
        {"expect-state", &expectState, 0, ReplayScript::kLastGameState},
    };
    const Field* field = nullptr;
    for (const Field& candidate : fields)
      if (key == candidate.key) field = &candidate;
    if (field == nullptr) {
      error = where + "unknown key '" + key + "'";
      return false;
    }
    std::uint32_t parsed = 0;
    if (!ReplayScript::ParseDecimal(value, field->high, parsed) || parsed < field->low) {
      error = where + key + " takes a decimal number " + std::to_string(field->low) + ".." +
              std::to_string(field->high) + ", not '" + value + "'";
      return false;
    }
    *field->field = parsed;
  }
  return true;
}

std::string ReplayExpectation::GetSavePath() const {
  if (save.empty()) return "";
  return m_folder + save;
}

std::vector<std::string> ReplayExpectation::GetArguments() const {
  std::vector<std::string> arguments;
  // Tests presence and not the value, so "seed 0" still yields "--seed" "0", while an absent key
  // leaves the default to the program.
  const auto add = [&](const char* option, const std::optional<std::uint32_t>& value) {
    if (!value) return;
    arguments.push_back(option);
    arguments.push_back(std::to_string(*value));
  };
  add("--state", state);
  add("--frames", frames);
  add("--seed", seed);
  add("--expect-state", expectState);
  if (!save.empty()) {
    arguments.push_back("--save");
    arguments.push_back(GetSavePath());
  }
  if (unlockAll) arguments.push_back("--unlock-all");
  if (noMouse) arguments.push_back("--no-mouse");
  return arguments;
}
