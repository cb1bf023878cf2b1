// The sparkle trail behind the menu pointer: one entity emitter configured as
// the pointer wants it. The pointer moves the origin to itself every tick.
#pragma once

#include <array>
#include <memory>

#include "engine/toolbox/tb_emitter.h"

namespace ToolBox {

inline constexpr const char* kPointerSparkleFile = "menu_star.anb";
inline constexpr std::uint16_t kPointerSparkleParticles = 40;

inline constexpr std::array<const char*, 1> DataFileNames() { return {kPointerSparkleFile}; }

std::unique_ptr<ReticleEntityEmitter> MakePointerSparkle();

// One tick of the trail with the pointer at position.
void UpdatePointerSparkle(ReticleEntityEmitter& sparkle, const Vec2& position);

}  // namespace ToolBox
