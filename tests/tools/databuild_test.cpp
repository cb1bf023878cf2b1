/*
 * Tests the data builder from its text inputs to the files it leaves on disk. Manifest lines are
 * parsed into jobs or into errors that name file and line; text tables go through their own
 * parser, with the same style of message. The builder tests then run jobs several times over one
 * output folder and stamp file, so each step there depends on the state left by the one before.
 * Input files are written into a temporary folder for the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "tools/databuild/data_builder.h"
#include "tools/databuild/manifest.h"
#include "tools/databuild/text_table_source.h"
#include "tools/writers/file_output.h"

namespace {

namespace fs = std::filesystem;
using Tools::DataBuild::Manifest;

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  // The folder is named after the running test, so this must be constructed inside one, and two
  // objects in the same test would share a folder.
  TempFolder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("velora_databuild_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name) {
      // Parameterised tests have slashes in their names, which would otherwise make nested
      // folders.
      if (c == '/') c = '_';
    }
    m_path = fs::temp_directory_path() / name;
    // Clears what a run that died before its destructor may have left behind.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  ~TempFolder() { fs::remove_all(m_path); }
  const fs::path& Path() const { return m_path; }
  // Creates the parent folders first, so names such as "fonts/Mono.ttf" work. Binary mode keeps
  // the line ends exactly as given.
  void Write(const std::string& name, const std::string& text) const {
    fs::create_directories((m_path / name).parent_path());
    std::ofstream(m_path / name, std::ios::binary) << text;
  }

 private:
  fs::path m_path;
};

// Points font lookups at the test's own folder, so results do not depend on the fonts installed on
// the machine.
Tools::DataBuild::Settings TestSettings(const fs::path& fonts) {
  Tools::DataBuild::Settings settings;
  settings.fontFolder = fonts;
  return settings;
}

struct BadLine {
  const char* name;
  // May hold more than one line: the duplicate case needs two rules.
  const char* text;
  // $DIR stands for the test's temporary folder, whose path is known only at run time.
  const char* error;  // the whole first message
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class ManifestErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ManifestErrors, NameFileAndLine) {
  TempFolder folder;
  folder.Write("fonts/Real.ttf", "font bytes");
  // The second line is wrong on purpose, for the case that reads a list; the error must then name
  // both the manifest line and the list line.
  folder.Write("list.txt", "ok.ogg\ntwo words.ogg\n");
  Manifest manifest(TestSettings(folder.Path() / "fonts"));
  manifest.Parse(std::string("# first line is a comment\n") + GetParam().text + "\n", "test.txt", folder.Path());
  ASSERT_FALSE(manifest.Errors().empty());
  std::string expected = GetParam().error;
  const std::string root = folder.Path().string();
  // Replaces each $DIR, 4 characters long, with the real path. The search starts again from the
  // front every time, so it ends only because the path itself does not contain $DIR.
  for (std::size_t at; (at = expected.find("$DIR")) != std::string::npos;) expected.replace(at, 4, root);
  // Only the first message is compared; a bad line may lead to more.
  EXPECT_EQ(manifest.Errors().front(), expected);
}

// Some limits depend on other options. With frames=4 the frames are numbered 0 to 3, so
// attack_frames=2-9 starts validly at 2 and its end must lie from 2 to 3. A size is split at the
// x, so 0x10 is a width of 0 and a height of 10, not a hexadecimal number.
INSTANTIATE_TEST_SUITE_P(
    Lines, ManifestErrors,
    testing::Values(
        BadLine{"UnknownKind", "picture a.png", "test.txt:2: unknown kind 'picture'"},
        BadLine{"UpperCaseName", "sound effect Menu.ogg", "test.txt:2: 'Menu.ogg' is not a lower-case file name ending in .ogg"},
        BadLine{"WrongExtension", "sound effect menu.wav", "test.txt:2: 'menu.wav' is not a lower-case file name ending in .ogg"},
        BadLine{"PathInName", "sound effect ../menu.ogg", "test.txt:2: '../menu.ogg' is not a lower-case file name ending in .ogg"},
        BadLine{"UnknownStyle", "sound shout a.ogg", "test.txt:2: 'shout' is no sound style (effect, jingle, music, voice, silence)"},
        BadLine{"NoSoundName", "sound effect", "test.txt:2: 'sound' takes 2 or more arguments, not 1"},
        BadLine{"BadSeconds", "sound effect a.ogg seconds=soon", "test.txt:2: seconds=soon is not a number from 0.01 to 60"},
        BadLine{"TooLong", "sound effect a.ogg seconds=600", "test.txt:2: seconds=600 is not a number from 0.01 to 60"},
        BadLine{"UnknownOption", "sound effect a.ogg loud=yes", "test.txt:2: 'sound' has no option 'loud'"},
        BadLine{"OptionTwice", "sound effect a.ogg seconds=1 seconds=2", "test.txt:2: option 'seconds' given twice"},
        BadLine{"OpenQuote", "video a.ogv label=\"open", "test.txt:2: a quote is not closed"},
        BadLine{"OddVideoSize", "video a.ogv size=641x360", "test.txt:2: size=641x360 must be even both ways for 4:2:0 pictures"},
        BadLine{"VideoSizeNoX", "video a.ogv size=640", "test.txt:2: size=640 is not WIDTHxHEIGHT"},
        BadLine{"VideoTooWide", "video a.ogv size=8000x360", "test.txt:2: width '8000' is not a whole number from 16 to 1920"},
        BadLine{"VideoAudioWord", "video a.ogv audio=maybe", "test.txt:2: audio=maybe is neither yes nor no"},
        BadLine{"FontMissing", "font a.ttf from=Nope.ttf", "test.txt:2: font '$DIR/fonts/Nope.ttf' does not exist (install fonts-dejavu-core)"},
        BadLine{"FontPath", "font a.ttf from=../x.ttf", "test.txt:2: 'font' needs from=FILE, a file name in $DIR/fonts"},
        BadLine{"TextNoFrom", "text a.loctext", "test.txt:2: 'text' needs from=FILE"},
        BadLine{"TextAbsolute", "text a.loctext from=/etc/passwd", "test.txt:2: '/etc/passwd' must be a relative path inside the manifest's folder"},
        BadLine{"TextOutside", "text a.loctext from=../x.txt", "test.txt:2: '../x.txt' must be a relative path inside the manifest's folder"},
        BadLine{"TextMissing", "text a.loctext from=none.txt", "test.txt:2: cannot read '$DIR/none.txt'"},
        BadLine{"IncludeMissing", "include none.txt", "$DIR/none.txt: cannot read the file"},
        BadLine{"ListLine", "sounds effect list.txt", "test.txt:2: $DIR/list.txt:2: expected one file name"},
        BadLine{"Duplicate", "sound effect a.ogg\nsound voice a.ogg", "test.txt:3: 'a.ogg' is already made by test.txt:2"},
        BadLine{"BankFigure", "bank a.anb figure=dragon", "test.txt:2: figure=dragon is none of person, coin, ball, block, spark, star"},
        BadLine{"BankColour", "bank a.anb colour=red", "test.txt:2: colour=red is not six hex digits RRGGBB"},
        BadLine{"BankSize", "bank a.anb size=0x10", "test.txt:2: width '0' is not a whole number from 1 to 512"},
        BadLine{"BankBox", "bank a.anb body=1,2,3", "test.txt:2: body=1,2,3 is not LEFT,TOP,RIGHT,BOTTOM"},
        BadLine{"BankBoxInsideOut", "bank a.anb hurt=4,0,-4,8", "test.txt:2: hurt=4,0,-4,8: left must not pass right, nor top bottom"},
        BadLine{"BankAttackFrames", "bank a.anb frames=4 attack_frames=2-9",
                "test.txt:2: attack_frames '9' is not a whole number from 2 to 3"},
        BadLine{"BankOrigin", "bank a.anb origin=side", "test.txt:2: origin=side is none of feet, centre, top"},
        BadLine{"BankPlain", "bank a.anb plain=maybe", "test.txt:2: plain=maybe is neither yes nor no"},
        BadLine{"BankLabels", "bank a.anb frames=3 labels=A,B", "test.txt:2: labels= names 2 frames, the bank has 3"}),
    [](const testing::TestParamInfo<BadLine>& info) { return info.param.name; });

TEST(Manifest, RulesBecomeJobs) {
  TempFolder folder;
  folder.Write("fonts/Mono.ttf", "mono");
  folder.Write("text/menu.txt", "yes | Yes | Oui\n");
  // Holds a comment line, a blank line and a trailing comment, none of which may become a file
  // name.
  folder.Write("names.txt", "# effects\nhit_1.ogg\n\nhit_2.ogg   # loud\n");
  folder.Write("more.txt", "sound music level1_farm.ogg\n");
  Manifest manifest(TestSettings(folder.Path() / "fonts"));
  // One rule ends in a carriage return and line feed, and one carries a trailing comment; neither
  // may leak into names or values.
  manifest.Parse(
      "font consolas.ttf from=Mono.ttf\n"
      "text menutext.loctext from=text/menu.txt\r\n"
      "sound effect a.ogg b.ogg seconds=0.5   # two at once\n"
      "sounds effect names.txt\n"
      "video cs1.ogv size=64x48 fps=10 seconds=0.5 label=\"Video 1\"\n"
      "include more.txt\n",
      "m.txt", folder.Path());
  ASSERT_TRUE(manifest.Errors().empty()) << manifest.Errors().front();
  std::vector<std::string> outputs;
  for (const auto& job : manifest.Jobs()) outputs.push_back(job.output);
  // Jobs keep the order of the rules, with lists and includes expanded where they stand: six rules
  // give 1 + 1 + 2 + 2 + 1 + 1 = 8 outputs.
  EXPECT_EQ(outputs, (std::vector<std::string>{"consolas.ttf", "menutext.loctext", "a.ogg", "b.ogg", "hit_1.ogg",
                                               "hit_2.ogg", "cs1.ogv", "level1_farm.ogg"}));
  // A font job copies the font file's bytes unchanged.
  EXPECT_EQ(manifest.Jobs()[0].build(), (std::vector<std::uint8_t>{'m', 'o', 'n', 'o'}));
  EXPECT_EQ(manifest.Jobs()[1].where, "m.txt:2");
}

// The include must be refused at the first repeat; following it would never end. Exactly one error
// is expected, placed at the include line and not repeated for each level.
TEST(Manifest, IncludeOfItselfIsAnError) {
  TempFolder folder;
  folder.Write("loop.txt", "include loop.txt\n");
  Manifest manifest(TestSettings(folder.Path()));
  manifest.Load(folder.Path() / "loop.txt");
  ASSERT_EQ(manifest.Errors().size(), 1u);
  EXPECT_EQ(manifest.Errors()[0], (folder.Path() / "loop.txt").string() + ":1: '" +
                                      (folder.Path() / "loop.txt").string() + "' includes itself");
}

struct TextCase {
  const char* name;
  const char* line;
  const char* error;  // empty: accepted
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextSourceLines : public testing::TestWithParam<TextCase> {};

TEST_P(TextSourceLines, AcceptOrNameTheLine) {
  Tools::LocTextSource table;
  std::vector<std::string> errors;
  const bool ok = Tools::DataBuild::ParseTextTableSource(std::string("a | A\n") + GetParam().line, "t.txt", table,
                                                         errors);
  if (GetParam().error[0] == 0) {
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list after a success.
    EXPECT_TRUE(ok) << errors.front();
  } else {
    ASSERT_FALSE(ok);
    EXPECT_EQ(errors.front(), GetParam().error);
  }
}

// A row is a key and up to six languages, so eight cells are one too many. The three UTF-8 cases
// differ: a lead byte with no continuation, a two-byte form of a character that fits in one (c0 af
// gives 0x2F), and an encoded surrogate (ed a0 80 gives U+D800).
INSTANTIATE_TEST_SUITE_P(
    Lines, TextSourceLines,
    testing::Values(TextCase{"AllColumns", "k | e | f | i | g | s | d", ""},
                    TextCase{"Comment", "  # note | not a key", ""},
                    TextCase{"NoText", "lonely", "t.txt:2: expected 'key | English text [| French | Italian | German | Spanish | Dutch]'"},
                    TextCase{"TooManyColumns", "k | 1 | 2 | 3 | 4 | 5 | 6 | 7", "t.txt:2: more than 6 language columns"},
                    TextCase{"KeyWithSpace", "two words | text", "t.txt:2: the key must be printable ASCII without spaces"},
                    TextCase{"EmptyKey", " | text", "t.txt:2: the key must be printable ASCII without spaces"},
                    TextCase{"DuplicateKey", "a | again", "t.txt:2: key 'a' is already on line 1"},
                    TextCase{"BadEscape", "k | a\\t", "t.txt:2: unknown escape '\\t'"},
                    TextCase{"TrailingBackslash", "k | a\\", "t.txt:2: a '\\' ends the cell"},
                    TextCase{"BrokenUtf8", "k | caf\xc3", "t.txt:2: not valid UTF-8"},
                    TextCase{"OverlongUtf8", "k | \xc0\xaf", "t.txt:2: not valid UTF-8"},
                    TextCase{"Surrogate", "k | \xed\xa0\x80", "t.txt:2: not valid UTF-8"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(TextSource, ZeroByteIsRefused) {
  Tools::LocTextSource table;
  std::vector<std::string> errors;
  using namespace std::string_literals;
  // The s suffix keeps the whole literal; a string built from a plain char pointer would stop at
  // the 0 byte and the parser would never see it.
  EXPECT_FALSE(Tools::DataBuild::ParseTextTableSource("k | a\0b\n"s, "t.txt", table, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "t.txt:1: a 0 byte would cut the text short");
}

TEST(TextSource, MissingColumnsAreDerivedAndEscapesResolved) {
  Tools::LocTextSource table;
  std::vector<std::string> errors;
  // After C++ has read the literal, the parser gets a backslash and an n, and a backslash before
  // the bar. The escaped bar is text, not a column break, so the line has four cells: the key,
  // English, French and Italian.
  ASSERT_TRUE(Tools::DataBuild::ParseTextTableSource("credits | One\\nTwo \\| three | ~ | Uno\n", "t.txt", table, errors));
  // All six languages are present although the line fills only three.
  ASSERT_EQ(table.languages.size(), 6u);
  EXPECT_EQ(table.languages[3], "German");
  ASSERT_EQ(table.entries.size(), 1u);
  const auto& texts = table.entries[0].texts;
  EXPECT_EQ(texts[0], "One\nTwo | three");
  EXPECT_EQ(texts[1], "") << "~ leaves the language without a translation";
  EXPECT_EQ(texts[2], "Uno");
  // German has no cell, so its text is derived from the English one. An empty result is reserved
  // for an explicit ~, as in French above.
  EXPECT_EQ(texts[3], Tools::DataBuild::DerivedText(texts[0], 3));
  EXPECT_NE(texts[3].find("ü"), std::string::npos);
  EXPECT_NE(texts[5].find("Nederlands"), std::string::npos);
}

// Makes a job whose output bytes are its recipe, so changing the recipe changes the file as well.
// The counter is captured by reference and must outlive the job; the recipe is captured by copy.
Tools::DataBuild::Job CountingJob(const std::string& output, const std::string& recipe, int& runs) {
  return {output, "m.txt:1", recipe, {}, [recipe, &runs] {
            ++runs;
            return std::vector<std::uint8_t>(recipe.begin(), recipe.end());
          }};
}

TEST(DataBuilder, SkipsWhatIsStampedAndRemovesOnlyWhatItMade) {
  TempFolder folder;
  Tools::DataBuild::BuildOptions options;
  options.outputFolder = folder.Path() / "out";
  options.stampFile = folder.Path() / "stamp";
  // Jobs may run at the same time, which the plain int counters stand because each job has its
  // own.
  options.threads = 4;
  int runsA = 0;
  int runsB = 0;
  std::vector<Tools::DataBuild::Job> jobs = {CountingJob("a.ogg", "one", runsA), CountingJob("b.ogg", "two", runsB)};

  auto report = Tools::DataBuild::BuildDataSet(jobs, options);
  EXPECT_TRUE(report.errors.empty());
  EXPECT_EQ(report.written, 2u);
  EXPECT_EQ(Tools::ReadWholeFile(options.outputFolder / "a.ogg"), (std::vector<std::uint8_t>{'o', 'n', 'e'}));

  // Same jobs and same stamp: nothing is built, so runsA stays at 1.
  report = Tools::DataBuild::BuildDataSet(jobs, options);
  EXPECT_EQ(report.skipped, 2u);
  EXPECT_EQ(runsA, 1);

  // A changed recipe runs again; a changed builder runs everything again.
  jobs[1] = CountingJob("b.ogg", "three", runsB);
  // Only b.ogg has a new recipe, so a.ogg is the one skipped.
  report = Tools::DataBuild::BuildDataSet(jobs, options);
  EXPECT_EQ(report.skipped, 1u);
  EXPECT_EQ(report.written, 1u);
  options.builderHash = 42;
  report = Tools::DataBuild::BuildDataSet(jobs, options);
  // Both jobs ran again, but their bytes match the files on disk, so they count as unchanged and
  // not as written.
  EXPECT_EQ(report.unchanged, 2u) << "same bytes: the files are left alone";

  // A file deleted by hand comes back.
  fs::remove(options.outputFolder / "a.ogg");
  // The recipe is still the stamped one, so the stamp alone is not enough to skip: the output must
  // exist too.
  report = Tools::DataBuild::BuildDataSet(jobs, options);
  EXPECT_EQ(report.written, 1u);

  // Dropping a rule removes its file, but never a file the builder did not make.
  std::ofstream(options.outputFolder / "mine.txt") << "kept";
  // The last job is b.ogg, so its file is the one that loses its rule.
  jobs.pop_back();
  report = Tools::DataBuild::BuildDataSet(jobs, options);
  EXPECT_EQ(report.removed, 1u);
  EXPECT_FALSE(fs::exists(options.outputFolder / "b.ogg"));
  EXPECT_TRUE(fs::exists(options.outputFolder / "mine.txt"));
}

TEST(DataBuilder, WriteIfChangedKeepsEqualFiles) {
  TempFolder folder;
  // The folder "sub" does not exist yet; the first write has to create it.
  const fs::path path = folder.Path() / "sub" / "x.bin";
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  EXPECT_EQ(Tools::WriteFileIfChanged(path, bytes), Tools::WriteResult::Written);
  EXPECT_EQ(Tools::WriteFileIfChanged(path, bytes), Tools::WriteResult::Unchanged);
  // The same length with one byte different, so comparing sizes alone would miss the change.
  EXPECT_EQ(Tools::WriteFileIfChanged(path, {1, 2, 4}), Tools::WriteResult::Written);
  EXPECT_EQ(Tools::ReadWholeFile(path), (std::vector<std::uint8_t>{1, 2, 4}));
  // The second argument is the largest size accepted: the file has 3 bytes, the limit is 2. Too
  // large and missing both give an empty result.
  EXPECT_FALSE(Tools::ReadWholeFile(path, 2).has_value()) << "larger than allowed";
  EXPECT_FALSE(Tools::ReadWholeFile(folder.Path() / "none").has_value());
}

}  // namespace

namespace {

TEST(Manifest, TheRepositoryManifestLoadsCleanly) {
  // Default settings, not TestSettings, so any font rule is checked against the builder's own
  // default folder.
  Manifest manifest(Tools::DataBuild::Settings{});
  manifest.Load(fs::path(VELORA_SOURCE_ROOT) / "tools" / "databuild" / "manifest.txt");
  EXPECT_TRUE(manifest.Errors().empty()) << manifest.Errors().front();
  // A manifest that yields no rules would have no errors either, so the job count is checked as
  // well.
  EXPECT_GT(manifest.Jobs().size(), 0u);
}

}  // namespace
