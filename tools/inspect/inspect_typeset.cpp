/*
 * Checks a typeset and prints its cell types in order: a heading with flags and solid sides, then
 * the side profiles that hold something. Check must pass first, since the later readers take the
 * data pointer without a size. The text grows by small appends, so a whole line may be longer than
 * the buffer of one append.
 */
#include <cstdio>

#include "tools/inspect/inspect.h"

#include "engine/formats/typeset_file.h"

namespace Tools::Inspect {

namespace {

// Indexed by the side number given to IsSolidOn and GetProfile, so the names must keep that order.
constexpr const char* kSideNames[4] = {"left", "right", "top", "bottom"};

template <typename... Args>
void Append(std::string& out, const char* format, Args... args) {
  char line[256];
  std::snprintf(line, sizeof line, format, args...);
  out += line;
}

}  // namespace

Result InspectTypeset(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  const char* name = fileName.c_str();
  std::string out;
  const char* problem = "";
  if (!TypesetFile::Check(data, size, &problem)) {
    Append(out, "TypesetFile: \"%s\" is not a valid typeset: %s", name, problem);
    return Result{false, {}, out};
  }
  const std::uint32_t n = TypesetFile::GetMaxType(data);
  Append(out, "%s: typeset, %u cell types (n = %u), %zu bytes\n", name, n + 1, n, size);
  // n is the highest type number, not the count, so the loop includes it: n = 3 prints four types.
  for (std::uint32_t t = 0; t <= n; ++t) {
    const CellTypeRecord record = TypesetFile::GetRecord(data, t);
    Append(out, "type %u: id %u class %u game flags 0x%x%s solid:", t, record.GetId(), record.GetClass(),
           record.GetGameFlags(), record.IsFullCell() ? " full" : "");
    bool anySide = false;
    for (std::uint32_t side = 0; side < 4; ++side) {
      if (record.IsSolidOn(side)) {
        Append(out, " %s", kSideNames[side]);
        anySide = true;
      }
    }
    if (!anySide) out += " none";
    out += '\n';
    for (std::uint32_t side = 0; side < 4; ++side) {
      // A side whose 16 values are all zero gets no profile line.
      bool zero = true;
      for (std::uint32_t i = 0; i < 16; ++i) zero = zero && record.GetProfile(side, i) == 0;
      if (zero) continue;
      Append(out, "  %-6s profile:", kSideNames[side]);
      for (std::uint32_t i = 0; i < 16; ++i) Append(out, " %u", static_cast<unsigned>(record.GetProfile(side, i)));
      out += '\n';
    }
  }
  return Result{true, out, {}};
}

}  // namespace Tools::Inspect
