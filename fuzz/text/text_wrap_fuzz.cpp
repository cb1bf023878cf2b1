// Arbitrary bytes as a zero-terminated text through the decoder, the reader with a
// mutation and the wrapper: nothing may read past the terminator, and the wrapper
// always makes progress.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/text/text_layout.h"
#include "runtime/text/text_reader.h"
#include "runtime/text/utf8.h"

namespace {

class Widths : public GlyphMetrics {
 public:
  float GetCharWidth(std::uint32_t c) override { return static_cast<float>(c % 23) + 0.5f; }
};

const std::uint32_t kDots[] = {'.', '.', '.', 0};
const std::uint32_t kNoBreak[] = {0xA0, 0};
const std::uint32_t* Mutation(std::uint32_t c) {
  if (c == 0x2026) return kDots;
  if (c == '_') return kNoBreak;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint32_t maxWidth = data[0];
  const std::uint32_t maxLines = data[1] % 16 + 1;
  std::vector<char> text(data + 2, data + size);
  text.push_back(0);
  const char* end = text.data() + text.size() - 1;

  const char* cursor = text.data();
  while (cursor < end) {
    const char* before = cursor;
    Text::DecodeUtf8(cursor);
    if (cursor == before) break;
  }
  if (cursor > end) std::abort();
  // The bounded decoder within the real size, without relying on the terminator.
  const char* bounded = text.data();
  std::uint32_t left = static_cast<std::uint32_t>(text.size() - 1);
  while (left > 0) {
    const char* before = bounded;
    Text::DecodeUtf8Bounded(bounded, left);
    if (bounded == before) break;  // an embedded 0 ends the text
  }
  if (bounded > end) std::abort();

  TextReader reader(text.data(), kUnlimited, kUnlimited, &Mutation);
  for (int i = 0; i < 4096 && reader.Next() != 0; ++i) reader.Peek(i % TextReader::kLookAheadQueueSize);
  if (reader.GetPosition() > end) std::abort();

  Widths widths;
  TextLine lines[16];
  const WrapResult result = Text::WrapText(text.data(), kUnlimited, widths, maxWidth, lines, maxLines, &Mutation);
  if (result.lines > maxLines || result.next < text.data() || result.next > end) std::abort();
  for (std::uint32_t i = 0; i < result.lines; ++i) {
    if (lines[i].start < text.data() || lines[i].start > end) std::abort();
    (void)Text::MeasureTextWidth(lines[i].start, lines[i].count, widths, &Mutation);
  }
  return 0;
}
