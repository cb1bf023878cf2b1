// The font files the game's texts are drawn with.
#pragma once

#include <array>

namespace Fonts {

// Debug screens and dialogue boxes.
inline constexpr const char* kConsolas = "consolas.ttf";
// The second face of the HUD and the menus.
inline constexpr const char* kDigitalDeliveryBold = "CCDigitalDeliveryBold.ttf";

inline constexpr std::array<const char*, 2> DataFileNames() { return {kConsolas, kDigitalDeliveryBold}; }

}  // namespace Fonts
