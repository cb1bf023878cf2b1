/*
 * Reads the description of a level and later merges it with its parsed layers. ParseLevelLines
 * checks each statement and stores layers, objects and zones; the lines of a layer given in place
 * are only copied into its body. FinishLevel then takes the parsed layers, in the same order as
 * the level's entries, adds the level's objects to the first named layer and its zones to the
 * playfield, and checks the result against the game's rules. JoinLevel does the same merge without
 * reporting anything.
 */
#include "tools/databuild/level_source.h"

#include <charconv>
#include <cmath>

#include "tools/databuild/manifest.h"

namespace Tools::DataBuild {

namespace {

constexpr std::size_t kMaxEntries = 10;
constexpr float kMaxParallax = 16.0f;
constexpr std::uint32_t kBlockPixels = 128;  // 16 cells of 8 world pixels

// Every check returns true on success, or adds one message and returns false, so checks can be
// chained with && and ||.
class Parser {
 public:
  explicit Parser(std::vector<std::string>& errors) : m_errors(errors) {}

  bool Fail(const std::string& where, const std::string& message) {
    m_errors.push_back(where + ": " + message);
    return false;
  }
  bool Number(const std::string& where, std::string_view text, long least, long most, long& value,
              const std::string& what) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= least && value <= most) return true;
    return Fail(where, what + " '" + std::string(text) + "' is not a whole number from " + std::to_string(least) +
                           " to " + std::to_string(most));
  }
  // A zone corner: world pixels, or cells of 8 pixels written "12c".
  bool Corner(const std::string& where, std::string_view text, long& value) {
    if (!text.empty() && text.back() == 'c') {
      // The limit is 65535 / 8 = 8191 cells, so the product is at most 65528 and still fits 16
      // bits. "12c" becomes 96.
      if (!Number(where, text.substr(0, text.size() - 1), 0, 0xFFFF / 8, value, "corner")) return false;
      value *= 8;
      return true;
    }
    return Number(where, text, 0, 0xFFFF, value, "corner");
  }
  // Stores the factors in steps of 1/4096: "0.5,1" gives 2048 and 4096. x and y are left alone
  // when the text is refused.
  bool Parallax(const std::string& where, std::string_view text, std::int32_t& x, std::int32_t& y) {
    const std::size_t comma = text.find(',');
    float values[2];
    // Without a comma the loop never starts. "1,2,3" fails because the second part, "2,3", is not
    // used up, and "nan" fails because its comparison with the limit is false.
    bool good = comma != std::string_view::npos;
    for (int i = 0; i < 2 && good; ++i) {
      const std::string_view part = i == 0 ? text.substr(0, comma) : text.substr(comma + 1);
      const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), values[i]);
      good = error == std::errc() && end == part.data() + part.size() && std::fabs(values[i]) <= kMaxParallax;
    }
    if (!good) return Fail(where, "parallax=" + std::string(text) + " is not X,Y with numbers from -16 to 16");
    x = static_cast<std::int32_t>(std::lround(values[0] * 4096.0f));
    y = static_cast<std::int32_t>(std::lround(values[1] * 4096.0f));
    return true;
  }

 private:
  std::vector<std::string>& m_errors;
};

// Looks for "_pf" anywhere in the name, not just at its end.
bool IsPlayfield(const std::string& name) { return name.find("_pf") != std::string::npos; }

// Gives an empty string for blank lines, comments and lines with an open quote, so none of these
// can be taken for 'endlayer'.
std::string FirstWord(const std::string& text) {
  std::vector<std::string> words;
  const std::string bare = text.substr(0, text.find('#'));
  if (!SplitWords(bare, words) || words.empty()) return {};
  return words[0];
}

// These three read packed records: the type is byte 12, x is bytes 14 and 15, y is bytes 16 and
// 17, low byte first. The cast to 16 bits brings the sign back: F0 FF is 65520, which becomes -16.
// They must agree with PackObjectRecord.
int Type(const std::array<std::uint8_t, 18>& r) { return r[12]; }
int X(const std::array<std::uint8_t, 18>& r) { return static_cast<std::int16_t>(r[14] | r[15] << 8); }
int Y(const std::array<std::uint8_t, 18>& r) { return static_cast<std::int16_t>(r[16] | r[17] << 8); }

std::string Corners(const std::array<std::uint16_t, 4>& z) {
  return std::to_string(z[0]) + " " + std::to_string(z[1]) + " " + std::to_string(z[2]) + " " + std::to_string(z[3]);
}

}  // namespace

// Parses even when reading failed, so the errors of both steps reach the caller.
bool ParseLevelSource(std::string_view text, const std::string& fileName, LevelSource& out,
                      std::vector<std::string>& errors) {
  std::vector<SourceLine> lines;
  const bool read = ReadSourceLines(text, fileName, {}, nullptr, lines, errors);
  return ParseLevelLines(lines, fileName, out, errors) && read;
}

// Clears out first and goes on after a bad line, except when a layer lacks its 'endlayer'. Only
// errors added by this call count for the result.
bool ParseLevelLines(const std::vector<SourceLine>& lines, const std::string& fileName, LevelSource& out,
                     std::vector<std::string>& errors) {
  Parser p(errors);
  const std::size_t errorsBefore = errors.size();
  out = LevelSource();
  out.fileName = fileName;
  bool havePlayfield = false;
  std::vector<std::string> words;
  // An index rather than a range loop, because a layer given in place moves it past its body.
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const SourceLine& source = lines[index];
    const std::string at = source.Where();
    const std::string_view line = std::string_view(source.text).substr(0, source.text.find('#'));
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
    // Tested before an entry is added, so ten pass and the eleventh is refused. 'empty' entries
    // take up room as well.
    auto entryRoom = [&] {
      return out.layers.size() < kMaxEntries || p.Fail(at, "a scene holds at most 10 layer entries");
    };
    if (kind == "layer") {
      // A layer given in place owns the lines up to its 'endlayer', good or bad.
      std::size_t bodyEnd = index;
      // A layer without any from= word is in place. This is settled before the line is checked,
      // because it decides which lines belong to the layer.
      bool inPlace = true;
      for (std::size_t i = 2; i < words.size(); ++i) inPlace = inPlace && words[i].rfind("from=", 0) != 0;
      if (inPlace) {
        bodyEnd = index + 1;
        while (bodyEnd < lines.size() && FirstWord(lines[bodyEnd].text) != "endlayer") ++bodyEnd;
        // Stops the whole parse: with no end to the body, the statements after it cannot be told
        // from layer lines.
        if (bodyEnd == lines.size()) {
          p.Fail(at, "the layer has no 'endlayer'");
          return false;
        }
      }
      const std::size_t bodyBegin = index + 1;
      // Moves to the 'endlayer' line before any check can skip the layer; otherwise the body of a
      // refused layer would be read as level statements. With 'layer' at index 5 and 'endlayer' at
      // 9, the body is 6 to 8 and the loop goes on at 10.
      if (inPlace) index = bodyEnd;
      if (!expect(1, 3) || !entryRoom()) continue;
      LevelLayer layer;
      layer.line = source.line;
      layer.where = at;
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
          // Compares whole path parts, so "a/../b" is refused while a name such as "a..b" passes.
          for (const auto& part : from) relative = relative && part != "..";
          good = relative || p.Fail(at, "'" + from.string() + "' must be a relative path inside the manifest's folder");
          layer.from = from;
          if (from.empty()) good = p.Fail(at, "'layer' needs from=FILE");
        } else if (word.rfind("parallax=", 0) == 0) {
          good = p.Parallax(at, std::string_view(word).substr(9), layer.entry.parallaxX, layer.entry.parallaxY);
        } else {
          good = p.Fail(at, "'" + word + "' is not from= or parallax=");
        }
      }
      if (!good) continue;
      // The copied lines keep their own positions, so later messages about the body can name the
      // line it came from.
      if (inPlace) layer.body.assign(lines.begin() + static_cast<std::ptrdiff_t>(bodyBegin),
                                     lines.begin() + static_cast<std::ptrdiff_t>(bodyEnd));
      for (const LevelLayer& other : out.layers) {
        if (other.entry.layerName == layer.entry.layerName) good = p.Fail(at, "layer '" + words[1] + "' named twice");
      }
      if (!good) continue;
      havePlayfield |= IsPlayfield(layer.entry.layerName);
      out.layers.push_back(std::move(layer));
    } else if (kind == "endlayer") {
      p.Fail(at, "'endlayer' without its 'layer'");
    } else if (kind == "backdrop") {
      if (expect(0, 0)) out.backdrop = true;
    } else if (kind == "empty") {
      if (!expect(0, 0) || !entryRoom()) continue;
      LevelLayer layer;
      layer.line = source.line;
      layer.where = at;
      // Stored without a layer name, which is how FinishLevel knows to pass over the entry while
      // the later ones keep their index.
      out.layers.push_back(std::move(layer));
    } else if (kind == "object") {
      if (!expect(3, 9)) continue;
      ObjectRecord record;
      std::string problem;
      // The chain ends at the first value that fails, and problem then holds the text for that
      // value.
      bool good = (ParseObjectKind(words[1], record.type, problem) &&
                   ParseObjectCoordinate(words[2], "x", record.x, problem) &&
                   ParseObjectCoordinate(words[3], "y", record.y, problem)) ||
                  p.Fail(at, problem);
      for (std::size_t i = 4; i <= n && good; ++i) good = ParseObjectOption(words[i], record, problem) || p.Fail(at, problem);
      if (!good) continue;
      out.objects.push_back(PackObjectRecord(record));
      // Grows in step with out.objects: the same index in both lists means the same object.
      out.objectWhere.push_back(at);
    } else if (kind == "zone" || kind == "zonex" || kind == "bounds" || kind == "roomexit" || kind == "trigger") {
      // The first four values are corners in each form; 'roomexit' and 'trigger' add one parameter
      // and 'zonex' adds four.
      const std::size_t count = kind == "zonex" ? 8 : (kind == "roomexit" || kind == "trigger") ? 5 : 4;
      if (!expect(count, count)) continue;
      std::array<std::uint16_t, 8> values{};
      bool good = true;
      for (std::size_t i = 0; i < count && good; ++i) {
        long v;
        // Only the corners accept the "12c" form; parameters are plain numbers.
        good = i < 4 ? p.Corner(at, words[i + 1], v) : p.Number(at, words[i + 1], 0, 0xFFFF, v, "parameter");
        values[i] = static_cast<std::uint16_t>(v);
      }
      if (!good) continue;
      // Equal corners are allowed, since both edges belong to the zone.
      if (values[0] > values[2] || values[1] > values[3]) {
        p.Fail(at, "zone corners inverted: the first corner must not pass the second");
        continue;
      }
      const std::array<std::uint16_t, 4> corners{values[0], values[1], values[2], values[3]};
      if (kind == "zone") {
        out.plainZones.push_back(corners);
      } else if (kind == "bounds") {
        if (out.bounds) {
          p.Fail(at, "a second 'bounds'");
          continue;
        }
        out.bounds = corners;
        out.boundsWhere = at;
      } else if (kind == "roomexit") {
        if (!out.roomExits.empty()) {
          p.Fail(at, "a second 'roomexit': a room leaves through one zone");
          continue;
        }
        if (values[4] == 0 || values[4] > 255) {
          p.Fail(at, "roomexit's door '" + words[5] + "' is not a room number from 1 to 255");
          continue;
        }
        // The door number is the fifth value, the first parameter. Exits have their own list so
        // that FinishLevel can put them ahead of the other extended zones.
        out.roomExits.push_back({values[0], values[1], values[2], values[3], values[4], 0, 0, 0});
      } else if (kind == "trigger") {
        if (values[4] == 0 || values[4] > 255) {
          p.Fail(at, "trigger's scene '" + words[5] + "' is not a cut-scene index from 1 to 255");
          continue;
        }
        // The scene index goes into the second parameter and the first stays 0: "trigger 0 0 96 96
        // 3" is stored as 0 0 96 96 0 3 0 0.
        out.extendedZones.push_back({values[0], values[1], values[2], values[3], 0, values[4], 0, 0});
      } else {
        out.extendedZones.push_back(values);
      }
    } else {
      p.Fail(at, "unknown statement '" + kind +
                     "' (include, layer, endlayer, empty, backdrop, object, bounds, zone, roomexit, trigger, zonex)");
    }
  }
  // The level as a whole is judged only when every line was good. Otherwise a refused layer line
  // would also bring up a misleading "no playfield layer".
  if (errors.size() == errorsBefore && out.backdrop) {
    if (havePlayfield) errors.push_back(fileName + ": a backdrop has no playfield layer");
    if (!out.objects.empty() || out.bounds || !out.plainZones.empty() || !out.roomExits.empty() ||
        !out.extendedZones.empty())
      errors.push_back(fileName + ": a backdrop holds no objects or zones");
  } else if (errors.size() == errorsBefore && !havePlayfield) {
    errors.push_back(fileName + ": no playfield layer (a layer name holding '_pf')");
  }
  return errors.size() == errorsBefore;
}

// Hands over empty mark lists and drops the messages, so callers learn nothing of a broken rule;
// use FinishLevel where that matters.
void JoinLevel(const LevelSource& level, std::vector<Tools::LayerSource>& layers) {
  std::vector<std::vector<PlacedObject>> placed(layers.size());
  std::vector<std::string> ignored;
  FinishLevel(level, layers, placed, ignored);
}

// Call once for a set of layers: it appends to their lists, so a second call would add the level's
// objects and zones again. Changes already made to layers stay when it returns false.
bool FinishLevel(const LevelSource& level, std::vector<Tools::LayerSource>& layers,
                 const std::vector<std::vector<PlacedObject>>& placed, std::vector<std::string>& errors) {
  Parser p(errors);
  const std::size_t errorsBefore = errors.size();
  if (level.backdrop) {
    for (std::size_t i = 0; i < layers.size() && i < placed.size(); ++i) {
      if (!placed[i].empty()) return p.Fail(placed[i].front().where, "a backdrop holds no objects");
    }
    return true;
  }
  // The entry count stands for "not found". first keeps the first named entry, while playfield
  // keeps the last name that matches, because the loop does not stop at a match.
  std::size_t first = level.layers.size(), playfield = level.layers.size();
  for (std::size_t i = 0; i < level.layers.size(); ++i) {
    const std::string& name = level.layers[i].entry.layerName;
    if (name.empty()) continue;
    if (first == level.layers.size()) first = i;
    if (IsPlayfield(name)) playfield = i;
  }
  if (first >= layers.size() || playfield >= layers.size()) return p.Fail(level.fileName, "no playfield layer");
  for (std::size_t i = 0; i < layers.size() && i < placed.size(); ++i) {
    // The first layer's marks are left for the list below, which keeps each object's source line
    // for the checks.
    if (i == first) continue;
    for (const PlacedObject& object : placed[i]) layers[i].objects.push_back(object.record);
  }

  // The first layer's objects with the lines that placed them.
  std::vector<std::array<std::uint8_t, 18>> objects;
  std::vector<std::string> where;
  if (first < placed.size()) {
    for (const PlacedObject& object : placed[first]) {
      objects.push_back(object.record);
      where.push_back(object.where);
    }
  }
  // Marks come first and the level's own objects after them. where is built in the same order and
  // filled up with the file name, so where[i] exists for each object.
  objects.insert(objects.end(), level.objects.begin(), level.objects.end());
  where.insert(where.end(), level.objectWhere.begin(), level.objectWhere.end());
  where.resize(objects.size(), level.fileName);
  auto& firstObjects = layers[first].objects;
  firstObjects.insert(firstObjects.end(), objects.begin(), objects.end());

  Tools::LayerSource& field = layers[playfield];
  std::vector<std::array<std::uint16_t, 4>> plain;
  // Settles zone 0: 'bounds' if given, otherwise the first plain zone of the layer or level, and
  // if there is none, a zone over the whole playfield.
  if (level.bounds) {
    plain.push_back(*level.bounds);
  } else if (field.plainZones.empty() && level.plainZones.empty()) {
    // The far corner lies inside: 2 blocks are 256 pixels, so the edge is 255. Above 512 blocks
    // the edge would no longer fit 16 bits and is held at 65535.
    const std::uint32_t w = field.widthBlocks * kBlockPixels, h = field.heightBlocks * kBlockPixels;
    plain.push_back({0, 0, static_cast<std::uint16_t>(std::min<std::uint32_t>(w - 1, 0xFFFF)),
                     static_cast<std::uint16_t>(std::min<std::uint32_t>(h - 1, 0xFFFF))});
  }
  // The order matters: whatever is pushed above must stay in front, because the object check below
  // takes the front zone as the limit.
  plain.insert(plain.end(), field.plainZones.begin(), field.plainZones.end());
  plain.insert(plain.end(), level.plainZones.begin(), level.plainZones.end());
  field.plainZones = plain;
  // Room exits go in front of the extended zones of the layer and the level.
  std::vector<std::array<std::uint16_t, 8>> extended = level.roomExits;
  extended.insert(extended.end(), field.extendedZones.begin(), field.extendedZones.end());
  extended.insert(extended.end(), level.extendedZones.begin(), level.extendedZones.end());
  field.extendedZones = extended;

  // With several playfield layers, first may be an earlier one than playfield; that passes, as its
  // name also holds "_pf".
  if (first != playfield && !IsPlayfield(level.layers[first].entry.layerName)) {
    p.Fail(level.layers[first].where,
           "the first layer must be the playfield: the game reads the objects from the first layer");
  }
  for (std::size_t i = 0; i < level.layers.size() && i < layers.size(); ++i) {
    if (level.layers[i].entry.layerName.empty() || i == playfield) continue;
    // Both axes must differ or neither: against a playfield at 0 0, a layer at 16 0 is refused and
    // one at 16 16 passes.
    const bool offX = layers[i].alignX != field.alignX, offY = layers[i].alignY != field.alignY;
    if (offX != offY) {
      p.Fail(level.layers[i].where, "'" + level.layers[i].entry.layerName +
                                        "' is aligned off the playfield in one axis only, which the game ignores: "
                                        "align it in both or in neither");
    }
  }
  // The list cannot be empty, since a zone was added above whenever there was none.
  const auto& bounds = field.plainZones.front();
  int gold = 0, silver = 0, starts = 0;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto& r = objects[i];
    // The edges count as inside, so an object exactly on the far corner passes.
    if (X(r) < bounds[0] || X(r) > bounds[2] || Y(r) < bounds[1] || Y(r) > bounds[3]) {
      p.Fail(where[i], "object type " + std::to_string(Type(r)) + " at (" + std::to_string(X(r)) + ", " +
                           std::to_string(Y(r)) + ") lies outside zone 0 (" + Corners(bounds) + ")");
    }
    // The count rises only for gold, and == 11 rather than > 10 gives one message, at the first
    // coin too many. Silver works the same way with 51.
    if (Type(r) == kTypeGold && ++gold == 11) {
      p.Fail(where[i], "an 11th gold coin: a level holds at most 10 gold and 50 silver coins");
    }
    if (Type(r) == kTypeSilver && ++silver == 51) {
      p.Fail(where[i], "a 51st silver coin: a level holds at most 10 gold and 50 silver coins");
    }
    // Adds 1 for each start. Only a count of zero is refused below, so several starts pass.
    starts += Type(r) == kTypeStart;
    if ((Type(r) == kTypeCandelabra || Type(r) == kTypeDoor) && r[1] == 0) {
      p.Fail(where[i], "a door (type " + std::to_string(Type(r)) + ") at (" + std::to_string(X(r)) + ", " +
                           std::to_string(Y(r)) + ") needs its room number: b1=1 or more");
    }
  }
  if (starts == 0) p.Fail(level.fileName, "no start (an object of kind start, type 60)");
  return errors.size() == errorsBefore;
}

}  // namespace Tools::DataBuild
