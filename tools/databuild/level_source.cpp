#include "tools/databuild/level_source.h"

#include <charconv>
#include <cmath>

#include "tools/databuild/line_reader.h"
#include "tools/databuild/manifest.h"

namespace Tools::DataBuild {

namespace {

constexpr std::size_t kMaxEntries = 10;
constexpr float kMaxParallax = 16.0f;

// Kind names of the object types; a type without a name is written by number.
struct Kind {
  const char* name;
  std::uint8_t type;
};
constexpr Kind kKinds[] = {
    {"balloon", 0},          {"barrel_rolling", 2},    {"barrel_standing", 3},   {"barrel_stationary", 4},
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

class Parser {
 public:
  Parser(const std::string& fileName, std::vector<std::string>& errors) : m_fileName(fileName), m_errors(errors) {}

  bool Fail(int line, const std::string& message) {
    m_errors.push_back(m_fileName + ":" + std::to_string(line) + ": " + message);
    return false;
  }
  bool Number(int line, std::string_view text, long least, long most, long& value, const std::string& what) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= least && value <= most) return true;
    return Fail(line, what + " '" + std::string(text) + "' is not a whole number from " + std::to_string(least) +
                          " to " + std::to_string(most));
  }
  bool Parallax(int line, std::string_view text, std::int32_t& x, std::int32_t& y) {
    const std::size_t comma = text.find(',');
    float values[2];
    bool good = comma != std::string_view::npos;
    for (int i = 0; i < 2 && good; ++i) {
      const std::string_view part = i == 0 ? text.substr(0, comma) : text.substr(comma + 1);
      const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), values[i]);
      good = error == std::errc() && end == part.data() + part.size() && std::fabs(values[i]) <= kMaxParallax;
    }
    if (!good) return Fail(line, "parallax=" + std::string(text) + " is not X,Y with numbers from -16 to 16");
    x = static_cast<std::int32_t>(std::lround(values[0] * 4096.0f));
    y = static_cast<std::int32_t>(std::lround(values[1] * 4096.0f));
    return true;
  }

 private:
  const std::string& m_fileName;
  std::vector<std::string>& m_errors;
};

bool IsPlayfield(const std::string& name) { return name.find("_pf") != std::string::npos; }

}  // namespace

std::optional<std::uint8_t> ObjectTypeOfKind(std::string_view kind) {
  for (const Kind& k : kKinds) {
    if (kind == k.name) return k.type;
  }
  return std::nullopt;
}

bool ParseLevelSource(std::string_view text, const std::string& fileName, LevelSource& out,
                      std::vector<std::string>& errors) {
  Parser p(fileName, errors);
  const std::size_t errorsBefore = errors.size();
  out = LevelSource();
  int lastPlayfieldLine = 0;
  LineReader lines(text);
  std::string_view line;
  std::vector<std::string> words;
  while (lines.Next(line)) {
    const int at = lines.LineNumber();
    line = line.substr(0, line.find('#'));
    if (!SplitWords(line, words)) {
      p.Fail(at, "open quote");
      continue;
    }
    if (words.empty()) continue;
    const std::string& kind = words[0];
    const std::size_t n = words.size() - 1;
    auto expect = [&](std::size_t least, std::size_t most) {
      return (n >= least && n <= most) ||
             p.Fail(at, "'" + kind + "' takes " + std::to_string(least) +
                            (least == most ? "" : " to " + std::to_string(most)) + " values, not " + std::to_string(n));
    };
    auto entryRoom = [&] {
      return out.layers.size() < kMaxEntries || p.Fail(at, "a scene holds at most 10 layer entries");
    };
    if (kind == "layer") {
      if (!expect(1, 3) || !entryRoom()) continue;
      LevelLayer layer;
      layer.line = at;
      layer.entry.layerName = words[1];
      if (!IsValidOutputName(words[1], ".lyb") || words[1].size() >= 32) {
        p.Fail(at, "'" + words[1] + "' is not a lower-case file name ending in .lyb shorter than 32");
        continue;
      }
      bool good = true;
      for (std::size_t i = 2; i <= n && good; ++i) {
        const std::string& word = words[i];
        if (word.rfind("from=", 0) == 0) {
          const std::filesystem::path from(word.substr(5));
          bool relative = !from.empty() && from.is_relative();
          for (const auto& part : from) relative = relative && part != "..";
          good = relative || p.Fail(at, "'" + from.string() + "' must be a relative path inside the manifest's folder");
          layer.from = from;
        } else if (word.rfind("parallax=", 0) == 0) {
          good = p.Parallax(at, std::string_view(word).substr(9), layer.entry.parallaxX, layer.entry.parallaxY);
        } else {
          good = p.Fail(at, "'" + word + "' is not from= or parallax=");
        }
      }
      if (!good) continue;
      if (layer.from.empty()) {
        p.Fail(at, "'layer' needs from=FILE");
        continue;
      }
      for (const LevelLayer& other : out.layers) {
        if (other.entry.layerName == layer.entry.layerName) good = p.Fail(at, "layer '" + words[1] + "' named twice");
      }
      if (!good) continue;
      if (IsPlayfield(layer.entry.layerName)) lastPlayfieldLine = at;
      out.layers.push_back(std::move(layer));
    } else if (kind == "empty") {
      if (!expect(0, 0) || !entryRoom()) continue;
      LevelLayer layer;
      layer.line = at;
      out.layers.push_back(std::move(layer));
    } else if (kind == "object") {
      if (!expect(3, 8)) continue;
      long type, x, y;
      if (const auto named = ObjectTypeOfKind(words[1])) {
        type = *named;
      } else if (words[1].empty() || words[1][0] < '0' || words[1][0] > '9') {
        p.Fail(at, "'" + words[1] + "' is no object kind (a name such as coin_gold, or a type 0 to 255)");
        continue;
      } else if (!p.Number(at, words[1], 0, 255, type, "type")) {
        continue;
      }
      if (!p.Number(at, words[2], -32768, 32767, x, "x") || !p.Number(at, words[3], -32768, 32767, y, "y")) continue;
      ObjectRecord record{static_cast<std::uint8_t>(type), static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      bool good = true;
      for (std::size_t i = 4; i <= n && good; ++i) {
        const std::string& word = words[i];
        const std::size_t eq = word.find('=');
        const std::string key = word.substr(0, eq);
        const std::string_view value = eq == std::string::npos ? std::string_view() : std::string_view(word).substr(eq + 1);
        long v;
        if (word == "flipx" || word == "flipy") {
          record.flags = static_cast<std::uint16_t>(record.flags | (word == "flipx" ? 0x10 : 0x20));
        } else if (eq != std::string::npos && (key == "b1" || key == "b2" || key == "b3")) {
          good = p.Number(at, value, 0, 255, v, key);
          if (good) (key == "b1" ? record.byte1 : key == "b2" ? record.byte2 : record.byte3) = static_cast<std::uint8_t>(v);
        } else if (eq != std::string::npos && key == "flags") {
          good = p.Number(at, value, 0, 0xFFFF, v, "flags");
          if (good) record.flags = static_cast<std::uint16_t>(record.flags | v);
        } else {
          good = p.Fail(at, "'" + word + "' is not b1=, b2=, b3=, flags=, flipx or flipy");
        }
      }
      if (good) out.objects.push_back(PackObjectRecord(record));
    } else if (kind == "zone" || kind == "zonex") {
      const std::size_t count = kind == "zone" ? 4 : 8;
      if (!expect(count, count)) continue;
      std::array<std::uint16_t, 8> values{};
      bool good = true;
      for (std::size_t i = 0; i < count && good; ++i) {
        long v;
        good = p.Number(at, words[i + 1], 0, 0xFFFF, v, i < 4 ? "corner" : "parameter");
        values[i] = static_cast<std::uint16_t>(v);
      }
      if (!good) continue;
      if (values[0] > values[2] || values[1] > values[3]) {
        p.Fail(at, "zone corners inverted: the first corner must not pass the second");
        continue;
      }
      if (kind == "zone") {
        out.plainZones.push_back({values[0], values[1], values[2], values[3]});
      } else {
        out.extendedZones.push_back(values);
      }
    } else {
      p.Fail(at, "unknown statement '" + kind + "' (layer, empty, object, zone, zonex)");
    }
  }
  if (errors.size() == errorsBefore && lastPlayfieldLine == 0) {
    errors.push_back(fileName + ": no playfield layer (a layer name holding '_pf')");
  }
  return errors.size() == errorsBefore;
}

void JoinLevel(const LevelSource& level, std::vector<Tools::LayerSource>& layers) {
  std::size_t first = level.layers.size(), playfield = level.layers.size();
  for (std::size_t i = 0; i < level.layers.size(); ++i) {
    const std::string& name = level.layers[i].entry.layerName;
    if (name.empty()) continue;
    if (first == level.layers.size()) first = i;
    if (IsPlayfield(name)) playfield = i;
  }
  if (first < layers.size()) {
    auto& objects = layers[first].objects;
    objects.insert(objects.end(), level.objects.begin(), level.objects.end());
  }
  if (playfield < layers.size()) {
    auto& plain = layers[playfield].plainZones;
    plain.insert(plain.end(), level.plainZones.begin(), level.plainZones.end());
    auto& extended = layers[playfield].extendedZones;
    extended.insert(extended.end(), level.extendedZones.begin(), level.extendedZones.end());
  }
}

}  // namespace Tools::DataBuild
