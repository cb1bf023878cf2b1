// The UTF-8 reader of every text consumer: decodes lazily, looks up to four code
// points ahead, and lets a mutation replace one code point by several.
#pragma once

#include <cstdint>

// Null keeps the code point; otherwise a zero-terminated, non-empty replacement.
using TextMutation = const std::uint32_t* (*)(std::uint32_t codePoint);

class TextReader {
 public:
  static constexpr int kLookAheadQueueSize = 4;

  TextReader(const char* text, std::uint32_t charactersLeft, std::uint32_t bytesLeft, TextMutation mutation);

  // The next code point; 0 once the text is used up.
  std::uint32_t Next();
  // What the (index + 1)-th following Next would answer; index below 4.
  std::uint32_t Peek(int index);
  void Advance() { (void)Next(); }

  // The text cursor just after the character last taken.
  const char* GetPosition() const { return m_position; }
  std::uint32_t GetPrevious() const { return m_previous; }
  std::uint32_t GetCurrent() const { return m_current; }

 private:
  // Decodes (and mutates) one character from the text into code and cursor.
  std::uint32_t ReadFromText();
  // Moves on inside a replacement; false when it has ended.
  bool NextInReplacement(std::uint32_t& code);

  const char* m_cursor;
  std::uint32_t m_charactersLeft;
  std::uint32_t m_bytesLeft;
  std::uint32_t m_current = 0;
  const char* m_position;
  std::uint32_t m_previous = 0;
  std::uint32_t m_ring[kLookAheadQueueSize] = {};
  const char* m_ringPositions[kLookAheadQueueSize] = {};
  int m_ringRead = 0;
  int m_ringCount = 0;
  TextMutation m_mutation;
  const std::uint32_t* m_replacement = nullptr;
  const std::uint32_t* m_replacementCursor = nullptr;
};
