/*
 * Turns the readable text of a sample tileset into drawn matrices, one line at a time. A line
 * loses its comment, is split into words, and then either switches the drawing of numbers or
 * appends one tile. Mistakes go to the caller's error list and parsing goes on, so one run can
 * report several.
 */
#include "tools/databuild/tileset_source.h"

#include <charconv>

#include "tools/databuild/line_reader.h"
#include "tools/databuild/manifest.h"

namespace Tools::DataBuild {

namespace {

// The number must fill the whole text: "12" passes, while "12x" stops before the end and fails, as
// does an empty text.
bool Number(std::string_view text, int least, int most, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= least && value <= most;
}

}  // namespace

bool ParseTilesetSource(std::string_view text, const std::string& fileName, TilesetSource& out,
                        std::vector<std::string>& errors) {
  // The caller's list may already hold errors from elsewhere, so success is judged by growth from
  // this count.
  const std::size_t errorsBefore = errors.size();
  out = TilesetSource();
  out.matrices.emplace_back();  // the empty tile
  bool numbered = true;
  LineReader lines(text);
  std::string_view line;
  std::vector<std::string> words;
  while (lines.Next(line)) {
    const std::string where = fileName + ":" + std::to_string(lines.LineNumber()) + ": ";
    line = line.substr(0, line.find('#'));
    if (!SplitWords(line, words)) {
      errors.push_back(where + "open quote");
      continue;
    }
    if (words.empty()) continue;
    if (words[0] == "numbers") {
      if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) {
        errors.push_back(where + "expected 'numbers on' or 'numbers off'");
      } else {
        numbered = words[1] == "on";
      }
      continue;
    }
    int number, r, g, b;
    TileKind kind;
    // A tile's number must equal the count of matrices so far; with the empty tile alone that is
    // 1. A rejected line adds nothing, so its number is still the one expected next.
    if (words.size() != 5) {
      errors.push_back(where + "expected NUMBER KIND R G B");
    } else if (!Number(words[0], 1, 0xFFFE, number) || number != static_cast<int>(out.matrices.size())) {
      errors.push_back(where + "tile number '" + words[0] + "' is not " + std::to_string(out.matrices.size()));
    } else if (!ParseTileKind(words[1], kind)) {
      errors.push_back(where + "'" + words[1] + "' is no kind of tile");
    } else if (!Number(words[2], 0, 255, r) || !Number(words[3], 0, 255, g) || !Number(words[4], 0, 255, b)) {
      errors.push_back(where + "colour values are whole numbers from 0 to 255");
    } else {
      out.matrices.push_back(DrawSampleTile(kind, number, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                            static_cast<std::uint8_t>(b), numbered));
    }
  }
  // Size 1 is the empty tile alone; a bad line has already explained that, so then nothing is
  // added.
  if (out.matrices.size() == 1 && errors.size() == errorsBefore) errors.push_back(fileName + ": no tiles");
  return errors.size() == errorsBefore;
}

}  // namespace Tools::DataBuild
