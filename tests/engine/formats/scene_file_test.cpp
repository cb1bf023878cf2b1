/*
 * Writes scenes with the scene writer and reads them back through SceneFile, then damages the
 * bytes to see what is refused. A scene is 420 bytes and starts with ten 32-byte name fields, so
 * entry i has its name at i * 32. FindProblem returns true for a bad file and puts the text in the
 * caller's buffer, while Check ends the process with it.
 */
#include "engine/formats/scene_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/death.h"
#include "tools/writers/scene_writer.h"

namespace {

std::vector<std::uint8_t> Write(const std::vector<Tools::SceneEntry>& entries) {
  std::vector<std::uint8_t> bytes;
  std::string problem;
  EXPECT_TRUE(Tools::WriteScene(entries, bytes, &problem)) << problem;
  return bytes;
}

TEST(SceneFile, ReadsNamesAndParallaxOfTheWrittenEntries) {
  const auto bytes = Write({{"farm_bg.lyb", 2048, 4096}, {"", 0, 0}, {"farm_pf.lyb", 4096, -100}});
  ASSERT_EQ(bytes.size(), SceneFile::kSize);
  const SceneFile scene = SceneFile::Check(bytes.data(), bytes.size(), "farm.scn");
  EXPECT_FALSE(scene.IsEntryEmpty(0));
  EXPECT_STREQ(scene.GetLayerName(0), "farm_bg.lyb");
  EXPECT_EQ(scene.GetParallaxX(0), 2048);
  EXPECT_EQ(scene.GetParallaxY(0), 4096);
  EXPECT_TRUE(scene.IsEntryEmpty(1));
  EXPECT_STREQ(scene.GetLayerName(2), "farm_pf.lyb");
  EXPECT_EQ(scene.GetParallaxY(2), -100);
  // Entries the writer was not given read as empty too.
  for (int i = 3; i < SceneFile::kEntryCount; ++i) EXPECT_TRUE(scene.IsEntryEmpty(i)) << i;
}

TEST(SceneFile, AnEmptyEntryNeedsNoTerminator) {
  std::vector<std::uint8_t> bytes = Write({{"a_pf.lyb"}});
  // Entry 1 is filled with '<' and has no zero byte, yet passes; the same fill with 'x' is refused
  // in SceneFileBad.
  std::memset(&bytes[32], '<', 32);
  char problem[128];
  EXPECT_FALSE(SceneFile::FindProblem(bytes.data(), bytes.size(), problem, sizeof problem)) << problem;
}

struct BadCase {
  const char* name;
  std::size_t size;
  int unterminatedEntry;  // -1: none
  // Part of the death message is enough, as EXPECT_DEATH searches for it, so some cases leave out
  // the file name.
  const char* message;
};

class SceneFileBad : public testing::TestWithParam<BadCase> {};

TEST_P(SceneFileBad, IsFatalNamingFileAndEntry) {
  const BadCase& c = GetParam();
  std::vector<std::uint8_t> bytes = Write({{"a_pf.lyb"}, {"b_bg.lyb"}, {"c_fg.lyb"}});
  // The fill comes before the cut, while all 420 bytes are still there to write into.
  if (c.unterminatedEntry >= 0) std::memset(&bytes[c.unterminatedEntry * 32], 'x', 32);
  bytes.resize(c.size);
  char problem[128];
  EXPECT_TRUE(SceneFile::FindProblem(bytes.data(), bytes.size(), problem, sizeof problem));
  EXPECT_DEATH(SceneFile::Check(bytes.data(), bytes.size(), "level.scn"), TestSupport::Literal(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileBad,
    testing::Values(BadCase{"Empty", 0, -1, "SceneFile \"level.scn\": file of 0 bytes, shorter than the 420 of a scene"},
                    BadCase{"OneShort", 419, -1, "file of 419 bytes, shorter than the 420 of a scene"},
                    BadCase{"FirstNameUnterminated", 420, 0,
                            "SceneFile \"level.scn\": layer entry 0 (offset 0): name not terminated in its 32 bytes"},
                    BadCase{"LastNameUnterminated", 420, 9,
                            "layer entry 9 (offset 288): name not terminated in its 32 bytes"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(SceneWriter, RefusesWhatTheFileCannotHold) {
  std::vector<std::uint8_t> bytes;
  std::string problem;
  EXPECT_FALSE(Tools::WriteScene(std::vector<Tools::SceneEntry>(11, {"a_pf.lyb"}), bytes, &problem));
  EXPECT_EQ(problem, "a scene holds at most 10 layers, not 11");
  // A name field of 32 bytes holds 31 characters and the closing zero, so 32 characters are
  // refused and 31 end at byte 30.
  EXPECT_FALSE(Tools::WriteScene({{std::string(32, 'a')}}, bytes, &problem));
  EXPECT_TRUE(Tools::WriteScene({{std::string(31, 'a')}}, bytes, &problem));
  EXPECT_EQ(bytes[30], 'a');
  EXPECT_EQ(bytes[31], 0);
}

}  // namespace
