// The readable source of a text table: one line per key,
//   key | English | French | Italian | German | Spanish | Dutch
// Missing trailing columns are made from the English text with a sample of the
// language's letters, so every language has a text that exercises UTF-8.
// "~" is an empty cell (no translation); "\n", "\|" and "\\" are escapes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/writers/loctext_writer.h"

namespace Tools::DataBuild {

// Fills out with the six languages of the game; appends "file:line: message"
// for every bad line and answers whether there was none.
bool ParseTextTableSource(std::string_view text, const std::string& fileName, LocTextSource& out,
                          std::vector<std::string>& errors);

// The text a missing column gets: the English text and the language's sample letters.
std::string DerivedText(const std::string& english, int languageIndex);

bool IsValidUtf8(std::string_view text);

}  // namespace Tools::DataBuild
