/*
 * Checks the two steps that turn a data file's name into a path: CheckDataName sorts names into
 * acceptable, absolute or climbing to a parent, and JoinDataPath puts a name under the data
 * folder. Both treat a backslash like a slash.
 */
#include "runtime/files/data_path.h"

#include <gtest/gtest.h>

namespace FileManager {
namespace {

struct NameCase {
  const char* label;
  const char* name;
  DataNameError expected;
};

// The test framework finds this by the namespace of its argument, so it must stay beside NameCase.
// Failures then show the name rather than raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class CheckDataNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CheckDataNameTest, Classifies) { EXPECT_EQ(CheckDataName(GetParam().name), GetParam().expected); }

// Only a component that is exactly two dots counts as a parent, so ..c and d.. pass. It is refused
// wherever it stands, even in a/.. which would not leave the folder.
INSTANTIATE_TEST_SUITE_P(
    Names, CheckDataNameTest,
    ::testing::Values(NameCase{"Plain", "balloon.lyb", DataNameError::None},
                      NameCase{"Subfolder", "levels/farm.lyb", DataNameError::None},
                      NameCase{"BackslashSubfolder", "Levels\\Farm.lyb", DataNameError::None},
                      NameCase{"DotsInsideNames", "a..b/..c/d..", DataNameError::None},
                      NameCase{"SingleDot", "./a.bin", DataNameError::None},
                      NameCase{"Empty", "", DataNameError::None},
                      NameCase{"Absolute", "/etc/passwd", DataNameError::Absolute},
                      NameCase{"BackslashAbsolute", "\\etc\\passwd", DataNameError::Absolute},
                      NameCase{"Parent", "..", DataNameError::ParentComponent},
                      NameCase{"ParentFirst", "../x", DataNameError::ParentComponent},
                      NameCase{"ParentMiddle", "a/../../x", DataNameError::ParentComponent},
                      NameCase{"ParentBackslash", "a\\..\\..\\x", DataNameError::ParentComponent},
                      NameCase{"ParentLast", "a/..", DataNameError::ParentComponent}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// The folder keeps its capitals and the name loses them. The characters @ and [ sit just before A
// and just after Z, so they test both ends of the range.
TEST(JoinDataPathTest, LowerCasesOnlyTheNameAndTurnsBackslashes) {
  EXPECT_EQ(JoinDataPath("/Game/Data", "Levels\\FARM.Lyb"), "/Game/Data/levels/farm.lyb");
  // Only A to Z change: other bytes (UTF-8 included) stay as they are.
  EXPECT_EQ(JoinDataPath("/d", "\xC3\x84_Z@[.bin"), "/d/\xC3\x84_z@[.bin");
}

}  // namespace
}  // namespace FileManager
