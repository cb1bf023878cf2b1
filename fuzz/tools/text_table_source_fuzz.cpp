/*
 * Feeds arbitrary text to the text-table parser and hands each accepted table to the writer, whose
 * output is dropped; a refused input simply ends the run.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/databuild/text_table_source.h"
#include "tools/writers/loctext_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tools::LocTextSource table;
  std::vector<std::string> errors;
  if (Tools::DataBuild::ParseTextTableSource(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt",
                                             table, errors)) {
    // Whatever the parser accepts, the writer must take.
    Tools::WriteLocText(table);
  }
  return 0;
}
