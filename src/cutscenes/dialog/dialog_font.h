// What a box's layout needs of a font: advances and the line height, in screen
// pixels. DialogTex answers it from its CachedFont; layout tests use fixed widths.
#pragma once

#include "runtime/text/glyph_metrics.h"

namespace Tlbx {

class DialogFont : public GlyphMetrics {
 public:
  virtual float GetHeight() = 0;
};

}  // namespace Tlbx
