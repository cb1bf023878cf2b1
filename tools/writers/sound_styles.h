// Generated stand-ins for the game's sounds. The kind of sound picks its shape,
// the name's hash its pitch, so two names rarely sound alike and a listener can
// tell effects, music loops and voice lines apart.
#pragma once

#include <optional>
#include <string_view>

#include "tools/writers/ogg_vorbis_writer.h"

namespace Tools {

enum class SoundStyle {
  Effect,   // a short blip or noise burst
  Jingle,   // three rising notes
  Music,    // a chord loop of a few seconds that joins up seamlessly
  Voice,    // a wobbling, vowel-like line of about a second
  Silence,  // nothing to hear
};

std::optional<SoundStyle> ParseSoundStyle(std::string_view text);
const char* SoundStyleName(SoundStyle style);

// seconds <= 0 takes the style's own length.
PcmClip MakeStyledSound(SoundStyle style, std::string_view name, float seconds = 0.0f);

}  // namespace Tools
