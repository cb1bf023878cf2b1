/*
 * Takes a sprite bank rule from manifest text to the inspector's printed report. BuildRule turns
 * one rule line into the bank's bytes. The first test checks those bytes in memory through
 * AnimFile, then saves them to a temporary folder and inspects the file, so builder, reader and
 * inspector must agree on the same numbers. The second test feeds the inspector a shortened bank,
 * an absent file and a foreign extension, and expects each error to name its cause.
 */
#include "tools/inspect/inspect.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/formats/anim_file.h"
#include "support/temp_folder.h"
#include "tools/databuild/manifest.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bank a manifest rule describes, as the data builder writes it.
Bytes BuildRule(const std::string& rule) {
  // The rule must yield exactly one job, whose build() result is returned. Errors().front() is
  // evaluated only when the expectation fails, so an empty list is not dereferenced.
  Tools::DataBuild::Manifest manifest{Tools::DataBuild::Settings{}};
  manifest.Parse(rule + "\n", "m.txt", ".");
  EXPECT_TRUE(manifest.Errors().empty()) << manifest.Errors().front();
  EXPECT_EQ(manifest.Jobs().size(), 1u);
  return manifest.Jobs().front().build();
}

void Save(const std::filesystem::path& path, const Bytes& bytes) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the inspector opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(BankRule, WriterReaderAndInspectorAgree) {
  const Bytes bytes = BuildRule(
      "bank hero.anb figure=person colour=3070e0 size=24x40 frames=8 origin=feet body=-8,-38,8,0 "
      "attack=6,-30,22,-14 attack_frames=4-5 hurt=-9,-40,9,0");
  AnimFile::Problem problem;
  // ASSERT rather than EXPECT: the accessors below follow offsets stored in the bytes, so the test
  // must end here if the bank is malformed.
  ASSERT_FALSE(AnimFile::FindProblem(bytes.data(), bytes.size(), problem)) << AnimFile::Describe(problem, "hero.anb");
  ASSERT_EQ(AnimFile::GetFrameCount(bytes.data()), 8);
  for (std::uint32_t f = 0; f < 8; ++f) {
    const AnimFrameRecord& r = *AnimFile::GetFrameRecord(bytes.data(), f);
    // With origin=feet the 24x40 frame is centred on x and ends at y 0: 24 / 2 gives -12..12, and
    // y runs from -40 to 0, down being positive.
    EXPECT_EQ(r.boxLeft, -12);
    EXPECT_EQ(r.boxRight, 12);
    EXPECT_EQ(r.boxTop, -40);
    EXPECT_EQ(r.boxBottom, 0);
    // One texel per screen pixel.
    EXPECT_EQ(r.width, 48);
    // The image is twice the world size: 24x40 becomes 48x80.
    EXPECT_EQ(r.height, 80);
    const bool attacking = f == 4 || f == 5;
    EXPECT_EQ(AnimFile::GetFrameShape1(bytes.data(), f)->type, attacking ? 1u : 0u) << f;
    // Shapes are stored with y up while the rule gives y down, so the body's top of -38 is stored
    // as 38.
    EXPECT_EQ(AnimFile::GetFrameShape0(bytes.data(), f)->top, 38.0f);
    EXPECT_EQ(AnimFile::GetFrameShape2(bytes.data(), f)->right, 9.0f);
  }
  // The frames differ: each shows its own number.
  const AnimFrameRecord& r0 = *AnimFile::GetFrameRecord(bytes.data(), 0);
  const AnimFrameRecord& r1 = *AnimFile::GetFrameRecord(bytes.data(), 1);
  // Four bytes a pixel: 48 * 80 * 4 = 15360 bytes for each frame.
  const std::size_t imageBytes = std::size_t(r0.width) * r0.height * 4;
  EXPECT_NE(Bytes(bytes.begin() + r0.pixelOffset, bytes.begin() + r0.pixelOffset + imageBytes),
            Bytes(bytes.begin() + r1.pixelOffset, bytes.begin() + r1.pixelOffset + imageBytes));

  TestSupport::TempFolder folder("velora-inspect");
  Save(folder.Path() / "hero.anb", bytes);
  const Tools::Inspect::Result result = Tools::Inspect::InspectFile((folder.Path() / "hero.anb").string());
  ASSERT_TRUE(result.ok) << result.error;
  // rfind with position 0 tests for a prefix only.
  EXPECT_EQ(result.report.rfind("hero.anb: animation bank, 8 frames, " + std::to_string(bytes.size()) + " bytes\n", 0),
            0u);
  EXPECT_NE(result.report.find("  frame 4: image 48x80, box x -12..12 y -40..0 (world px, y down), 1 piece\n"
                               "    body: left -8 top 38 right 8 bottom 0 (world px, y up)\n"
                               "    attack: left 6 top 30 right 22 bottom 14 (world px, y up)\n"
                               "    hurt: left -9 top 40 right 9 bottom 0 (world px, y up)\n"),
            std::string::npos)
      << result.report;
}

TEST(Inspect, BadOrUnknownFilesAreErrorsNamingTheField) {
  TestSupport::TempFolder folder("velora-inspect");
  Bytes bytes = BuildRule("bank coin.anb figure=coin size=16x16 frames=2");
  // One missing byte cuts into the last frame's pixels, so the error names frame 1 and its 32x32
  // image, double the rule's 16x16.
  bytes.resize(bytes.size() - 1);
  Save(folder.Path() / "coin.anb", bytes);
  Tools::Inspect::Result result = Tools::Inspect::InspectFile((folder.Path() / "coin.anb").string());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error.rfind("coin.anb frame 1: pixel block (32x32 at ", 0), 0u) << result.error;

  result = Tools::Inspect::InspectFile((folder.Path() / "none.anb").string());
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("none.anb: cannot be read"), std::string::npos);

  Save(folder.Path() / "notes.txt", Bytes{'h', 'i'});
  result = Tools::Inspect::InspectFile((folder.Path() / "notes.txt").string());
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("no engine format ends in '.txt'"), std::string::npos) << result.error;
}

}  // namespace
