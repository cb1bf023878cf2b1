// A replay script: which actions go down, come up or are pressed for one frame on
// which frame of the level, and when a scene is left through an exit. Text, one
// change a line; the reader answers every fault with the file, the line and what
// is wrong, so a bad script never gets to run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ReplayScript {
 public:
  enum class Kind : std::uint8_t { kDown, kUp, kPress, kEndLevel };

  struct Line {
    std::uint32_t frame = 0;
    Kind kind = Kind::kPress;
    int action = 0;  // a GameActionMap action
    bool pad = false;
    std::uint8_t exitIndex = 0;  // end-level only
    int lineNumber = 0;
  };

  // No frame can be larger: a longer replay is a typo, not a plan.
  static constexpr std::uint32_t kMaxFrame = 10'000'000;
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  // False with "name:line: what is wrong" in error; out then holds nothing.
  bool Parse(std::string_view text, const std::string& name, std::string& error);
  // Reads and parses a file; a missing or unreadable file is an error naming it.
  bool ReadFile(const std::string& path, std::string& error);

  const std::vector<Line>& GetLines() const { return m_lines; }
  // The frame of the last line (0 with none).
  std::uint32_t GetLastFrame() const { return m_lines.empty() ? 0 : m_lines.back().frame; }

  // The script's name of an action, or null for an action it does not name.
  static const char* GetActionName(int action);
  // The action of a name, or -1.
  static int FindAction(std::string_view name);

  // Decimal digits only, at most max: the one number form of scripts, expectation
  // files and velora_replay's options.
  static bool ParseDecimal(std::string_view word, std::uint32_t max, std::uint32_t& out);

 private:
  std::vector<Line> m_lines;
};
