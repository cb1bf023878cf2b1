/*
 * Checks the text report of the scene inspector, once on a scene made by the writer and once on a
 * file too short to be one.
 */
#include "tools/inspect/inspect.h"

#include <gtest/gtest.h>

#include "tools/writers/scene_writer.h"

namespace {

TEST(SceneInspect, ListsEntriesWithParallax) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(Tools::WriteScene({{"farm_bg.lyb", 2048, 4096}, {"farm_pf.lyb"}}, bytes));
  const Tools::Inspect::Result result = Tools::Inspect::InspectScene(bytes, "farm.scn");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_NE(result.report.find("farm.scn: scene, 2 of 10 layer entries used, 420 bytes\n"), std::string::npos);
  // The written values are fixed point with 4096 as 1.0, so 2048 is shown as 0.5000.
  EXPECT_NE(result.report.find("entry 0: \"farm_bg.lyb\" parallax 0.5000, 1.0000\n"), std::string::npos);
  EXPECT_NE(result.report.find("entry 9: empty\n"), std::string::npos);
}

TEST(SceneInspect, NamesTheFaultOfAShortFile) {
  // One hundred bytes are fewer than the 420 required, so the size alone decides the error.
  const std::vector<std::uint8_t> bytes(100, 0);
  const Tools::Inspect::Result result = Tools::Inspect::InspectScene(bytes, "bad.scn");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "SceneFile \"bad.scn\": file of 100 bytes, shorter than the 420 of a scene");
}

}  // namespace
