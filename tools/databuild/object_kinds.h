// Scene objects as a source names them: kind names for the object types, their
// options and where a map letter puts each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/writers/layer_writer.h"

namespace Tools::DataBuild {

// The object type of a kind name ("coin_gold" is 57), or nothing.
std::optional<std::uint8_t> ObjectTypeOfKind(std::string_view kind);

// A kind name or a type number 0..255; else error holds the message.
bool ParseObjectKind(std::string_view word, std::uint8_t& type, std::string& error);

// One of b1=N, b2=N, b3=N (0..255), flags=N (0..65535), flipx, flipy; else error.
bool ParseObjectOption(std::string_view word, ObjectRecord& record, std::string& error);

// A position in world pixels (-32768..32767), or in cells of 8 pixels with a 'c'
// after the number ("12c" is 96).
bool ParseObjectCoordinate(std::string_view word, const char* axis, std::int16_t& value, std::string& error);

// Where a map letter at cell (column, row) puts an object of the type, in world pixels.
void MarkPosition(std::uint8_t type, long column, long row, long& x, long& y);

// Types the level checks.
inline constexpr std::uint8_t kTypeCandelabra = 50, kTypeDoor = 51, kTypeGold = 57, kTypeSilver = 58,
                              kTypeStart = 60;

}  // namespace Tools::DataBuild
