// Any bytes as a settings file: lookups and an edit must neither crash nor read
// out of bounds, and an edited key must read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/config/profile_file.h"
#include "runtime/base/assert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Platform::ProfileFile file = Platform::ProfileFile::Parse(text);
  (void)file.Get("Sound", "Volume");
  // Names taken from the input itself reach the odd corners of the matcher.
  const std::string_view section = text.substr(0, size > 8 ? 8 : size);
  (void)file.Get(section, "a");
  file.Set("Sound", "Volume", "1");
  Assert(file.Get("Sound", "Volume") == "1");
  Platform::ProfileFile again = Platform::ProfileFile::Parse(file.Text());
  Assert(again.Get("Sound", "Volume") == "1");
  return 0;
}
