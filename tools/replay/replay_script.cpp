/*
 * Turns a text script into a list of timed input changes, and translates between names and codes
 * through two fixed tables. ReadFile loads the bytes and hands them to Parse, which cuts each line
 * at its comment, splits it into words and branches on the second word. The finished lines hold
 * numbers rather than pieces of the text, so the text may go once Parse returns. They reach the
 * object after the last line has passed, so a failed read or parse leaves an empty script.
 * SetPointerAllowed has to be called before parsing to have an effect.
 */
#include "tools/replay/replay_script.h"

#include <cstdio>

#include "gameplay/input/game_action_map.h"
#include "runtime/input/keyboard.h"
#include "tools/replay/replay_file.h"

namespace {

struct ActionName {
  const char* name;
  int action;
};

// Lookups walk this table from the top in both directions, and the first match wins, so a second
// name for an action would be read by FindAction but not returned by GetActionName.
constexpr ActionName kActionNames[] = {
    {"left", GameActionMap::kLeft},       {"right", GameActionMap::kRight},
    {"up", GameActionMap::kUp},           {"down", GameActionMap::kDown},
    {"jump", GameActionMap::kJump},       {"attack", GameActionMap::kAttack},
    {"gesture", GameActionMap::kGesture}, {"cat", GameActionMap::kCat},
    {"confirm", GameActionMap::kConfirm}, {"back", GameActionMap::kBack},
    {"pause", GameActionMap::kPause},     {"next-girl", GameActionMap::kNextGirl},
    {"previous-girl", GameActionMap::kPreviousGirl},
};

struct KeyName {
  const char* name;
  int code;
};

// The keys a menu or a debug view reads, by the keyboard's codes.
constexpr KeyName kKeyNames[] = {
    {"space", Input::kKeySpace},      {"return", 0x1C},
    {"escape", Input::kKeyEscape},    {"tab", 0x0F},
    {"up", Input::kKeyArrowUp},       {"down", Input::kKeyArrowDown},
    {"left", Input::kKeyArrowLeft},   {"right", Input::kKeyArrowRight},
    {"lctrl", Input::kKeyLeftControl}, {"lalt", Input::kKeyLeftAlt},
    {"lshift", Input::kKeyLeftShift},
    {"a", 0x1E}, {"b", 0x30}, {"c", 0x2E}, {"d", 0x20}, {"e", 0x12}, {"f", 0x21}, {"g", 0x22},
    {"h", 0x23}, {"i", 0x17}, {"j", 0x24}, {"k", 0x25}, {"l", 0x26}, {"m", 0x32}, {"n", 0x31},
    {"o", 0x18}, {"p", 0x19}, {"q", 0x10}, {"r", 0x13}, {"s", 0x1F}, {"t", 0x14}, {"u", 0x16},
    {"v", 0x2F}, {"w", 0x11}, {"x", 0x2D}, {"y", 0x15}, {"z", 0x2C},
    {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06}, {"6", 0x07}, {"7", 0x08},
    {"8", 0x09}, {"9", 0x0A}, {"0", 0x0B},
};

// Text for error messages alone; the lookup uses kKeyNames, so a key added there has to be added
// here by hand as well.
constexpr char kKeyList[] = "space, return, escape, tab, up, down, left, right, lctrl, lalt, lshift, a-z, 0-9";
constexpr std::uint32_t kMaxPadBits = 0xFFFF;

constexpr char kEndLevel[] = "end-level";

// Parse splits at '\n', so the '\r' of a CRLF line is still on the line and has to count as a
// blank, or it would stick to the last word.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits one line (comment already cut) into words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    // Blanks at the end of a line leave start at line.size(), and this test keeps them from adding
    // an empty word. The views point into the caller's text.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Printable in a message: a word from the file may hold any byte.
std::string Shown(std::string_view word) {
  std::string shown;
  for (char c : word.substr(0, 40)) {
    // Through unsigned char, a byte such as 0xC3 prints as \xc3, four characters; a negative char
    // would widen to ffffffc3.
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

int ReplayScript::FindKey(std::string_view name) {
  for (const KeyName& entry : kKeyNames)
    if (name == entry.name) return entry.code;
  return -1;
}

const char* ReplayScript::GetKeyName(int code) {
  for (const KeyName& entry : kKeyNames)
    if (entry.code == code) return entry.name;
  return nullptr;
}

bool ReplayScript::ParseDecimal(std::string_view word, std::uint32_t max, std::uint32_t& out) {
  // Ten digits reach 9,999,999,999 at most, which the 64-bit value holds, so the comparison with
  // max is made on the true number. Leading zeros count towards the ten. out is written on success
  // alone.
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
  // Captures lineNumber by reference, so the message names the line being read, and returns false
  // so that callers can return its result directly.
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
    // Equal frames are accepted, so several changes can share a frame and keep their written
    // order. GetLastFrame relies on this order when it takes the last line's frame as the largest.
    if (!lines.empty() && line.frame < lines.back().frame)
      return fail("frame " + std::to_string(line.frame) + " comes before the previous line's frame " +
                  std::to_string(lines.back().frame));
    const std::string_view verb = words[1];

    if (verb == kEndLevel) {
      std::uint32_t exitIndex = 0;
      if (words.size() != 3 || !ParseDecimal(words[2], 255, exitIndex))
        return fail("end-level takes one exit index 0..255");
      line.kind = Kind::kEndLevel;
      line.exitIndex = static_cast<std::uint8_t>(exitIndex);
      lines.push_back(line);
      continue;
    }

    // Checked ahead of the line's other words, so a run without a pointer refuses even a badly
    // formed mouse line for this reason.
    if ((verb == "mouse" || verb == "click") && !m_pointerAllowed)
      return fail("'" + std::string(verb) + "' needs a pointer device and this run has none (--no-mouse)");

    if (verb == "mouse") {
      const std::string form = "mouse takes X 0.." + std::to_string(kScreenWidth - 1) + " and Y 0.." +
                               std::to_string(kScreenHeight - 1) + " (logical pixels, y up)";
      if (words.size() != 4) return fail(form);
      std::uint32_t x = 0, y = 0;
      if (!ParseDecimal(words[2], kScreenWidth - 1, x)) return fail(form + ", not X '" + Shown(words[2]) + "'");
      if (!ParseDecimal(words[3], kScreenHeight - 1, y)) return fail(form + ", not Y '" + Shown(words[3]) + "'");
      line.kind = Kind::kPointer;
      line.x = static_cast<std::uint16_t>(x);
      line.y = static_cast<std::uint16_t>(y);
      lines.push_back(line);
      continue;
    }

    // key, pad and click name what they act on, then take 'down' or 'up' at most.
    if (verb == "key" || verb == "pad" || verb == "click") {
      if (words.size() < 3) {
        if (verb == "key") return fail("key takes a key name (" + std::string(kKeyList) + ")");
        if (verb == "pad") return fail("pad takes a button word 0.." + std::to_string(kMaxPadBits));
        return fail("click takes 'left' or 'right'");
      }
      if (verb == "key") {
        const int code = FindKey(words[2]);
        if (code < 0) return fail("unknown key '" + Shown(words[2]) + "' (keys: " + kKeyList + ")");
        line.device = Device::kKey;
        line.code = static_cast<std::uint16_t>(code);
      } else if (verb == "pad") {
        std::uint32_t bits = 0;
        if (!ParseDecimal(words[2], kMaxPadBits, bits))
          return fail("pad takes a button word 0.." + std::to_string(kMaxPadBits) + ", not '" + Shown(words[2]) + "'");
        line.device = Device::kPadBits;
        line.code = static_cast<std::uint16_t>(bits);
      } else {
        if (words[2] != "left" && words[2] != "right")
          return fail("unknown button '" + Shown(words[2]) + "' (left or right)");
        line.device = Device::kMouseButton;
        line.code = words[2] == "left" ? kLeftButton : kRightButton;
      }
      line.kind = Kind::kPress;
      // Four words is the longest form: '12 key a down'. With four the message quotes the wrong
      // last word; with more it quotes the fifth, the first one too many.
      if (words.size() > 4 || (words.size() == 4 && words[3] != "down" && words[3] != "up"))
        return fail("'" + Shown(words[words.size() == 4 ? 3 : 4]) + "' after the " + std::string(verb) +
                    " line's " + (verb == "pad" ? "bits" : verb == "key" ? "key" : "button") +
                    ": expected 'down' or 'up', once");
      if (words.size() == 4) line.kind = words[3] == "down" ? Kind::kDown : Kind::kUp;
      lines.push_back(line);
      continue;
    }

    // A verb not taken above is looked up as an action name. The place of a word decides its
    // meaning: '12 up up' releases the up action, since the first 'up' is looked up here and the
    // second is read as the change below.
    line.action = FindAction(verb);
    if (line.action < 0) return fail("unknown action '" + Shown(verb) + "'");
    bool hasChange = false;
    // The two options may come in either order, so 'jump pad down' and 'jump down pad' give the
    // same line; a repeated one falls through to the error.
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
  // Cleared here too, because a failed read returns before Parse can drop the lines of an earlier
  // script.
  m_lines.clear();
  std::vector<std::uint8_t> bytes;
  if (!ReplayTools::ReadInputFile(path, kMaxFileBytes, "script", bytes, error)) return false;
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, error);
}
