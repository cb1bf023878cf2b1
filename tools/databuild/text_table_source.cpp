/*
 * Reads a table of texts, one key per line with its English text and optional translations, into
 * entries with one text per language. ParseTextTableSource drops blank and '#' lines, checks the
 * bytes, splits the line into cells, then checks the key before it builds an entry. Columns left
 * off the end are filled by DerivedText from the English one. A bad line adds one error and is
 * skipped, so the entries of the good lines are in the output even when the answer is false.
 */
#include "tools/databuild/text_table_source.h"

#include <map>

#include "runtime/base/lookup2.h"
#include "tools/databuild/line_reader.h"

namespace Tools::DataBuild {

namespace {

// Indexed by language, in the order of the table's columns; English, at 0, needs no sample.
constexpr const char* kLanguageSamples[kLanguageCount] = {
    "", "Français é è à ç", "Italiano è ò ù", "Deutsch ä ö ü ß", "Español ñ á ¿?", "Nederlands ë ï ĳ",
};

// Marks a text that is empty on purpose. It counts as a given column, so no derived text replaces
// it.
constexpr std::string_view kEmptyCell = "~";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Splits on unescaped '|' and resolves the escapes; false on a bad escape.
bool SplitCells(std::string_view line, std::vector<std::string>& cells, std::string& problem) {
  cells.clear();
  std::vector<std::string_view> raw;
  std::size_t start = 0;
  // This pass only finds the cell borders. It steps over the character after a backslash, so 'k |
  // a\|b | c' gives three cells, the second reading 'a|b' once its escapes are resolved.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
    } else if (line[i] == '|') {
      raw.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  raw.push_back(line.substr(start));
  for (std::string_view cell : raw) {
    // Trimming comes before the escapes, so a '\n' written at the edge of a cell is kept.
    cell = Trim(cell);
    std::string value;
    for (std::size_t i = 0; i < cell.size(); ++i) {
      if (cell[i] != '\\') {
        value.push_back(cell[i]);
        continue;
      }
      if (i + 1 == cell.size()) {
        problem = "a '\\' ends the cell";
        return false;
      }
      const char next = cell[++i];
      if (next == 'n') {
        value.push_back('\n');
      } else if (next == '|' || next == '\\') {
        value.push_back(next);
      } else {
        problem = std::string("unknown escape '\\") + next + "'";
        return false;
      }
    }
    cells.push_back(value == kEmptyCell ? std::string() : value);
  }
  return true;
}

}  // namespace

// Decodes each sequence instead of only matching bit patterns, since the value is needed for the
// range test. For C3 A9 the lead gives 3 and one byte to follow, and (3 << 6) | 0x29 is 0xE9,
// which is 'é'.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xe0) == 0xc0) {
      extra = 1;
      code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      extra = 2;
      code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    // The last byte needed is at i + extra, so a sequence cut off by the end of the text is
    // refused before it is read.
    if (i + static_cast<std::size_t>(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    // Lowest code that needs each length, by number of following bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong; surrogates and codes above 0x10ffff are refused too.
    const std::uint32_t smallest[4] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

std::string DerivedText(const std::string& english, int languageIndex) {
  // An empty English text stays empty in every language. Otherwise DerivedText("Save", 3) gives
  // "Save · Deutsch ä ö ü ß".
  if (languageIndex <= 0 || languageIndex >= kLanguageCount || english.empty()) return english;
  return english + " · " + kLanguageSamples[languageIndex];
}

bool ParseTextTableSource(std::string_view text, const std::string& fileName, LocTextSource& out,
                          std::vector<std::string>& errors) {
  const std::size_t errorsBefore = errors.size();
  out.languages.assign(std::begin(kLanguageNames), std::end(kLanguageNames));
  out.entries.clear();
  // First key and line for each hash. Keys must differ in hash, not just in spelling, and the
  // stored pair lets the message tell a repeat from a collision.
  std::map<std::uint32_t, std::pair<std::string, int>> seen;
  LineReader lines(text);
  std::string_view line;
  std::vector<std::string> cells;
  while (lines.Next(line)) {
    const int number = lines.LineNumber();
    auto fail = [&](const std::string& message) {
      errors.push_back(fileName + ":" + std::to_string(number) + ": " + message);
    };
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    if (!IsValidUtf8(trimmed)) {
      fail("not valid UTF-8");
      continue;
    }
    if (trimmed.find('\0') != std::string_view::npos) {
      fail("a 0 byte would cut the text short");
      continue;
    }
    std::string problem;
    if (!SplitCells(trimmed, cells, problem)) {
      fail(problem);
      continue;
    }
    if (cells.size() < 2) {
      fail("expected 'key | English text [| French | Italian | German | Spanish | Dutch]'");
      continue;
    }
    if (cells.size() > 1 + kLanguageCount) {
      fail("more than " + std::to_string(kLanguageCount) + " language columns");
      continue;
    }
    const std::string& key = cells[0];
    bool keyOk = !key.empty();
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // 0x7f.
    for (char c : key) keyOk = keyOk && c > ' ' && c < 0x7f;
    if (!keyOk) {
      fail("the key must be printable ASCII without spaces");
      continue;
    }
    const std::uint32_t hash = Math::HashString(key.c_str());
    const auto [it, fresh] = seen.emplace(hash, std::make_pair(key, number));
    if (!fresh) {
      fail("key '" + key + "' " + (it->second.first == key ? "is already" : "hashes like the key") + " on line " +
           std::to_string(it->second.second));
      continue;
    }
    LocTextSource::Entry entry;
    entry.key = key;
    for (int language = 0; language < kLanguageCount; ++language) {
      const std::size_t column = static_cast<std::size_t>(language) + 1;
      // Column 0 is the key, so language n sits in cell n + 1. With 'k | Save | Enregistrer',
      // French comes from cell 2 and the later languages are derived from 'Save'.
      entry.texts.push_back(column < cells.size() ? cells[column] : DerivedText(cells[1], language));
    }
    out.entries.push_back(std::move(entry));
  }
  return errors.size() == errorsBefore;
}

}  // namespace Tools::DataBuild
