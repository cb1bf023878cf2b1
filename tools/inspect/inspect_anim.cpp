/*
 * Checks an animation bank and prints its frames with their box, piece count and shapes.
 * FindProblem runs first and ends the work with its description when the bytes are bad. The frame
 * readers get a pointer and an index but no size, so they depend on that check.
 */
#include <cstdio>

#include "engine/formats/anim_file.h"
#include "tools/inspect/inspect.h"

namespace Tools::Inspect {

namespace {

// Indexed by shape number, so the order must follow the shape order in the bank.
const char* const kShapeNames[AnimFile::kShapeCount] = {"body", "attack", "hurt"};

// Cuts one formatted piece to 255 characters, which a long file name can reach.
void Append(std::string& out, const char* format, auto... args) {
  char line[256];
  std::snprintf(line, sizeof line, format, args...);
  out += line;
}

}  // namespace

Result InspectAnimBank(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  AnimFile::Problem problem;
  if (AnimFile::FindProblem(bytes.data(), bytes.size(), problem)) return Result{false, {}, AnimFile::Describe(problem, name.c_str())};
  const void* data = bytes.data();
  const std::uint16_t count = AnimFile::GetFrameCount(data);
  Result result{true, {}, {}};
  Append(result.report, "%s: animation bank, %u frames, %zu bytes\n", name.c_str(), count, bytes.size());
  for (std::uint32_t f = 0; f < count; ++f) {
    const AnimFrameRecord& r = *AnimFile::GetFrameRecord(data, f);
    Append(result.report, "  frame %u: image %ux%u, box x %d..%d y %d..%d (world px, y down), %d piece%s\n", f,
           r.width, r.height, r.boxLeft, r.boxRight, r.boxTop, r.boxBottom, r.pieceCount,
           r.pieceCount == 1 ? "" : "s");
    for (int s = 0; s < AnimFile::kShapeCount; ++s) {
      const AnimShape& shape = *AnimFile::GetFrameShape(data, f, s);
      // Empty shapes print nothing, so a frame may have no shape lines.
      if (shape.type == AnimFile::kShapeNone) continue;
      Append(result.report, "    %s: left %g top %g right %g bottom %g (world px, y up)\n", kShapeNames[s],
             shape.left, shape.top, shape.right, shape.bottom);
    }
  }
  return result;
}

}  // namespace Tools::Inspect
