#include "runtime/text/text_reader.h"

#include "runtime/base/assert.h"
#include "runtime/text/utf8.h"

TextReader::TextReader(const char* text, std::uint32_t charactersLeft, std::uint32_t bytesLeft,
                       TextMutation mutation)
    : m_cursor(text), m_charactersLeft(charactersLeft), m_bytesLeft(bytesLeft), m_position(text), m_mutation(mutation) {}

bool TextReader::NextInReplacement(std::uint32_t& code) {
  if (m_replacementCursor == nullptr) return false;
  ++m_replacementCursor;
  if (*m_replacementCursor != 0) {
    code = *m_replacementCursor;
    return true;
  }
  m_replacement = m_replacementCursor = nullptr;
  return false;
}

std::uint32_t TextReader::ReadFromText() {
  std::uint32_t code = 0;
  if (m_charactersLeft > 0 && m_cursor != nullptr) {
    code = Text::DecodeUtf8Bounded(m_cursor, m_bytesLeft);
    --m_charactersLeft;
  }
  if (m_mutation != nullptr) {
    if (const std::uint32_t* rep = m_mutation(code)) {
      Assert(*rep, "Invalid text mutation.");
      m_replacement = m_replacementCursor = rep;
      code = *rep;
    }
  }
  return code;
}

std::uint32_t TextReader::Next() {
  m_previous = m_current;
  if (m_ringCount > 0) {
    m_current = m_ring[m_ringRead];
    m_position = m_ringPositions[m_ringRead];
    m_ringRead = (m_ringRead + 1) % kLookAheadQueueSize;
    --m_ringCount;
    return m_current;
  }
  std::uint32_t code;
  if (NextInReplacement(code)) {
    m_current = code;
    return m_current;
  }
  m_current = ReadFromText();
  m_position = m_cursor;
  return m_current;
}

std::uint32_t TextReader::Peek(int index) {
  Assert(index < kLookAheadQueueSize);
  Assert(index >= 0);
  while (m_ringCount <= index) {
    std::uint32_t code;
    if (!NextInReplacement(code)) code = ReadFromText();
    const int at = (m_ringRead + m_ringCount) % kLookAheadQueueSize;
    m_ring[at] = code;
    m_ringPositions[at] = m_cursor;
    ++m_ringCount;
  }
  return m_ring[(m_ringRead + index) % kLookAheadQueueSize];
}
