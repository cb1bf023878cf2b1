/*
 * Checks how a level text becomes a scene and its layers. ParseLevelSource is tested alone for
 * faults it can find in the text itself, while the LevelRule tests write small source folders and
 * run a whole manifest rule over them, then read the built scene and layers back through SceneFile
 * and LayerFile. Rules that need the maps as well, such as a start or the coin limits, are tested
 * through the manifest. A failed level must leave no jobs, so nothing of it gets built. One
 * further test drives the include expansion with a reader in memory.
 */
#include "tools/databuild/level_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "engine/formats/layer_file.h"
#include "engine/formats/scene_file.h"
#include "tools/databuild/manifest.h"

namespace {

namespace fs = std::filesystem;
using Tools::DataBuild::LevelSource;
using Tools::DataBuild::ParseLevelSource;

// Plain pointers suffice here because the table uses string literals, which live as long as the
// program.
struct BadLevel {
  const char* name;
  const char* text;
  const char* error;  // the first message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadLevel. Without it a failing parameter is printed as raw bytes.
void PrintTo(const BadLevel& c, std::ostream* os) { *os << c.name; }

class LevelSourceErrors : public testing::TestWithParam<BadLevel> {};

TEST_P(LevelSourceErrors, NameFileAndLine) {
  LevelSource level;
  std::vector<std::string> errors;
  // No reader for other files is passed, which is why the IncludeRefused case expects 'include' to
  // be unavailable.
  EXPECT_FALSE(ParseLevelSource(GetParam().text, "farm.level", level, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSourceErrors,
    testing::Values(
        BadLevel{"NoPlayfield", "layer a_bg.lyb from=a.txt\n", "farm.level: no playfield layer (a layer name holding '_pf')"},
        BadLevel{"UnknownStatement", "layer a_pf.lyb from=a.txt\nspawn 1 2\n",
                 "farm.level:2: unknown statement 'spawn' (include, layer, endlayer, empty, backdrop, object, "
                 "bounds, zone, roomexit, trigger, zonex)"},
        BadLevel{"BackdropWithAPlayfield", "backdrop\nlayer a_pf.lyb from=a.txt\n", "farm.level: a backdrop has no playfield layer"},
        BadLevel{"BackdropWithObjects", "backdrop\nlayer a_fbg.lyb from=a.txt\nobject heart 1 1\n",
                 "farm.level: a backdrop holds no objects or zones"},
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
        BadLevel{"InPlaceWithoutEnd", "layer a_pf.lyb\ntileset t.tsb\n", "farm.level:1: the layer has no 'endlayer'"},
        BadLevel{"EndWithoutLayer", "endlayer\n", "farm.level:1: 'endlayer' without its 'layer'"},
        BadLevel{"IncludeRefused", "include legend.txt\n", "farm.level:1: 'include' is not available here"},
        BadLevel{"TriggerWithoutScene", "layer a_pf.lyb from=a.txt\ntrigger 0 0 8 8 0\n",
                 "farm.level:2: trigger's scene '0' is not a cut-scene index from 1 to 255"},
        BadLevel{"SecondRoomExit", "layer a_pf.lyb from=a.txt\nroomexit 0 0 8 8 1\nroomexit 9 0 16 8 2\n",
                 "farm.level:3: a second 'roomexit': a room leaves through one zone"},
        BadLevel{"CellTooFar", "layer a_pf.lyb from=a.txt\nobject start 5000c 0\n",
                 "farm.level:2: x '5000c' is not a cell from -4096c to 4095c"},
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

// The same object is written once by kind name and once by number, so the whole records can be
// compared. coin_gold is type 57, and flipx (0x10) with flipy (0x20) equals flags=48, or 0x30.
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
  // Words in the record are little-endian. The positions below need the cast to a signed 16-bit
  // type, otherwise -20 would read as 65516.
  EXPECT_EQ(o[6] | o[7] << 8, 0x30);
  EXPECT_EQ(static_cast<std::int16_t>(o[14] | o[15] << 8), 10);
  EXPECT_EQ(static_cast<std::int16_t>(o[16] | o[17] << 8), -20);
}

// A scratch source folder that lives as long as the object. Construct it only inside a running
// test, because the path uses the current test's name and GoogleTest has no current test
// elsewhere.
class Folder {
 public:
  // One folder per test: ctest runs the tests of this file side by side.
  Folder()
      : m_path(fs::temp_directory_path() /
               (std::string("velora_level_source_") + testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Clears what an interrupted run may have left, so old sources can't affect this one.
    fs::remove_all(m_path);
    // Creates the missing parents as well. That matters for parameterised tests, whose names
    // contain a slash and so give a nested path.
    fs::create_directories(m_path / "layers");
  }
  ~Folder() { fs::remove_all(m_path); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // manifest reads it. Folders in the name must exist already; only "layers" is made in advance.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(m_path / name) << text; }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// The smallest useful layer text. Its '.' cells are empty and need no 'tile' line.
constexpr const char* kMap = "tileset t.tsb\nmap\n..\nend\n";

// The sources meet the rules for a whole level: the playfield comes first, its own file supplies
// the start (type 60), and both objects, at (5, 6) and (5, 5), lie inside zone 0, which is 0 0 9
// 9. Moving an object beyond 9 would make the rule fail.
TEST(LevelRule, BuildsTheSceneAndJoinsObjectsAndZonesIntoItsLayers) {
  Folder folder;
  folder.Write("layers/pf.txt", std::string(kMap) + "object 60 5 6\nzone 0 0 9 9\n");
  folder.Write("layers/bg.txt", kMap);
  folder.Write("farm.level",
               "layer farm_pf.lyb from=layers/pf.txt\n"
               "empty\n"
               "layer farm_bg.lyb from=layers/bg.txt parallax=0.5,0.25\n"
               "object coin_silver 5 5\n"
               "zone 1 2 3 4\n"
               "zonex 1 2 3 4 5 6 7 8\n");
  Tools::DataBuild::Manifest manifest{Tools::DataBuild::Settings{}};
  manifest.Parse("level farm.scn from=farm.level\n", "m.txt", folder.Path());
  ASSERT_TRUE(manifest.Errors().empty()) << manifest.Errors().front();
  // One job for the scene, then one for each named layer in level order. The 'empty' entry gets no
  // job.
  ASSERT_EQ(manifest.Jobs().size(), 3u);
  EXPECT_EQ(manifest.Jobs()[0].output, "farm.scn");
  EXPECT_EQ(manifest.Jobs()[1].output, "farm_pf.lyb");
  EXPECT_EQ(manifest.Jobs()[2].output, "farm_bg.lyb");

  const auto sceneBytes = manifest.Jobs()[0].build();
  const SceneFile scene = SceneFile::Check(sceneBytes.data(), sceneBytes.size(), "farm.scn");
  EXPECT_STREQ(scene.GetLayerName(0), "farm_pf.lyb");
  // The empty entry keeps its place in the scene, so farm_bg.lyb is entry 2 although it is the
  // second layer.
  EXPECT_TRUE(scene.IsEntryEmpty(1));
  EXPECT_STREQ(scene.GetLayerName(2), "farm_bg.lyb");
  // Parallax is stored as fixed point with 4096 for 1.0: 0.5 gives 2048 and 0.25 gives 1024. Entry
  // 0 names no parallax and gets 4096.
  EXPECT_EQ(scene.GetParallaxX(2), 2048);
  EXPECT_EQ(scene.GetParallaxY(2), 1024);
  EXPECT_EQ(scene.GetParallaxX(0), 4096);

  const auto pfBytes = manifest.Jobs()[1].build();
  const LayerFile pf = LayerFile::Check(pfBytes.data(), pfBytes.size(), "farm_pf.lyb");
  EXPECT_EQ(pf.GetObjectCount(), 2);  // the map's own first, then the level's
  EXPECT_EQ(pf.GetObjectRecords()[12], 60);
  // Records are 18 bytes long, so this is the type of the second object: 58, the level's
  // coin_silver.
  EXPECT_EQ(pf.GetObjectRecords()[18 + 12], 58);
  // One plain zone from the map's file and one from the level. Objects and zones of the level go
  // to the playfield only, so the background below has no objects.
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
  // Both layers are reported in one run: a fault in the first does not hide the second. A bad
  // statement is reported in the layer's own file, but an unreadable file is reported at the level
  // line that names it.
  ASSERT_EQ(manifest.Errors().size(), 2u);
  EXPECT_NE(manifest.Errors()[0].find("pf.txt:5: 'object' takes 3 to 7 values, not 2"), std::string::npos)
      << manifest.Errors()[0];
  EXPECT_NE(manifest.Errors()[1].find("farm.level:2: cannot read '"), std::string::npos) << manifest.Errors()[1];
  EXPECT_TRUE(manifest.Jobs().empty());
}


// A level given in place: its playfield, a legend shared by include, marks for objects.
constexpr const char* kLegend =
    "tileset t.tsb\n"
    "typeset types.tyb\n"
    "tile G 1 1\n"
    "tile = 2 2\n"
    "mark S start\n"
    "mark o coin_silver\n"
    "mark D switch_door b1=3 on=G\n";

std::string InPlace(const std::string& map, const std::string& rest = "") {
  return "layer farm_pf.lyb\n"
         "include legend.txt\n"
         "map\n" + map + "end\n"
         "endlayer\n" + rest;
}

TEST(LevelRule, LayersInPlaceWithSharedLegendsMarksAndNamedZones) {
  Folder folder;
  folder.Write("legend.txt", kLegend);
  folder.Write("row.txt", "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG\n");
  folder.Write("farm.level", InPlace("S...o.....\n"
                                     "include row.txt\n",
                                     "object coin_gold 3c 2c flipx\n"
                                     "roomexit 200 0 255 127 3\n"
                                     "trigger 16c 0 20c 10c 7\n"));
  Tools::DataBuild::Manifest manifest{Tools::DataBuild::Settings{}};
  manifest.Parse("level farm.scn from=farm.level\n", "m.txt", folder.Path());
  ASSERT_TRUE(manifest.Errors().empty()) << manifest.Errors().front();
  // The scene and its single layer.
  ASSERT_EQ(manifest.Jobs().size(), 2u);
  const auto bytes = manifest.Jobs()[1].build();
  const LayerFile pf = LayerFile::Check(bytes.data(), bytes.size(), "farm_pf.lyb");
  // The included row has 32 cells, so the map is 32 / 16 = 2 blocks wide although its first row
  // has only 10.
  EXPECT_EQ(pf.GetWidthInBlocks(), 2);
  // Two marks and one object statement; the marks come first, in map order.
  ASSERT_EQ(pf.GetObjectCount(), 3);
  // Reads a field of object i. Offset 12 is the one-byte type; the other offsets used here are
  // signed little-endian words, 6 for the flags, 14 for x and 16 for y.
  auto at = [&](int i, int offset) {
    const std::uint8_t* r = pf.GetObjectRecords() + i * 18;
    return offset == 12 ? r[12] : static_cast<std::int16_t>(r[offset] | r[offset + 1] << 8);
  };
  // A map of two rows sits at the bottom of its one block: rows 14 and 15.
  EXPECT_EQ(at(0, 12), 60);  // stands on the floor of its cell
  // Column 0 centred in its 8-pixel cell gives x 4. The y below is the lower edge of row 14, 15 *
  // 8 = 120, where the floor row begins.
  EXPECT_EQ(at(0, 14), 4);
  EXPECT_EQ(at(0, 16), 15 * 8);
  EXPECT_EQ(at(1, 12), 58);  // a pickup floats at the centre
  // Column 4 gives x 4 * 8 + 4 = 36, and row 14 gives y 14 * 8 + 4 = 116.
  EXPECT_EQ(at(1, 14), 4 * 8 + 4);
  EXPECT_EQ(at(1, 16), 14 * 8 + 4);
  EXPECT_EQ(at(2, 12), 57);  // then the level's own, in cells
  // 3c is 3 * 8 = 24 pixels and 2c is 16. Positions in statements are not centred in their cell as
  // marks are.
  EXPECT_EQ(at(2, 14), 24);
  EXPECT_EQ(at(2, 16), 16);
  EXPECT_EQ(at(2, 6), 0x10);
  // Zone 0 is the whole playfield; the room exit is extended zone 0.
  ASSERT_EQ(pf.GetPlainZoneCount(), 1);
  const std::uint8_t* z = pf.GetPlainZoneRecords();
  // The level names no bounds, so zone 0 is made from the playfield's size. The far corner is
  // inclusive: 2 blocks * 128 - 1 = 255 across and 128 - 1 = 127 down.
  EXPECT_EQ(z[4] | z[5] << 8, 255);
  EXPECT_EQ(z[6] | z[7] << 8, 127);
  ASSERT_EQ(pf.GetExtendedZoneCount(), 2);
  const std::uint8_t* x = pf.GetExtendedZoneRecords();
  // An extended zone record is 16 bytes, read here as eight little-endian words.
  auto word = [&](int zone, int i) { return x[zone * 16 + i * 2] | x[zone * 16 + i * 2 + 1] << 8; };
  EXPECT_EQ(word(0, 0), 200);
  EXPECT_EQ(word(0, 4), 3);    // leaves to door 3
  EXPECT_EQ(word(1, 0), 128);  // corners in cells
  EXPECT_EQ(word(1, 5), 7);    // starts cut-scene 7
}

// Holds std::string, unlike BadLevel, because many texts are put together at run time by InPlace
// and Coins; a pointer into such a temporary would dangle by the time the test runs.
struct BadWhole {
  const char* name;
  std::string level;
  std::string error;  // found in the first message
};

void PrintTo(const BadWhole& c, std::ostream* os) { *os << c.name; }

// 17 x 16 blocks, each different: its first row spells its number in two letters.
std::string ManyBlocks() {
  std::string map;
  for (int row = 0; row < 256; ++row) {
    for (int column = 0; column < 17 * 16; ++column) {
      // Writes the block number in binary along the first nine cells, lowest bit first, '=' for 1
      // and 'G' for 0. Nine bits cover the highest number, 271. Block 17 is 10001 in binary, so
      // its cells 0 and 4 are '='. All other cells are 'G'.
      const int block = (row / 16) * 17 + column / 16, c = column % 16;
      map += row % 16 == 0 && c < 9 && (block >> c & 1) ? '=' : 'G';
    }
    map += '\n';
  }
  return map;
}

std::string Coins(const char* kind, int count) {
  std::string lines;
  // Each coin is one pixel right of the last. Even 51 of them end at x 58, inside a one-block
  // playfield, so the coin limit is reported rather than an object outside zone 0.
  for (int i = 0; i < count; ++i) lines += std::string("object ") + kind + " " + std::to_string(8 + i) + " 8\n";
  return lines;
}

// The limit must act while the includes are being expanded, so the line list is checked as well as
// the message.
TEST(SourceLines, IncludesThatMultiplyStopAtTheLineLimit) {
  // Each file includes the next ten times: 10^6 lines of the last without the limit.
  const Tools::DataBuild::SourceReader reader = [](const std::filesystem::path& path) -> std::optional<std::string> {
    const std::string name = path.filename().string();
    if (name == "f6.txt") return std::string("row\n");
    std::string text;
    // The next file's number comes from the single digit after 'f': "f0.txt" includes "f1.txt", up
    // to f6, which includes nothing.
    for (int i = 0; i < 10; ++i) text += "include f" + std::to_string(name[1] - '0' + 1) + ".txt\n";
    return text;
  };
  std::vector<Tools::DataBuild::SourceLine> lines;
  std::vector<std::string> errors;
  EXPECT_FALSE(Tools::DataBuild::ReadSourceLines("include f0.txt\n", "top.level", "src", &reader, lines, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("the includes bring in more than 200000 lines"), std::string::npos) << errors[0];
  EXPECT_LE(lines.size(), Tools::DataBuild::kMaxSourceLines);
}

class LevelRuleErrors : public testing::TestWithParam<BadWhole> {};

// The extra files are written for every case, though only some include them. The expected text is
// matched as a substring because messages can contain the temporary folder's path.
TEST_P(LevelRuleErrors, StopTheBuildNamingFileAndLineAndWriteNothing) {
  Folder folder;
  folder.Write("legend.txt", kLegend);
  folder.Write("self.txt", "include self.txt\n");
  folder.Write("row.txt", "GqG\n");
  folder.Write("farm.level", GetParam().level);
  Tools::DataBuild::Manifest manifest{Tools::DataBuild::Settings{}};
  manifest.Parse("level farm.scn from=farm.level\n", "m.txt", folder.Path());
  ASSERT_FALSE(manifest.Errors().empty());
  EXPECT_NE(manifest.Errors()[0].find(GetParam().error), std::string::npos) << manifest.Errors()[0];
  EXPECT_TRUE(manifest.Jobs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRuleErrors,
    testing::Values(
        BadWhole{"UnknownLegendLetter", InPlace("S.x\nGGG\n"), "farm.level:4: cell character 'x' has no 'tile' line"},
        BadWhole{"UnknownLetterInAnIncludedRow", InPlace("S..\ninclude row.txt\n"), "row.txt:1: cell character 'q'"},
        BadWhole{"ObjectOutsideZoneZero", InPlace("S..\nGGG\n", "bounds 0 0 100 127\nobject heart 120 8\n"),
                 "farm.level:9: object type 59 at (120, 8) lies outside zone 0 (0 0 100 127)"},
        BadWhole{"MarkOutsideZoneZero", InPlace("S.....o\nGGGGGGG\n", "bounds 0 0 40 127\n"),
                 "farm.level:4: object type 58 at (52, 116) lies outside zone 0 (0 0 40 127)"},
        BadWhole{"WiderThanTheCollisionMap", "layer farm_pf.lyb\ninclude legend.txt\nsize 128 1\nmap\nS\nG\nend\nendlayer\n",
                 "a layer with a typeset is at most 127 x 127 blocks, not 128 x 1"},
        BadWhole{"MoreThan256StoredBlocks", InPlace("S\n" + ManyBlocks()),
                 "a layer with a typeset stores at most 256 different blocks, this map has 273"},
        BadWhole{"NoStart", InPlace("...\nGGG\n"), "farm.level: no start (an object of kind start, type 60)"},
        BadWhole{"ElevenGoldCoins", InPlace("S\nG\n", Coins("coin_gold", 11)),
                 "farm.level:18: an 11th gold coin: a level holds at most 10 gold and 50 silver coins"},
        BadWhole{"FiftyOneSilverCoins", InPlace("S\nG\n", Coins("coin_silver", 51)),
                 "farm.level:58: a 51st silver coin"},
        BadWhole{"DoorWithoutRoom", InPlace("S\nG\n", "object switch_door 8 8\n"),
                 "farm.level:8: a door (type 51) at (8, 8) needs its room number: b1=1 or more"},
        BadWhole{"FirstLayerNotThePlayfield",
                 "layer farm_bg.lyb\ntileset t.tsb\nendlayer\n" + InPlace("S\nG\n"),
                 "farm.level:1: the first layer must be the playfield"},
        BadWhole{"AlignedInOneAxis", InPlace("S\nG\n") + "layer farm_bg.lyb\ntileset t.tsb\nalign 8 0\nendlayer\n",
                 "farm.level:8: 'farm_bg.lyb' is aligned off the playfield in one axis only"},
        BadWhole{"IncludeMissing", "include nowhere.txt\n", "farm.level:1: cannot read '"},
        BadWhole{"IncludeItself", "include self.txt\n", "self.txt:1: 'self.txt' includes itself"},
        BadWhole{"IncludeOutside", "include ../x.txt\n",
                 "farm.level:1: '../x.txt' must be a relative path inside the manifest's folder"}),
    [](const testing::TestParamInfo<BadWhole>& info) { return info.param.name; });

}  // namespace
