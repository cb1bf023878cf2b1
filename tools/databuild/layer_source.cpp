#include "tools/databuild/layer_source.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>

#include "tools/databuild/line_reader.h"
#include "tools/databuild/manifest.h"

namespace Tools::DataBuild {

namespace {

constexpr int kCellsPerBlock = 16;
constexpr long kMaxBlocksPerSide = 1024;

struct Cell {
  std::uint16_t matrix;
  std::uint8_t type;
};

class Parser {
 public:
  Parser(const std::string& fileName, std::vector<std::string>& errors) : m_fileName(fileName), m_errors(errors) {}

  bool Fail(int line, const std::string& message) {
    m_errors.push_back(m_fileName + ":" + std::to_string(line) + ": " + message);
    return false;
  }

  bool Number(int line, std::string_view text, long least, long most, long& value, const char* what) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= least && value <= most) return true;
    return Fail(line, std::string(what) + " '" + std::string(text) + "' is not a whole number from " +
                          std::to_string(least) + " to " + std::to_string(most));
  }

  const std::string& m_fileName;
  std::vector<std::string>& m_errors;
};

}  // namespace

bool ParseLayerSource(std::string_view text, const std::string& fileName, LayerSource& out,
                      std::vector<std::string>& errors) {
  Parser p(fileName, errors);
  const std::size_t errorsBefore = errors.size();
  std::map<char, Cell> legend{{'.', Cell{0, 0}}};
  std::vector<std::pair<int, std::string>> rows;
  long width = 0, height = 0;
  bool sized = false, haveTileset = false, inMap = false, hadMap = false;
  out = LayerSource();

  LineReader lines(text);
  std::string_view line;
  std::vector<std::string> words;
  int lastLine = 1;
  while (lines.Next(line)) {
    const int at = lastLine = lines.LineNumber();
    if (inMap) {
      const std::string_view row = line.substr(0, line.find_first_of(" \t"));
      if (row == "end") {
        inMap = false;
        continue;
      }
      rows.emplace_back(at, std::string(row));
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
    auto expect = [&](std::size_t least, std::size_t most) {
      return (n >= least && n <= most) ||
             p.Fail(at, "'" + kind + "' takes " + std::to_string(least) +
                            (least == most ? "" : " to " + std::to_string(most)) + " values, not " + std::to_string(n));
    };
    if (kind == "tileset" || kind == "typeset") {
      if (!expect(1, 1)) continue;
      const std::string_view extension = kind == "tileset" ? ".tsb" : ".tyb";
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
      if (words[1].size() != 1 || words[1][0] <= ' ' || words[1][0] > '~' || words[1][0] == '#') {
        p.Fail(at, "'" + words[1] + "' is not one printable character");
        continue;
      }
      if (!p.Number(at, words[2], 0, 0xFFFF, matrix, "matrix") || (n == 3 && !p.Number(at, words[3], 0, 255, type, "type")))
        continue;
      legend[words[1][0]] = Cell{static_cast<std::uint16_t>(matrix), static_cast<std::uint8_t>(type)};
    } else if (kind == "map") {
      if (!expect(0, 0)) continue;
      if (hadMap) {
        p.Fail(at, "a second 'map'");
        continue;
      }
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
      if (good) out.objects.push_back(PackObjectRecord(record));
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
  if (inMap) p.Fail(lastLine, "the map has no 'end'");
  if (!haveTileset) p.Fail(lastLine, "no 'tileset'");

  std::size_t mapWidth = 0;
  for (const auto& [at, row] : rows) mapWidth = std::max(mapWidth, row.size());
  const long needW = static_cast<long>((mapWidth + kCellsPerBlock - 1) / kCellsPerBlock);
  const long needH = static_cast<long>((rows.size() + kCellsPerBlock - 1) / kCellsPerBlock);
  if (!sized) {
    width = std::max(needW, 1L);
    height = std::max(needH, 1L);
  } else if (needW > width || needH > height) {
    p.Fail(rows.empty() ? 1 : rows.front().first, "the map is larger than its size of " + std::to_string(width) + " x " +
                                                      std::to_string(height) + " blocks");
  }
  if (needW > kMaxBlocksPerSide || needH > kMaxBlocksPerSide || width * height > 0xFFFF)
    p.Fail(1, "the map is too large");
  if (errors.size() != errorsBefore) return false;

  out.widthBlocks = static_cast<std::uint16_t>(width);
  out.heightBlocks = static_cast<std::uint16_t>(height);
  const std::size_t cellsW = static_cast<std::size_t>(width) * kCellsPerBlock;
  const std::size_t cellsH = static_cast<std::size_t>(height) * kCellsPerBlock;
  std::vector<std::uint16_t> cells(cellsW * cellsH, 0);
  std::vector<std::uint8_t> types(cells.size(), 0);
  const std::size_t top = cellsH - rows.size();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& [at, row] = rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      const auto it = legend.find(row[c]);
      if (it == legend.end()) {
        p.Fail(at, std::string("cell character '") + row[c] + "' has no 'tile' line");
        continue;
      }
      cells[(top + r) * cellsW + c] = it->second.matrix;
      types[(top + r) * cellsW + c] = it->second.type;
    }
  }
  if (errors.size() != errorsBefore) return false;
  SetLayerCells(out, cells, types);
  return true;
}

}  // namespace Tools::DataBuild
