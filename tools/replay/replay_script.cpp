#include "tools/replay/replay_script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "gameplay/input/game_action_map.h"

namespace {

struct ActionName {
  const char* name;
  int action;
};

constexpr ActionName kActionNames[] = {
    {"left", GameActionMap::kLeft},       {"right", GameActionMap::kRight},
    {"up", GameActionMap::kUp},           {"down", GameActionMap::kDown},
    {"jump", GameActionMap::kJump},       {"attack", GameActionMap::kAttack},
    {"gesture", GameActionMap::kGesture}, {"cat", GameActionMap::kCat},
    {"confirm", GameActionMap::kConfirm}, {"back", GameActionMap::kBack},
    {"pause", GameActionMap::kPause},     {"next-girl", GameActionMap::kNextGirl},
    {"previous-girl", GameActionMap::kPreviousGirl},
};

constexpr char kEndLevel[] = "end-level";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits one line (comment already cut) into words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Printable in a message: a word from the file may hold any byte.
std::string Shown(std::string_view word) {
  std::string shown;
  for (char c : word.substr(0, 40)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      shown += hex;
    }
  }
  if (word.size() > 40) shown += "...";
  return shown;
}

}  // namespace

const char* ReplayScript::GetActionName(int action) {
  for (const ActionName& entry : kActionNames)
    if (entry.action == action) return entry.name;
  return nullptr;
}

int ReplayScript::FindAction(std::string_view name) {
  for (const ActionName& entry : kActionNames)
    if (name == entry.name) return entry.action;
  return -1;
}

bool ReplayScript::ParseDecimal(std::string_view word, std::uint32_t max, std::uint32_t& out) {
  if (word.empty() || word.size() > 10) return false;
  std::uint64_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > max) return false;
  out = static_cast<std::uint32_t>(value);
  return true;
}

bool ReplayScript::Parse(std::string_view text, const std::string& name, std::string& error) {
  m_lines.clear();
  std::vector<Line> lines;
  int lineNumber = 0;
  std::size_t at = 0;
  const auto fail = [&](const std::string& what) {
    error = name + ":" + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (const std::size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
    const std::vector<std::string_view> words = Words(raw);
    if (words.empty()) continue;

    Line line;
    line.lineNumber = lineNumber;
    if (!ParseDecimal(words[0], kMaxFrame, line.frame))
      return fail("the line must start with a frame number 0.." + std::to_string(kMaxFrame) + ", not '" +
                  Shown(words[0]) + "'");
    if (words.size() < 2) return fail("a frame number with no action");
    if (!lines.empty() && line.frame < lines.back().frame)
      return fail("frame " + std::to_string(line.frame) + " comes before the previous line's frame " +
                  std::to_string(lines.back().frame));

    if (words[1] == kEndLevel) {
      std::uint32_t exitIndex = 0;
      if (words.size() != 3 || !ParseDecimal(words[2], 255, exitIndex))
        return fail("end-level takes one exit index 0..255");
      line.kind = Kind::kEndLevel;
      line.exitIndex = static_cast<std::uint8_t>(exitIndex);
      lines.push_back(line);
      continue;
    }

    line.action = FindAction(words[1]);
    if (line.action < 0) return fail("unknown action '" + Shown(words[1]) + "'");
    bool hasChange = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
      if (words[i] == "pad" && !line.pad) {
        line.pad = true;
      } else if ((words[i] == "down" || words[i] == "up") && !hasChange) {
        hasChange = true;
        line.kind = words[i] == "down" ? Kind::kDown : Kind::kUp;
      } else {
        return fail("'" + Shown(words[i]) + "' after the action: expected 'down', 'up' or 'pad', each once");
      }
    }
    if (!hasChange) line.kind = Kind::kPress;
    lines.push_back(line);
  }
  m_lines = std::move(lines);
  return true;
}

bool ReplayScript::ReadFile(const std::string& path, std::string& error) {
  m_lines.clear();
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = path + ": cannot be opened: " + std::strerror(errno);
    return false;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    text.append(buffer, got);
    if (text.size() > kMaxFileBytes) {
      error = path + ": larger than " + std::to_string(kMaxFileBytes) + " bytes; not a script";
      return false;
    }
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  return Parse(text, path, error);
}
