/*
 * Copies libogg pages into vectors of their own, header then body, with an end time attached, and
 * joins such pages back to back in the order given.
 */
#include "tools/writers/ogg_pages.h"

namespace Tools {

OggPage CopyOggPage(const ogg_page& page, double endSeconds) {
  OggPage copy;
  copy.endSeconds = endSeconds;
  copy.bytes.reserve(static_cast<std::size_t>(page.header_len + page.body_len));
  copy.bytes.insert(copy.bytes.end(), page.header, page.header + page.header_len);
  copy.bytes.insert(copy.bytes.end(), page.body, page.body + page.body_len);
  return copy;
}

void AppendPages(const std::vector<OggPage>& pages, std::vector<std::uint8_t>& out) {
  for (const OggPage& page : pages) out.insert(out.end(), page.bytes.begin(), page.bytes.end());
}

}  // namespace Tools
