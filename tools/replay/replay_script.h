// A replay script: which actions, keys, pad buttons and pointer buttons go down,
// come up or are pressed for one frame on which frame of the level, where the
// pointer goes, and when a scene is left through an exit. Text, one change a line;
// the reader answers every fault with the file, the line and what is wrong, so a
// bad script never gets to run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ReplayScript {
 public:
  enum class Kind : std::uint8_t { kDown, kUp, kPress, kEndLevel, kPointer };
  // What a down, up or press acts on.
  enum class Device : std::uint8_t { kAction, kKey, kPadBits, kMouseButton };

  struct Line {
    std::uint32_t frame = 0;
    Kind kind = Kind::kPress;
    Device device = Device::kAction;
    int action = 0;  // a GameActionMap action
    bool pad = false;  // the action through the pad, not the keyboard
    // A keyboard code, the input service's pad button word, or a pointer button
    // (0 left, 1 right).
    std::uint16_t code = 0;
    // Pointer lines: logical pixels, origin bottom left, y up.
    std::uint16_t x = 0, y = 0;
    std::uint8_t exitIndex = 0;  // end-level only
    int lineNumber = 0;
  };

  // No frame can be larger: a longer replay is a typo, not a plan.
  static constexpr std::uint32_t kMaxFrame = 10'000'000;
  static constexpr std::size_t kMaxFileBytes = 4u << 20;
  // The game flow's state numbers run 0..60.
  static constexpr std::uint32_t kLastGameState = 60;
  // The replay's logical screen, which pointer lines must stay on.
  static constexpr int kScreenWidth = 854;
  static constexpr int kScreenHeight = 480;
  static constexpr int kLeftButton = 0;
  static constexpr int kRightButton = 1;

  // A run without a pointer device takes no pointer lines.
  void SetPointerAllowed(bool allowed) { m_pointerAllowed = allowed; }

  // False with "name:line: what is wrong" in error; out then holds nothing.
  bool Parse(std::string_view text, const std::string& name, std::string& error);
  // Reads and parses a file; a missing or unreadable file, or anything but a
  // regular file, is an error naming it.
  bool ReadFile(const std::string& path, std::string& error);

  const std::vector<Line>& GetLines() const { return m_lines; }
  // The frame of the last line (0 with none).
  std::uint32_t GetLastFrame() const { return m_lines.empty() ? 0 : m_lines.back().frame; }

  // The script's name of an action, or null for an action it does not name.
  static const char* GetActionName(int action);
  // The action of a name, or -1.
  static int FindAction(std::string_view name);
  // The keyboard code of a key's name, or -1; the name of a code, or null.
  static int FindKey(std::string_view name);
  static const char* GetKeyName(int code);

  // Decimal digits only, at most max: the one number form of scripts, expectation
  // files and velora_replay's options.
  static bool ParseDecimal(std::string_view word, std::uint32_t max, std::uint32_t& out);

 private:
  std::vector<Line> m_lines;
  bool m_pointerAllowed = true;
};
