// The distance between two world points, as cameras, platforms and bosses measure it.
#pragma once

#include "runtime/base/fixed.h"
#include "runtime/base/vec2fx.h"

// In float pixels, then back to 20.12 rounded half away from zero.
Fixed PointDistance(const Vec2Fx& a, const Vec2Fx& b);
