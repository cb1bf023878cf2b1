// Ogg pages as the writers hand them around: the bytes plus the time the page
// ends at, so the video writer can interleave its two streams in time order.
#pragma once

#include <cstdint>
#include <vector>

#include <ogg/ogg.h>

namespace Tools {

struct OggPage {
  std::vector<std::uint8_t> bytes;
  double endSeconds = 0.0;  // negative for header pages
};

// Copies one page out of libogg's buffers (they are reused by the next call).
OggPage CopyOggPage(const ogg_page& page, double endSeconds);

void AppendPages(const std::vector<OggPage>& pages, std::vector<std::uint8_t>& out);

}  // namespace Tools
