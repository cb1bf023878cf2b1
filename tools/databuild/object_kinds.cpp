/*
 * Turns the words that describe a scene object into numbers: its type, its option bytes and flags,
 * and its position. The parsers share one contract: true with the result stored, or false with a
 * message in error that lacks file and line, which the caller has to add. Number parsing goes
 * through Whole, which takes a word as a whole or not at all. MarkPosition serves objects placed
 * by a map letter and derives the world position from the cell and the type.
 */
#include "tools/databuild/object_kinds.h"

#include <charconv>

namespace Tools::DataBuild {

namespace {

// Kind names of the object types; a type without a name is written by number.
struct Kind {
  const char* name;
  std::uint8_t type;
};
// Searched from the top by ObjectTypeOfKind. The numbers have gaps: 7, for one, has no name here
// and can be written only as a number.
constexpr Kind kKinds[] = {
    {"balloon", 0},          {"waypoint", 1},          {"barrel_rolling", 2},    {"barrel_standing", 3},   {"barrel_stationary", 4},
    {"bat", 5},              {"boss_gorvald", 6},      {"bale", 8},              {"block", 9},
    {"crate", 10},           {"crate_breakable", 11},  {"drawbridge_rotating", 12}, {"drawbridge_sliding", 16},
    {"drawbridge_sliding_up", 17}, {"boss_hulgar1", 18}, {"boss_hulgar2", 20},   {"boss_hulgar3", 21},
    {"hulgar_gorvald", 22},  {"cart", 23},             {"watermelon_cart", 25},  {"chandelier", 26},
    {"contraption1", 27},    {"contraption2", 28},     {"contraption_pogo", 29}, {"elite_guard", 32},
    {"guard", 33},           {"falling_brick", 35},    {"gargoyle", 36},         {"grain_sack", 37},
    {"actor_odalie", 38},    {"boss_knight", 39},      {"exit", 43},             {"actor_tobrin", 44},
    {"actor_solenne", 46},   {"marker", 47},           {"switch_shootable", 48}, {"moving_platform", 49},
    {"switch_candelabra", 50}, {"switch_door", 51},    {"switch_gate_rope", 52}, {"switch_crank", 53},
    {"candelabra_door", 54}, {"switch_window", 55},    {"boss_dravien", 56},     {"coin_gold", 57},
    {"coin_silver", 58},     {"heart", 59},            {"start", 60},            {"rat", 61},
    {"peg", 62},             {"scarecrow", 63},        {"shield_guard", 64},     {"sparkle", 65},
    {"spider", 70},          {"statue", 71},           {"thief", 74},            {"watermelon", 75},
    {"wolf", 76},
};

bool Whole(std::string_view text, long least, long most, long& value) {
  // Comparing end with the end of the text refuses trailing characters ("12x"), and from_chars
  // itself refuses empty text, leading blanks and a '+'. A number too large for long comes back as
  // an error, not as a wrapped value.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= least && value <= most;
}

std::string Range(std::string_view what, std::string_view text, long least, long most) {
  return std::string(what) + " '" + std::string(text) + "' is not a whole number from " + std::to_string(least) +
         " to " + std::to_string(most);
}

// Pickups and sparkles hang in the air; the rest stand on the cell's floor.
bool Floats(std::uint8_t type) {
  // Beside the marker, the coins and the heart, this takes in 65, 66, 68 and 69, but not 67.
  return type == 47 || type == kTypeGold || type == kTypeSilver || type == 59 || (type >= 65 && type <= 69 && type != 67);
}

}  // namespace

std::optional<std::uint8_t> ObjectTypeOfKind(std::string_view kind) {
  for (const Kind& k : kKinds) {
    if (kind == k.name) return k.type;
  }
  return std::nullopt;
}

bool ParseObjectKind(std::string_view word, std::uint8_t& type, std::string& error) {
  if (const auto named = ObjectTypeOfKind(word)) {
    type = *named;
    return true;
  }
  // Names have been tried by now. A word that does not start with a digit gets the message about
  // kinds, so "-1" ends here, while "256" and "12x" get the one about the range.
  if (word.empty() || word[0] < '0' || word[0] > '9') {
    error = "'" + std::string(word) + "' is no object kind (a name such as coin_gold, or a type 0 to 255)";
    return false;
  }
  long v;
  if (!Whole(word, 0, 255, v)) {
    error = Range("type", word, 0, 255);
    return false;
  }
  type = static_cast<std::uint8_t>(v);
  return true;
}

bool ParseObjectOption(std::string_view word, ObjectRecord& record, std::string& error) {
  if (word == "flipx" || word == "flipy") {
    // Flags are added with OR, here and for flags=N, so the order of the options does not matter:
    // flipx with flags=1 gives 0x11 either way. No option can clear a bit.
    record.flags = static_cast<std::uint16_t>(record.flags | (word == "flipx" ? 0x10 : 0x20));
    return true;
  }
  const std::size_t eq = word.find('=');
  // Without '=' the key is the whole word, which is why the tests below also ask for eq: a bare
  // "b1" must fail, not count as an empty value.
  const std::string_view key = word.substr(0, eq);
  const std::string_view value = eq == std::string_view::npos ? std::string_view() : word.substr(eq + 1);
  long v;
  if (eq != std::string_view::npos && (key == "b1" || key == "b2" || key == "b3")) {
    if (!Whole(value, 0, 255, v)) {
      error = Range(key, value, 0, 255);
      return false;
    }
    (key == "b1" ? record.byte1 : key == "b2" ? record.byte2 : record.byte3) = static_cast<std::uint8_t>(v);
    return true;
  }
  if (eq != std::string_view::npos && key == "flags") {
    if (!Whole(value, 0, 0xFFFF, v)) {
      error = Range("flags", value, 0, 0xFFFF);
      return false;
    }
    record.flags = static_cast<std::uint16_t>(record.flags | v);
    return true;
  }
  error = "'" + std::string(word) + "' is not b1=, b2=, b3=, flags=, flipx or flipy";
  return false;
}

bool ParseObjectCoordinate(std::string_view word, const char* axis, std::int16_t& value, std::string& error) {
  long v;
  if (!word.empty() && word.back() == 'c') {
    // The cell limits are those of 16 bits divided by 8: -4096 * 8 = -32768 and 4095 * 8 = 32760,
    // so the product below fits an int16_t.
    if (!Whole(word.substr(0, word.size() - 1), -4096, 4095, v)) {
      error = std::string(axis) + " '" + std::string(word) + "' is not a cell from -4096c to 4095c";
      return false;
    }
    value = static_cast<std::int16_t>(v * 8);
    return true;
  }
  if (!Whole(word, -32768, 32767, v)) {
    error = Range(axis, word, -32768, 32767);
    return false;
  }
  value = static_cast<std::int16_t>(v);
  return true;
}

void MarkPosition(std::uint8_t type, long column, long row, long& x, long& y) {
  // The middle of the 8-pixel cell. Column 3, row 5 gives x = 28; y is 44 for a floating type, 48
  // for one that stands on the cell's lower edge, and 32 for a candelabra.
  x = column * 8 + 4;
  if (Floats(type)) {
    y = row * 8 + 4;
  } else {
    // a candelabra's door start lies 16 pixels below its record
    y = (row + 1) * 8 - (type == kTypeCandelabra ? 16 : 0);
  }
}

}  // namespace Tools::DataBuild
