/*
 * Turns the text of one layer into a LayerSource and a list of placed objects. The first pass over
 * the lines handles the statements and only sets the map rows aside, so legend lines may also
 * follow the map. Then come the checks on the whole layer, and only if no error was added are the
 * rows turned into cells and marks into object records. Errors are collected rather than thrown,
 * so one run can report several bad lines. SetLayerCells finally fills the block data, whose size
 * is checked last.
 */
#include "tools/databuild/layer_source.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>

#include "tools/databuild/manifest.h"
#include "tools/databuild/object_kinds.h"

namespace Tools::DataBuild {

namespace {

constexpr int kCellsPerBlock = 16;
constexpr long kMaxBlocksPerSide = 1024;

struct Cell {
  std::uint16_t matrix;
  std::uint8_t type;
};

struct Mark {
  ObjectRecord record;
  char on = '.';
  std::string where;  // the mark's own line, for an 'on' letter without a tile
};

// Collects messages in the caller's list. Fail returns false, so a check can be written as "test
// || p.Fail(...)" and its result used directly.
class Parser {
 public:
  explicit Parser(std::vector<std::string>& errors) : m_errors(errors) {}

  bool Fail(const std::string& where, const std::string& message) {
    m_errors.push_back(where + ": " + message);
    return false;
  }

  // Takes the whole text or nothing: "12x" stops before the end and is refused, as are an empty
  // text and a leading '+' or blank. On failure value may already have been overwritten (12 in
  // this case), so callers must use it only after true.
  bool Number(const std::string& where, std::string_view text, long least, long most, long& value, const char* what) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= least && value <= most) return true;
    return Fail(where, std::string(what) + " '" + std::string(text) + "' is not a whole number from " +
                           std::to_string(least) + " to " + std::to_string(most));
  }

 private:
  std::vector<std::string>& m_errors;
};

// '#' is left out because it starts a comment on statement lines, so a legend line could never
// name it.
bool PrintableLetter(const std::string& word) { return word.size() == 1 && word[0] > ' ' && word[0] <= '~' && word[0] != '#'; }

}  // namespace

bool ParseLayerSource(std::string_view text, const std::string& fileName, LayerSource& out,
                      std::vector<std::string>& errors) {
  std::vector<SourceLine> lines;
  std::vector<PlacedObject> placed;
  bool good = ReadSourceLines(text, fileName, {}, nullptr, lines, errors);
  // The parse stands left of && so that it runs even after a failed read, and both sets of errors
  // are reported.
  good = ParseLayerLines(lines, fileName, out, placed, errors) && good;
  for (const PlacedObject& object : placed) out.objects.push_back(object.record);
  return good;
}

// Resets out and placed first. When it returns false, both may be partly filled and should not be
// used.
bool ParseLayerLines(const std::vector<SourceLine>& lines, const std::string& fileName, LayerSource& out,
                     std::vector<PlacedObject>& placed, std::vector<std::string>& errors) {
  Parser p(errors);
  // The list may already hold errors of other sources; only those added from this point on make
  // this layer fail.
  const std::size_t errorsBefore = errors.size();
  // A later 'tile' line for the same letter replaces the earlier one, and '.' can be redefined
  // that way too.
  std::map<char, Cell> legend{{'.', Cell{0, 0}}};
  std::map<char, Mark> marks;
  // Points into lines, which must stay unchanged until the cells are filled.
  std::vector<const SourceLine*> rows;
  long width = 0, height = 0;
  bool sized = false, haveTileset = false, inMap = false, hadMap = false;
  out = LayerSource();
  placed.clear();
  const std::string lastWhere = lines.empty() ? fileName + ":1" : lines.back().Where();

  std::vector<std::string> words;
  for (const SourceLine& source : lines) {
    const std::string at = source.Where();
    std::string_view line = source.text;
    if (inMap) {
      // Rows are cut at the first blank, not at '#', so a '#' in a row is read as a cell
      // character. A row without characters still counts toward the map's height.
      const std::string_view row = line.substr(0, line.find_first_of(" \t"));
      if (row == "end") {
        inMap = false;
        continue;
      }
      rows.push_back(&source);
      continue;
    }
    line = line.substr(0, line.find('#'));
    if (!SplitWords(line, words)) {
      p.Fail(at, "open quote");
      continue;
    }
    if (words.empty()) continue;
    const std::string& kind = words[0];
    const std::size_t n = words.size() - 1;
    // Must pass before any words[1] and beyond is read, since it is what proves those words exist.
    auto expect = [&](std::size_t least, std::size_t most) {
      return (n >= least && n <= most) ||
             p.Fail(at, "'" + kind + "' takes " + std::to_string(least) +
                            (least == most ? "" : " to " + std::to_string(most)) + " values, not " + std::to_string(n));
    };
    if (kind == "tileset" || kind == "typeset") {
      if (!expect(1, 1)) continue;
      const std::string_view extension = kind == "tileset" ? ".tsb" : ".tyb";
      // The name must be shorter than its field: at most 31 characters for a tileset and 63 for a
      // typeset, extension included.
      const std::size_t field = kind == "tileset" ? 32 : 64;
      if (!IsValidOutputName(words[1], extension) || words[1].size() >= field) {
        p.Fail(at, "'" + words[1] + "' is not a lower-case file name ending in " + std::string(extension) +
                       " shorter than " + std::to_string(field));
        continue;
      }
      (kind == "tileset" ? out.tilesetName : out.typesetName) = words[1];
      haveTileset |= kind == "tileset";
    } else if (kind == "align") {
      long x, y;
      // Both numbers must parse before either is stored, so a bad line leaves the alignment as it
      // was.
      if (expect(2, 2) && p.Number(at, words[1], 0, 0xFFFF, x, "x") && p.Number(at, words[2], 0, 0xFFFF, y, "y")) {
        out.alignX = static_cast<std::uint16_t>(x);
        out.alignY = static_cast<std::uint16_t>(y);
      }
    } else if (kind == "size") {
      if (expect(2, 2) && p.Number(at, words[1], 1, kMaxBlocksPerSide, width, "width") &&
          p.Number(at, words[2], 1, kMaxBlocksPerSide, height, "height"))
        sized = true;
    } else if (kind == "tile") {
      long matrix, type = 0;
      if (!expect(2, 3)) continue;
      if (!PrintableLetter(words[1])) {
        p.Fail(at, "'" + words[1] + "' is not one printable character");
        continue;
      }
      if (!p.Number(at, words[2], 0, 0xFFFF, matrix, "matrix") || (n == 3 && !p.Number(at, words[3], 0, 255, type, "type")))
        continue;
      // Tiles and marks share one set of letters. The map loop looks in marks first, so a letter
      // in both would lose its own tile; the 'mark' branch makes the same test the other way
      // round.
      if (marks.count(words[1][0])) {
        p.Fail(at, "'" + words[1] + "' is already a mark");
        continue;
      }
      legend[words[1][0]] = Cell{static_cast<std::uint16_t>(matrix), static_cast<std::uint8_t>(type)};
    } else if (kind == "mark") {
      if (!expect(2, 8)) continue;
      if (!PrintableLetter(words[1]) || words[1] == ".") {
        p.Fail(at, "'" + words[1] + "' is not one printable character other than '.'");
        continue;
      }
      if (legend.count(words[1][0])) {
        p.Fail(at, "'" + words[1] + "' is already a tile");
        continue;
      }
      Mark mark;
      mark.where = at;
      std::string problem;
      bool good = ParseObjectKind(words[2], mark.record.type, problem) || p.Fail(at, problem);
      // Stops at the first bad option, so a line gives one message and its mark is not stored.
      for (std::size_t i = 3; i <= n && good; ++i) {
        if (words[i].rfind("on=", 0) == 0) {
          // Exactly four characters, such as "on=T", with the legend letter at index 3. Whether
          // that letter has a tile is checked after the last line, so the mark may come before the
          // tile.
          good = (words[i].size() == 4 && PrintableLetter(words[i].substr(3))) ||
                 p.Fail(at, "'" + words[i] + "' is not on= with one legend character");
          if (good) mark.on = words[i][3];
        } else {
          good = ParseObjectOption(words[i], mark.record, problem) || p.Fail(at, problem + " or on=");
        }
      }
      if (good) marks[words[1][0]] = mark;
    } else if (kind == "map") {
      if (!expect(0, 0)) continue;
      if (hadMap) {
        p.Fail(at, "a second 'map'");
        continue;
      }
      // hadMap stays set after 'end', which is how a second map is noticed.
      inMap = hadMap = true;
    } else if (kind == "object") {
      if (!expect(3, 7)) continue;
      long type, x, y;
      if (!p.Number(at, words[1], 0, 255, type, "type") || !p.Number(at, words[2], -32768, 32767, x, "x") ||
          !p.Number(at, words[3], -32768, 32767, y, "y"))
        continue;
      ObjectRecord record{static_cast<std::uint8_t>(type), static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      bool good = true;
      for (std::size_t i = 4; i <= n && good; ++i) {
        const std::size_t eq = words[i].find('=');
        const std::string key = words[i].substr(0, eq);
        // Without '=' eq is npos and eq + 1 wraps to 0, which would make the whole word the value.
        // The empty value instead makes a bare "b1" fail in Number.
        const std::string_view value = eq == std::string::npos ? std::string_view() : std::string_view(words[i]).substr(eq + 1);
        long v;
        if (key == "b1" || key == "b2" || key == "b3") {
          good = p.Number(at, value, 0, 255, v, key.c_str());
          if (good) (key == "b1" ? record.byte1 : key == "b2" ? record.byte2 : record.byte3) = static_cast<std::uint8_t>(v);
        } else if (key == "flags") {
          good = p.Number(at, value, 0, 0xFFFF, v, "flags");
          if (good) record.flags = static_cast<std::uint16_t>(v);
        } else {
          good = p.Fail(at, "'" + words[i] + "' is not b1=, b2=, b3= or flags=");
        }
      }
      if (good) placed.push_back(PlacedObject{PackObjectRecord(record), at});
    } else if (kind == "zone" || kind == "zonex") {
      const std::size_t count = kind == "zone" ? 4 : 8;
      if (!expect(count, count)) continue;
      std::array<std::uint16_t, 8> values{};
      bool good = true;
      for (std::size_t i = 0; i < count && good; ++i) {
        long v;
        good = p.Number(at, words[i + 1], 0, 0xFFFF, v, "zone value");
        values[i] = static_cast<std::uint16_t>(v);
      }
      if (!good) continue;
      // Equal corners pass, so a zone may be a single pixel wide or high.
      if (values[2] < values[0] || values[3] < values[1]) {
        p.Fail(at, "the zone's far corner lies before its near corner");
        continue;
      }
      if (count == 4)
        out.plainZones.push_back({values[0], values[1], values[2], values[3]});
      else
        out.extendedZones.push_back(values);
    } else {
      p.Fail(at, "unknown statement '" + kind + "'");
    }
  }
  if (inMap) p.Fail(lastWhere, "the map has no 'end'");
  if (!haveTileset) p.Fail(lastWhere, "no 'tileset'");
  // Has to wait until the legend is complete; the message names the mark's own line rather than
  // the end of the file.
  for (const auto& [letter, mark] : marks) {
    if (!legend.count(mark.on)) p.Fail(mark.where, std::string("on='") + mark.on + "' has no 'tile' line");
  }

  std::size_t mapWidth = 0;
  for (const SourceLine* row : rows) mapWidth = std::max(mapWidth, row->text.find_first_of(" \t") == std::string::npos
                                                                      ? row->text.size()
                                                                      : row->text.find_first_of(" \t"));
  // Rounds up to whole blocks: 16 columns give (16 + 15) / 16 = 1, 17 give 2, and no map gives 0.
  const long needW = static_cast<long>((mapWidth + kCellsPerBlock - 1) / kCellsPerBlock);
  const long needH = static_cast<long>((rows.size() + kCellsPerBlock - 1) / kCellsPerBlock);
  const std::string mapWhere = rows.empty() ? fileName + ":1" : rows.front()->Where();
  // Without a 'size' line the map sets the size, with 1 x 1 as the least, so a layer without a map
  // still has one block.
  if (!sized) {
    width = std::max(needW, 1L);
    height = std::max(needH, 1L);
  } else if (needW > width || needH > height) {
    p.Fail(mapWhere, "the map is larger than its size of " + std::to_string(width) + " x " + std::to_string(height) +
                         " blocks");
  }
  // The side limits alone are not enough: 256 x 256 blocks make 65536 and are refused, while 255 x
  // 257 make 65535 and pass.
  if (needW > kMaxBlocksPerSide || needH > kMaxBlocksPerSide || width * height > 0xFFFF) {
    p.Fail(rows.empty() ? fileName + ":1" : mapWhere, "the map is too large");
  } else if (!out.typesetName.empty() && (width > kMaxCollisionBlocksPerSide || height > kMaxCollisionBlocksPerSide)) {
    p.Fail(mapWhere, "a layer with a typeset is at most " + std::to_string(kMaxCollisionBlocksPerSide) + " x " +
                         std::to_string(kMaxCollisionBlocksPerSide) + " blocks, not " + std::to_string(width) + " x " +
                         std::to_string(height));
  }
  // From this point width and height are at least 1 and the rows fit inside them. The casts, the
  // allocation and the subtraction for top all rely on that.
  if (errors.size() != errorsBefore) return false;

  out.widthBlocks = static_cast<std::uint16_t>(width);
  out.heightBlocks = static_cast<std::uint16_t>(height);
  const std::size_t cellsW = static_cast<std::size_t>(width) * kCellsPerBlock;
  const std::size_t cellsH = static_cast<std::size_t>(height) * kCellsPerBlock;
  std::vector<std::uint16_t> cells(cellsW * cellsH, 0);
  std::vector<std::uint8_t> types(cells.size(), 0);
  // Rows sit at the bottom: a height of 2 blocks is 32 cells, so 20 rows start at cell row 12 and
  // end at row 31. The cells above keep matrix 0 and type 0.
  const std::size_t top = cellsH - rows.size();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string& text = rows[r]->text;
    // find_first_of gives npos when the row has no blank, and min then picks the full length.
    const std::size_t length = std::min(text.size(), text.find_first_of(" \t"));
    for (std::size_t c = 0; c < length; ++c) {
      char letter = text[c];
      if (const auto mark = marks.find(letter); mark != marks.end()) {
        // A copy, because one mark letter may stand in many cells and each needs its own position.
        ObjectRecord record = mark->second.record;
        long x, y;
        MarkPosition(record.type, static_cast<long>(c), static_cast<long>(top + r), x, y);
        // A map without a typeset may be wider than an object record can reach.
        if (x > INT16_MAX || y > INT16_MAX) {
          p.Fail(rows[r]->Where(), std::string("mark '") + letter + "' in column " + std::to_string(c + 1) +
                                       " lies past world pixel 32767, the farthest an object reaches");
          continue;
        }
        record.x = static_cast<std::int16_t>(x);
        record.y = static_cast<std::int16_t>(y);
        placed.push_back(PlacedObject{PackObjectRecord(record), rows[r]->Where()});
        // The mark's place is drawn as its 'on' letter, so the lookup below serves plain cells and
        // marks alike.
        letter = mark->second.on;
      }
      const auto it = legend.find(letter);
      if (it == legend.end()) {
        p.Fail(rows[r]->Where(), std::string("cell character '") + letter + "' has no 'tile' line");
        continue;
      }
      // Row by row: with 32 cells to a row, cell row 12 and column 3 is index 387.
      cells[(top + r) * cellsW + c] = it->second.matrix;
      types[(top + r) * cellsW + c] = it->second.type;
    }
  }
  if (errors.size() != errorsBefore) return false;
  SetLayerCells(out, cells, types);
  // The number of stored blocks is known only after SetLayerCells, so this limit cannot be tested
  // with the size limits above.
  if (!out.typesetName.empty() && out.blockCells.size() > kMaxCollisionBlocks) {
    return p.Fail(mapWhere, "a layer with a typeset stores at most " + std::to_string(kMaxCollisionBlocks) +
                                " different blocks, this map has " + std::to_string(out.blockCells.size()));
  }
  if (out.blockCells.size() > 0xFFFF) return p.Fail(mapWhere, "the map has more than 65535 different blocks");
  return true;
}

}  // namespace Tools::DataBuild
