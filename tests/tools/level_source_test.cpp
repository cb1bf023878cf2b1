#include "tools/databuild/level_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/formats/layer_file.h"
#include "engine/formats/scene_file.h"
#include "tools/databuild/manifest.h"

namespace {

namespace fs = std::filesystem;
using Tools::DataBuild::LevelSource;
using Tools::DataBuild::ParseLevelSource;

struct BadLevel {
  const char* name;
  const char* text;
  const char* error;  // the first message
};

void PrintTo(const BadLevel& c, std::ostream* os) { *os << c.name; }

class LevelSourceErrors : public testing::TestWithParam<BadLevel> {};

TEST_P(LevelSourceErrors, NameFileAndLine) {
  LevelSource level;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseLevelSource(GetParam().text, "farm.level", level, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSourceErrors,
    testing::Values(
        BadLevel{"NoPlayfield", "layer a_bg.lyb from=a.txt\n", "farm.level: no playfield layer (a layer name holding '_pf')"},
        BadLevel{"UnknownStatement", "layer a_pf.lyb from=a.txt\nspawn 1 2\n",
                 "farm.level:2: unknown statement 'spawn' (layer, empty, object, zone, zonex)"},
        BadLevel{"UnknownKind", "layer a_pf.lyb from=a.txt\n\nobject dragon 1 2\n",
                 "farm.level:3: 'dragon' is no object kind (a name such as coin_gold, or a type 0 to 255)"},
        BadLevel{"TypeTooLarge", "layer a_pf.lyb from=a.txt\nobject 256 1 2\n",
                 "farm.level:2: type '256' is not a whole number from 0 to 255"},
        BadLevel{"BadByte", "layer a_pf.lyb from=a.txt\nobject coin_gold 1 2 b2=300\n",
                 "farm.level:2: b2 '300' is not a whole number from 0 to 255"},
        BadLevel{"BadOption", "layer a_pf.lyb from=a.txt\nobject 5 1 2 flip\n",
                 "farm.level:2: 'flip' is not b1=, b2=, b3=, flags=, flipx or flipy"},
        BadLevel{"Parallax", "layer a_pf.lyb from=a.txt parallax=0.5\n",
                 "farm.level:1: parallax=0.5 is not X,Y with numbers from -16 to 16"},
        BadLevel{"NoFrom", "layer a_pf.lyb\n", "farm.level:1: 'layer' needs from=FILE"},
        BadLevel{"FromOutside", "layer a_pf.lyb from=../a.txt\n",
                 "farm.level:1: '../a.txt' must be a relative path inside the manifest's folder"},
        BadLevel{"LongName", "layer a_pf_with_a_name_too_long_for_it.lyb from=a.txt\n",
                 "farm.level:1: 'a_pf_with_a_name_too_long_for_it.lyb' is not a lower-case file name ending in .lyb "
                 "shorter than 32"},
        BadLevel{"Twice", "layer a_pf.lyb from=a.txt\nlayer a_pf.lyb from=b.txt\n", "farm.level:2: layer 'a_pf.lyb' named twice"},
        BadLevel{"EleventhEntry", "layer a_pf.lyb from=a.txt\nempty\nempty\nempty\nempty\nempty\nempty\nempty\nempty\nempty\nempty\n",
                 "farm.level:11: a scene holds at most 10 layer entries"},
        BadLevel{"ZoneInverted", "layer a_pf.lyb from=a.txt\nzone 10 0 5 20\n",
                 "farm.level:2: zone corners inverted: the first corner must not pass the second"}),
    [](const testing::TestParamInfo<BadLevel>& info) { return info.param.name; });

TEST(LevelSource, KindNamesAndNumbersGiveTheSameRecord) {
  LevelSource level;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseLevelSource("layer a_pf.lyb from=a.txt\n"
                               "object coin_gold 10 -20 b1=1 b2=2 b3=3 flipx flipy\n"
                               "object 57 10 -20 b1=1 b2=2 b3=3 flags=48\n",
                               "l.level", level, errors))
      << errors[0];
  ASSERT_EQ(level.objects.size(), 2u);
  EXPECT_EQ(level.objects[0], level.objects[1]);
  const auto& o = level.objects[0];
  EXPECT_EQ(o[12], 57);
  EXPECT_EQ(o[1], 1);
  EXPECT_EQ(o[2], 2);
  EXPECT_EQ(o[3], 3);
  EXPECT_EQ(o[6] | o[7] << 8, 0x30);
  EXPECT_EQ(static_cast<std::int16_t>(o[14] | o[15] << 8), 10);
  EXPECT_EQ(static_cast<std::int16_t>(o[16] | o[17] << 8), -20);
}

class Folder {
 public:
  // One folder per test: ctest runs the tests of this file side by side.
  Folder()
      : m_path(fs::temp_directory_path() /
               (std::string("velora_level_source_") + testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(m_path);
    fs::create_directories(m_path / "layers");
  }
  ~Folder() { fs::remove_all(m_path); }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(m_path / name) << text; }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

constexpr const char* kMap = "tileset t.tsb\nmap\n..\nend\n";

TEST(LevelRule, BuildsTheSceneAndJoinsObjectsAndZonesIntoItsLayers) {
  Folder folder;
  folder.Write("layers/pf.txt", std::string(kMap) + "object 60 5 6\nzone 0 0 9 9\n");
  folder.Write("layers/bg.txt", kMap);
  folder.Write("farm.level",
               "layer farm_pf.lyb from=layers/pf.txt\n"
               "empty\n"
               "layer farm_bg.lyb from=layers/bg.txt parallax=0.5,0.25\n"
               "object coin_silver 100 50\n"
               "zone 1 2 3 4\n"
               "zonex 1 2 3 4 5 6 7 8\n");
  Tools::DataBuild::Manifest manifest{Tools::DataBuild::Settings{}};
  manifest.Parse("level farm.scn from=farm.level\n", "m.txt", folder.Path());
  ASSERT_TRUE(manifest.Errors().empty()) << manifest.Errors().front();
  ASSERT_EQ(manifest.Jobs().size(), 3u);
  EXPECT_EQ(manifest.Jobs()[0].output, "farm.scn");
  EXPECT_EQ(manifest.Jobs()[1].output, "farm_pf.lyb");
  EXPECT_EQ(manifest.Jobs()[2].output, "farm_bg.lyb");

  const auto sceneBytes = manifest.Jobs()[0].build();
  const SceneFile scene = SceneFile::Check(sceneBytes.data(), sceneBytes.size(), "farm.scn");
  EXPECT_STREQ(scene.GetLayerName(0), "farm_pf.lyb");
  EXPECT_TRUE(scene.IsEntryEmpty(1));
  EXPECT_STREQ(scene.GetLayerName(2), "farm_bg.lyb");
  EXPECT_EQ(scene.GetParallaxX(2), 2048);
  EXPECT_EQ(scene.GetParallaxY(2), 1024);
  EXPECT_EQ(scene.GetParallaxX(0), 4096);

  const auto pfBytes = manifest.Jobs()[1].build();
  const LayerFile pf = LayerFile::Check(pfBytes.data(), pfBytes.size(), "farm_pf.lyb");
  EXPECT_EQ(pf.GetObjectCount(), 2);  // the map's own first, then the level's
  EXPECT_EQ(pf.GetObjectRecords()[12], 60);
  EXPECT_EQ(pf.GetObjectRecords()[18 + 12], 58);
  EXPECT_EQ(pf.GetPlainZoneCount(), 2);
  EXPECT_EQ(pf.GetExtendedZoneCount(), 1);
  const auto bgBytes = manifest.Jobs()[2].build();
  EXPECT_EQ(LayerFile::Check(bgBytes.data(), bgBytes.size(), "farm_bg.lyb").GetObjectCount(), 0);
}

TEST(LevelRule, ErrorsOfALayerNameItsOwnFileAndLine) {
  Folder folder;
  folder.Write("layers/pf.txt", "tileset t.tsb\nmap\n..\nend\nobject 1 2\n");
  folder.Write("farm.level", "layer farm_pf.lyb from=layers/pf.txt\nlayer farm_fg.lyb from=layers/missing.txt\n");
  Tools::DataBuild::Manifest manifest{Tools::DataBuild::Settings{}};
  manifest.Parse("level farm.scn from=farm.level\n", "m.txt", folder.Path());
  ASSERT_EQ(manifest.Errors().size(), 2u);
  EXPECT_NE(manifest.Errors()[0].find("pf.txt:5: 'object' takes 3 to 7 values, not 2"), std::string::npos)
      << manifest.Errors()[0];
  EXPECT_NE(manifest.Errors()[1].find("farm.level:2: cannot read '"), std::string::npos) << manifest.Errors()[1];
  EXPECT_TRUE(manifest.Jobs().empty());
}

}  // namespace
