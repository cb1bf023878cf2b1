/*
 * Negates and scales draw depths in unsigned arithmetic; depth 3 becomes -12288.
 */
#include "engine/k2d/draw_depth.h"

Fixed DrawDepthToFixed(std::uint32_t depth) { return static_cast<Fixed>((0u - depth) << kFxShift); }

DrawDepthFunction DrawDepthConversion = &DrawDepthToFixed;
