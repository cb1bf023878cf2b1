// Every engine draw turns an object's small depth d into the queue's 20.12 depth
// through one program-wide function: -(d x 4096), so a larger d lies further back.
#pragma once

#include <cstdint>

#include "runtime/base/fixed.h"

using DrawDepthFunction = Fixed (*)(std::uint32_t depth);

// (0 - d) << 12 in 32-bit wrap-around arithmetic.
Fixed DrawDepthToFixed(std::uint32_t depth);

// Set to DrawDepthToFixed before start-up and never changed.
extern DrawDepthFunction DrawDepthConversion;
