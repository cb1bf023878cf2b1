/*
 * Checks the typeset inspector's report on the standard types and its error message for a file
 * with too little data.
 */
#include "tools/inspect/inspect.h"

#include <gtest/gtest.h>

#include "tools/writers/typeset_writer.h"

namespace {

TEST(TypesetInspect, ListsEveryTypeWithItsSidesAndProfiles) {
  const auto bytes = Tools::WriteTypeset(Tools::StandardTypes());
  const Tools::Inspect::Result result = Tools::Inspect::InspectTypeset(bytes, "types.tyb");
  ASSERT_TRUE(result.ok) << result.error;
  const std::string& text = result.report;
  // The count stored is the highest type index, so n = 9 means 10 records; 4 bytes of header plus
  // 10 * 72 gives 724.
  EXPECT_NE(text.find("types.tyb: typeset, 10 cell types (n = 9), 724 bytes\n"), std::string::npos) << text;
  EXPECT_NE(text.find("type 1: id 1 class 2 game flags 0x0 full solid: left right top bottom\n"), std::string::npos);
  EXPECT_NE(text.find("type 2: id 2 class 2 game flags 0x2 solid: top\n"), std::string::npos);
  // The search runs across the line break, so the profile line has to follow its type directly.
  EXPECT_NE(text.find("type 3: id 3 class 2 game flags 0x0 solid: top\n  left   profile:"), std::string::npos);
  EXPECT_NE(text.find("type 9: id 9 class 0 game flags 0x0 solid: none\n"), std::string::npos);
}

TEST(TypesetInspect, NamesTheFaultOfABadFile) {
  // Only one byte follows offset 4, too little for even a single record of 72 bytes.
  const std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0};
  const Tools::Inspect::Result result = Tools::Inspect::InspectTypeset(bytes, "bad.tyb");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error,
            "TypesetFile: \"bad.tyb\" is not a valid typeset: records (n + 1 of 72 bytes from offset 4) past the end "
            "of the file");
}

}  // namespace
