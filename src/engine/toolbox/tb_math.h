// Float draws of the ToolBox on the program's shared 15-bit generator.
#pragma once

namespace TBMath {

inline constexpr float FloatMax = 3.4028235e38f;

// a + (b - a) * r / 32767: both ends can occur.
float RandomFloatRange(float a, float b);

}  // namespace TBMath
