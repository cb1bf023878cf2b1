/*
 * Turns one manifest line into the jobs that write its output files. ExpandRule finds the line's
 * first word in kRuleKinds and calls that kind's function with a Rule, which wraps the line, its
 * folder and the manifest. The function checks arguments, options and names, reads and parses a
 * text source at once, and last adds jobs. Failures go to the manifest's error list and the
 * function returns. A job's closure runs long after the line is gone, so it owns or shares its
 * data and must not capture the Rule.
 */
#include "tools/databuild/rule_kinds.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

#include "tools/databuild/line_reader.h"
#include "tools/databuild/layer_source.h"
#include "tools/databuild/level_source.h"
#include "tools/databuild/source_lines.h"
#include "tools/databuild/text_table_source.h"
#include "tools/databuild/tileset_source.h"
#include "tools/writers/anim_bank_writer.h"
#include "tools/writers/file_output.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/loctext_writer.h"
#include "tools/writers/ogg_theora_writer.h"
#include "tools/writers/ogg_vorbis_writer.h"
#include "tools/writers/sound_styles.h"
#include "tools/writers/typeset_writer.h"
#include "tools/writers/word_bubble_writer.h"
#include "tools/writers/tileset_writer.h"

namespace Tools::DataBuild {

namespace {

constexpr std::uintmax_t kMaxSourceBytes = 64u << 20;
constexpr float kMaxSoundSeconds = 60.0f;
constexpr float kMaxVideoSeconds = 30.0f;
constexpr int kMaxVideoSide = 1920;
constexpr int kMaxFps = 60;
constexpr float kSoundQuality = 0.1f;

// One rule being expanded: its words, and the checks every kind shares.
class Rule {
 public:
  // Holds references only, so a Rule must not outlive the line and folder it was made from;
  // ExpandRule keeps it on the stack for one call.
  Rule(Manifest& manifest, const ManifestLine& line, const std::filesystem::path& folder)
      : m_manifest(manifest), m_line(line), m_folder(folder) {}

  // Manifest::Parse skips empty lines and stores the first word as an argument whatever it holds,
  // so index 0 exists.
  const std::string& Kind() const { return m_line.arguments[0]; }
  std::size_t Count() const { return m_line.arguments.size() - 1; }
  // Counts from the word after the kind and checks no bounds, so ExpectCount has to pass first.
  const std::string& Arg(std::size_t i) const { return m_line.arguments[i + 1]; }
  const ManifestLine& Line() const { return m_line; }
  const std::filesystem::path& Folder() const { return m_folder; }
  Manifest& Owner() { return m_manifest; }

  // Answers false so that a check can record its message and fail in one statement, and so that
  // checks can be chained with ||.
  bool Fail(const std::string& message) {
    m_manifest.Error(m_line.where, message);
    return false;
  }
  bool ExpectCount(std::size_t least, std::size_t most) {
    if (Count() >= least && Count() <= most) return true;
    // The message knows two forms, an exact count and "or more"; a kind with a real upper limit
    // above its lower one would need a third.
    return Fail("'" + Kind() + "' takes " +
                (least == most ? std::to_string(least) : std::to_string(least) + " or more") + " arguments, not " +
                std::to_string(Count()));
  }
  bool OnlyOptions(std::set<std::string> allowed) {
    for (const auto& [key, value] : m_line.options) {
      // An unknown option is an error, so a misspelt one is not silently ignored. The map is
      // sorted, so the first unknown key by name is the one reported.
      if (!allowed.count(key)) return Fail("'" + Kind() + "' has no option '" + key + "'");
    }
    return true;
  }
  // Null when the option was not given; an option given as "key=" yields an empty string instead.
  const std::string* Option(const std::string& key) const {
    const auto it = m_line.options.find(key);
    return it == m_line.options.end() ? nullptr : &it->second;
  }
  bool Name(const std::string& name, std::string_view extension) {
    if (IsValidOutputName(name, extension)) return true;
    return Fail("'" + name + "' is not a lower-case file name ending in " + std::string(extension));
  }
  bool FloatOption(const std::string& key, float least, float most, float& value) {
    const std::string* text = Option(key);
    // An absent option succeeds and leaves value alone, so the caller's default stands.
    if (!text) return true;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be used up, which refuses "1.5x". "nan" parses but fails both
    // comparisons, so it is refused as well.
    if (error == std::errc() && end == text->data() + text->size() && value >= least && value <= most) return true;
    return Fail(key + "=" + *text + " is not a number from " + Format(least) + " to " + Format(most));
  }
  bool IntOption(const std::string& key, int least, int most, int& value) {
    const std::string* text = Option(key);
    if (!text) return true;
    return ParseInt(key, *text, least, most, value);
  }
  bool ParseInt(const std::string& what, std::string_view text, int least, int most, int& value) {
    // The number may already be stored in value when the range test fails, so a caller must give
    // up on false and not go on with its old default.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= least && value <= most) return true;
    return Fail(what + " '" + std::string(text) + "' is not a whole number from " + std::to_string(least) + " to " +
                std::to_string(most));
  }
  std::string Recipe() const {
    std::string recipe;
    for (const auto& word : m_line.arguments) recipe += word + ' ';
    // Options come out of the map sorted by key, so changing their order on the line does not
    // change the recipe and makes no file stale; changing the order of the arguments does.
    for (const auto& [key, value] : m_line.options) recipe += key + '=' + value + ' ';
    return recipe;
  }
  void Add(const std::string& output, std::string recipe, std::vector<std::filesystem::path> inputs,
           std::function<std::vector<std::uint8_t>()> build) {
    // The job takes the line's position along, which AddJob needs to report two rules that make
    // the same output.
    m_manifest.AddJob(Job{output, m_line.where, std::move(recipe), std::move(inputs), std::move(build)});
  }

 private:
  static std::string Format(float value) {
    // to_string writes six decimals: 0.01 becomes "0.010000" and is cut to "0.01"; 60 becomes
    // "60.000000", where the point stops the loop before it can eat the 0 of 60.
    std::string text = std::to_string(value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
  }

  Manifest& m_manifest;
  const ManifestLine& m_line;
  const std::filesystem::path& m_folder;
};

// Fatal inside a job: the file has been checked when the manifest was read, so
// a failure here means it changed or vanished under the builder.
std::vector<std::uint8_t> ReadSourceOrDie(const std::filesystem::path& path) {
  auto bytes = ReadWholeFile(path, kMaxSourceBytes);
  if (!bytes) {
    std::fprintf(stderr, "velora_databuild: cannot read '%s'\n", path.c_str());
    // A job has no Rule to report to, so this ends the whole program.
    std::exit(1);
  }
  return std::move(*bytes);
}

// A source file a rule names, resolved in the manifest's folder and read; nothing
// (and the rule failed) when the name leaves the folder or the file is unreadable.
std::optional<std::vector<std::uint8_t>> ReadSource(Rule& rule, const std::string& name,
                                                    std::filesystem::path& source) {
  // source is set before the file is read, so the message below can show the resolved path and not
  // just the name from the line.
  if (!rule.Owner().ResolveSource(rule.Line(), rule.Folder(), name, source)) return std::nullopt;
  auto bytes = ReadWholeFile(source, kMaxSourceBytes);
  if (!bytes) rule.Fail("cannot read '" + source.string() + "'");
  return bytes;
}

// The source a rule's from=FILE names, as ReadSource; the rule fails without the option.
std::optional<std::vector<std::uint8_t>> ReadFromSource(Rule& rule, std::filesystem::path& source) {
  const std::string* from = rule.Option("from");
  if (!from) {
    rule.Fail("'" + rule.Kind() + "' needs from=FILE");
    return std::nullopt;
  }
  return ReadSource(rule, *from, source);
}

// include FILE: the rules of another manifest file.
void Include(Rule& rule) {
  if (!rule.ExpectCount(1, 1) || !rule.OnlyOptions({})) return;
  std::filesystem::path path;
  // The other manifest is expanded here and now, so its jobs come before those of the lines that
  // follow. Its own paths resolve against its own folder.
  if (rule.Owner().ResolveSource(rule.Line(), rule.Folder(), rule.Arg(0), path)) rule.Owner().Include(rule.Line(), path);
}

// font NAME.ttf from=FILE: a copy of a font of the system's font folder.
void Font(Rule& rule) {
  if (!rule.ExpectCount(1, 1) || !rule.OnlyOptions({"from"}) || !rule.Name(rule.Arg(0), ".ttf")) return;
  const std::string* from = rule.Option("from");
  // ResolveSource cannot be used here, since the font folder lies outside the manifest's. A plain
  // file name is asked for instead: not empty, no '/' and not "..".
  if (!from || from->empty() || from->find('/') != std::string::npos || *from == "..") {
    rule.Fail("'font' needs from=FILE, a file name in " + rule.Owner().GetSettings().fontFolder.string());
    return;
  }
  const std::filesystem::path source = rule.Owner().GetSettings().fontFolder / *from;
  std::error_code error;
  // The form with an error code does not throw; a folder that cannot be examined is reported like
  // a font that is missing.
  if (!std::filesystem::is_regular_file(source, error)) {
    rule.Fail("font '" + source.string() + "' does not exist (install fonts-dejavu-core)");
    return;
  }
  // Only the font's existence has been checked; its bytes are read when the job runs.
  rule.Add(rule.Arg(0), rule.Recipe(), {source}, [source] { return ReadSourceOrDie(source); });
}

// text NAME.loctext from=FILE: a text table from its readable source.
void Text(Rule& rule) {
  if (!rule.ExpectCount(1, 1) || !rule.OnlyOptions({"from"}) || !rule.Name(rule.Arg(0), ".loctext")) return;
  std::filesystem::path source;
  const auto bytes = ReadFromSource(rule, source);
  if (!bytes) return;
  // Shared, because std::function copies its closure: the copies then point at one table instead
  // of each holding their own.
  auto table = std::make_shared<LocTextSource>();
  std::vector<std::string> errors;
  if (!ParseTextTableSource(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                            source.string(), *table, errors)) {
    for (const auto& error : errors) rule.Owner().Error(rule.Line().where, error);
    return;
  }
  rule.Add(rule.Arg(0), rule.Recipe(), {source}, [table] { return WriteLocText(*table); });
}

void AddSound(Rule& rule, SoundStyle style, const std::string& name, float seconds) {
  if (!rule.Name(name, ".ogg")) return;
  // Rule::Recipe would name every sound on the line. This one holds just its own name, style and
  // length, so adding a sound to a line leaves the recipes of the others as they were. With
  // seconds=0.5 the recipe of jump.ogg ends in "jump.ogg 0.500000".
  const std::string recipe = std::string("sound ") + SoundStyleName(style) + ' ' + name + ' ' + std::to_string(seconds);
  rule.Add(name, recipe, {}, [style, name, seconds] {
    return EncodeOggVorbis(MakeStyledSound(style, name, seconds), kSoundQuality);
  });
}

bool SoundStyleArgument(Rule& rule, SoundStyle& style, float& seconds) {
  const auto parsed = ParseSoundStyle(rule.Arg(0));
  if (!parsed) return rule.Fail("'" + rule.Arg(0) + "' is no sound style (effect, jingle, music, voice, silence)");
  style = *parsed;
  // A given length is at least 0.01, so 0 reaches MakeStyledSound only when the option is absent.
  seconds = 0.0f;
  return rule.FloatOption("seconds", 0.01f, kMaxSoundSeconds, seconds);
}

// sound STYLE NAME.ogg... [seconds=S]: generated sounds, pitch from each name.
void Sound(Rule& rule) {
  // At least the style and one name; there is no upper limit.
  if (!rule.ExpectCount(2, SIZE_MAX) || !rule.OnlyOptions({"seconds"})) return;
  SoundStyle style;
  float seconds;
  if (!SoundStyleArgument(rule, style, seconds)) return;
  // Starts at 1, as argument 0 is the style. A bad name is reported and the remaining sounds are
  // still added.
  for (std::size_t i = 1; i < rule.Count(); ++i) AddSound(rule, style, rule.Arg(i), seconds);
}

// sounds STYLE LIST.txt [seconds=S]: the same for every name of a list file (one a line, # comments).
void Sounds(Rule& rule) {
  if (!rule.ExpectCount(2, 2) || !rule.OnlyOptions({"seconds"})) return;
  SoundStyle style;
  float seconds;
  if (!SoundStyleArgument(rule, style, seconds)) return;
  std::filesystem::path source;
  // The list is not an input of the sound jobs: it decides which jobs exist, not what their bytes
  // are, and is read anew with the manifest. A new name in it therefore leaves the other sounds up
  // to date.
  const auto bytes = ReadSource(rule, rule.Arg(1), source);
  if (!bytes) return;
  LineReader lines(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  std::string_view line;
  std::vector<std::string> words;
  while (lines.Next(line)) {
    line = line.substr(0, line.find('#'));
    // Blank and comment lines give no words and pass. An open quote or a second word is reported
    // with the list's own line number, and reading goes on to find further faults.
    if (!SplitWords(line, words) || words.size() > 1) {
      rule.Fail(source.string() + ":" + std::to_string(lines.LineNumber()) + ": expected one file name");
      continue;
    }
    if (!words.empty()) AddSound(rule, style, words[0], seconds);
  }
}

// video NAME.ogv [size=WxH] [fps=N] [seconds=S] [audio=yes|no] [label=TEXT] [quality=Q]
void Video(Rule& rule) {
  if (!rule.ExpectCount(1, 1) || !rule.OnlyOptions({"size", "fps", "seconds", "audio", "label", "quality"}) ||
      !rule.Name(rule.Arg(0), ".ogv")) {
    return;
  }
  VideoClip clip;
  const std::string& name = rule.Arg(0);
  // The default label is the name without ".ogv"; the name check above has made sure that these
  // four characters are there. label= replaces it further down.
  clip.label = name.substr(0, name.size() - 4);
  if (const std::string* size = rule.Option("size")) {
    const std::size_t x = size->find('x');
    if (x == std::string::npos) {
      rule.Fail("size=" + *size + " is not WIDTHxHEIGHT");
      return;
    }
    // "640x360" splits at its first 'x' into "640" and "360"; a second 'x' stays in the height and
    // fails there as no whole number.
    if (!rule.ParseInt("width", std::string_view(*size).substr(0, x), 16, kMaxVideoSide, clip.width) ||
        !rule.ParseInt("height", std::string_view(*size).substr(x + 1), 16, kMaxVideoSide, clip.height)) {
      return;
    }
    // 4:2:0 keeps one colour sample for each 2 by 2 pixels, so an odd side would leave half a
    // sample.
    if (clip.width % 2 != 0 || clip.height % 2 != 0) {
      rule.Fail("size=" + *size + " must be even both ways for 4:2:0 pictures");
      return;
    }
  }
  // clip starts with its own defaults, and an option that is not given leaves its field untouched.
  if (!rule.IntOption("fps", 1, kMaxFps, clip.fpsNumerator) ||
      !rule.FloatOption("seconds", 0.1f, kMaxVideoSeconds, clip.seconds) ||
      !rule.IntOption("quality", 0, 63, clip.quality)) {
    return;
  }
  if (const std::string* audio = rule.Option("audio")) {
    if (*audio != "yes" && *audio != "no") {
      rule.Fail("audio=" + *audio + " is neither yes nor no");
      return;
    }
    clip.withAudio = *audio == "yes";
  }
  if (const std::string* label = rule.Option("label")) clip.label = *label;
  rule.Add(name, rule.Recipe(), {}, [clip] { return EncodeOggTheora(clip); });
}

// typeset NAME.tyb: the game's ground, platform, slope and hazard cell types.
void Typeset(Rule& rule) {
  if (!rule.ExpectCount(1, 1) || !rule.OnlyOptions({}) || !rule.Name(rule.Arg(0), ".tyb")) return;
  // No inputs: the types come from the program itself, so a change to them shows in the builder's
  // hash and not in the recipe.
  rule.Add(rule.Arg(0), rule.Recipe(), {}, [] { return Tools::WriteTypeset(Tools::StandardTypes()); });
}

// A rule NAME.EXT from=FILE whose readable source a parser turns into Source.
template <typename Source>
void FromSource(Rule& rule, std::string_view extension,
                bool (*parse)(std::string_view, const std::string&, Source&, std::vector<std::string>&),
                std::vector<std::uint8_t> (*write)(const Source&)) {
  // The shared path of the kinds with a single source and a single output. Parsing happens now,
  // while the manifest is read, so a faulty source stops the run before anything is written; only
  // the writing waits for the job.
  if (!rule.ExpectCount(1, 1) || !rule.OnlyOptions({"from"}) || !rule.Name(rule.Arg(0), extension)) return;
  std::filesystem::path source;
  const auto bytes = ReadFromSource(rule, source);
  if (!bytes) return;
  auto parsed = std::make_shared<Source>();
  std::vector<std::string> errors;
  if (!parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), source.string(), *parsed,
             errors)) {
    for (const auto& error : errors) rule.Owner().Error(rule.Line().where, error);
    return;
  }
  // write is a plain function pointer and parsed is shared, so the closure stays valid after this
  // call returns.
  rule.Add(rule.Arg(0), rule.Recipe(), {source}, [parsed, write] { return write(*parsed); });
}

// tileset NAME.tsb from=FILE: sample tiles drawn from their list.
void Tileset(Rule& rule) { FromSource<TilesetSource>(rule, ".tsb", ParseTilesetSource, WriteTileset); }

// layer NAME.lyb from=FILE: a layer file from its text map.
void Layer(Rule& rule) { FromSource<LayerSource>(rule, ".lyb", ParseLayerSource, WriteLayerFile); }

// level NAME.scn from=FILE: a scene and every layer file it names, joined from their
// text maps; the level's objects go to its first layer, its zones to its last playfield.
// Every fault is found before any job exists, so a bad level writes no file at all.
void Level(Rule& rule) {
  if (!rule.ExpectCount(1, 1) || !rule.OnlyOptions({"from"}) || !rule.Name(rule.Arg(0), ".scn")) return;
  std::filesystem::path source;
  const auto bytes = ReadFromSource(rule, source);
  if (!bytes) return;
  const SourceReader reader = DiskSourceReader();
  // Collects the files the level is built from: the level source, each layer file and, through
  // ReadSourceLines, what they include. All the jobs below get the full list, because joining lets
  // the level's text change its layer files too.
  std::vector<std::filesystem::path> inputs{source};
  std::vector<SourceLine> lines;
  std::vector<std::string> errors;
  bool good = ReadSourceLines(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                              source.string(), rule.Folder(), &reader, lines, errors, &inputs);
  auto level = std::make_shared<LevelSource>();
  // The call stands before "&& good" so that it runs even after a failed read and adds its own
  // errors; the other way round it would be skipped. The same holds for the calls in the loop.
  good = ParseLevelLines(lines, source.string(), *level, errors) && good;
  // One map for each scene entry, unused ones too, so index i means the same layer in
  // level->layers, layers and placed.
  auto layers = std::make_shared<std::vector<LayerSource>>(level->layers.size());
  std::vector<std::vector<PlacedObject>> placed(level->layers.size());
  // A copy from before the loop: layers are read only if the level itself parsed, but a fault in
  // one layer, which clears good, does not keep the next ones from being checked.
  const bool parsed = good;
  for (std::size_t i = 0; parsed && i < level->layers.size(); ++i) {
    const LevelLayer& layer = level->layers[i];
    if (layer.entry.layerName.empty()) continue;
    // A layer written inside the level already has its lines in body; where stands in for the file
    // name.
    if (layer.from.empty()) {
      good = ParseLayerLines(layer.body, layer.where, (*layers)[i], placed[i], errors) && good;
      continue;
    }
    const std::filesystem::path path = rule.Folder() / layer.from;
    const auto text = ReadWholeFile(path, kMaxSourceBytes);
    if (!text) {
      errors.push_back(layer.where + ": cannot read '" + path.string() + "'");
      good = false;
      continue;
    }
    inputs.push_back(path);
    std::vector<SourceLine> layerLines;
    good = ReadSourceLines(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), path.string(),
                           rule.Folder(), &reader, layerLines, errors, &inputs) &&
           good;
    good = ParseLayerLines(layerLines, path.string(), (*layers)[i], placed[i], errors) && good;
  }
  // Runs only when every map has parsed, since it joins and checks them together. It changes the
  // layers, so it must come before the jobs that write them.
  if (good) good = FinishLevel(*level, *layers, placed, errors);
  std::vector<SceneEntry> entries;
  // Unused entries are passed on as well, which keeps the position of the later ones in the scene.
  for (const LevelLayer& layer : level->layers) entries.push_back(layer.entry);
  auto scene = std::make_shared<std::vector<std::uint8_t>>();
  std::string problem;
  // The scene's bytes are made now and not in the job, so that a refusal by WriteScene is still an
  // error of the manifest. The job merely hands them out.
  if (good && !WriteScene(entries, *scene, &problem)) {
    errors.push_back(source.string() + ": " + problem);
    good = false;
  }
  if (!good) {
    // A message from the sources gets the manifest line in front, so it shows both the rule and
    // the place of the fault.
    for (const auto& error : errors) rule.Owner().Error(rule.Line().where, error);
    return;
  }
  rule.Add(rule.Arg(0), rule.Recipe(), inputs, [scene] { return *scene; });
  for (std::size_t i = 0; i < level->layers.size(); ++i) {
    const std::string& name = level->layers[i].entry.layerName;
    if (name.empty()) continue;
    // The layer's name is added to the recipe to tell the level's files apart. The jobs share one
    // set of joined layers, and each writes its own index.
    rule.Add(name, rule.Recipe() + name, inputs, [layers, i] { return WriteLayerFile((*layers)[i]); });
  }
}

// Limits the figure's width and height, and also how far a shape's corner may lie from the origin
// on either side.
constexpr int kMaxFigureSide = 512;
constexpr int kMaxBankFrames = 256;

// L,T,R,B in world pixels from the frame origin, y down.
bool ParseBankRect(Rule& rule, const std::string& key, std::optional<Tools::BankRect>& out) {
  const std::string* text = rule.Option(key);
  // An absent shape is no error; out stays empty.
  if (!text) return true;
  int values[4];
  std::string_view rest = *text;
  for (int i = 0; i < 4; ++i) {
    // The first three numbers must end at a comma and the fourth takes all that is left.
    // "-8,-40,8,0" gives -8, -40, 8 and 0, while in "1,2,3,4,5" the fourth piece is "4,5", which
    // ParseInt refuses.
    const std::size_t comma = i < 3 ? rest.find(',') : rest.size();
    if (comma == std::string_view::npos) return rule.Fail(key + "=" + *text + " is not LEFT,TOP,RIGHT,BOTTOM");
    if (!rule.ParseInt(key, rest.substr(0, comma), -kMaxFigureSide, kMaxFigureSide, values[i])) return false;
    rest = comma < rest.size() ? rest.substr(comma + 1) : std::string_view();
  }
  // y grows downwards, so top is the smaller number. Equal sides pass, which allows a shape
  // without width or height.
  if (values[0] > values[2] || values[1] > values[3]) {
    return rule.Fail(key + "=" + *text + ": left must not pass right, nor top bottom");
  }
  out = Tools::BankRect{values[0], values[1], values[2], values[3]};
  return true;
}

// bank NAME.anb [figure=person|coin|ball|block|spark|star] [colour=RRGGBB] [size=WxH] [frames=N]
//   [origin=feet|centre|top] [body=L,T,R,B] [attack=L,T,R,B] [attack_frames=A-B] [hurt=L,T,R,B]
//   [labels=A,B,...]  one text per frame shown instead of the name and frame number
//   [plain=yes|no]    the figure alone, no text at all
void Bank(Rule& rule) {
  if (!rule.ExpectCount(1, 1) ||
      !rule.OnlyOptions({"figure", "colour", "size", "frames", "origin", "body", "attack", "attack_frames", "hurt",
                         "labels", "plain"}) ||
      !rule.Name(rule.Arg(0), ".anb")) {
    return;
  }
  Tools::FigureBank spec;
  spec.name = rule.Arg(0);
  if (const std::string* figure = rule.Option("figure")) {
    const auto parsed = Tools::ParseFigure(*figure);
    if (!parsed) {
      rule.Fail("figure=" + *figure + " is none of person, coin, ball, block, spark, star");
      return;
    }
    spec.figure = *parsed;
  }
  if (const std::string* colour = rule.Option("colour")) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(colour->data(), colour->data() + colour->size(), value, 16);
    // All six digits are required, and from_chars in base 16 takes neither '#' nor "0x": FF8000 is
    // right, while F80 is too short.
    if (colour->size() != 6 || error != std::errc() || end != colour->data() + colour->size()) {
      rule.Fail("colour=" + *colour + " is not six hex digits RRGGBB");
      return;
    }
    spec.colour = value;
  }
  if (const std::string* size = rule.Option("size")) {
    const std::size_t x = size->find('x');
    if (x == std::string::npos) {
      rule.Fail("size=" + *size + " is not WIDTHxHEIGHT");
      return;
    }
    if (!rule.ParseInt("width", std::string_view(*size).substr(0, x), 1, kMaxFigureSide, spec.width) ||
        !rule.ParseInt("height", std::string_view(*size).substr(x + 1), 1, kMaxFigureSide, spec.height)) {
      return;
    }
  }
  // Must come before attack_frames and labels, which are both checked against spec.frames.
  if (!rule.IntOption("frames", 1, kMaxBankFrames, spec.frames)) return;
  if (const std::string* plain = rule.Option("plain")) {
    if (*plain != "yes" && *plain != "no") {
      rule.Fail("plain=" + *plain + " is neither yes nor no");
      return;
    }
    spec.plain = *plain == "yes";
  }
  if (const std::string* origin = rule.Option("origin")) {
    if (*origin != "feet" && *origin != "centre" && *origin != "top") {
      rule.Fail("origin=" + *origin + " is none of feet, centre, top");
      return;
    }
    // "centre" has no flag of its own: it is the case where both are false.
    spec.originAtFeet = *origin == "feet";
    spec.originAtTop = *origin == "top";
  }
  // The slots are fixed by position: 0 body, 1 attack, 2 hurt.
  if (!ParseBankRect(rule, "body", spec.shapes[0]) || !ParseBankRect(rule, "attack", spec.shapes[1]) ||
      !ParseBankRect(rule, "hurt", spec.shapes[2])) {
    return;
  }
  if (const std::string* frames = rule.Option("attack_frames")) {
    const std::size_t dash = frames->find('-');
    if (dash == std::string::npos) {
      rule.Fail("attack_frames=" + *frames + " is not FIRST-LAST");
      return;
    }
    // Frames count from 0 and the last one is included. The first is parsed before the last
    // because it is the lower limit of it: in a bank of 6 frames, 2-4 and 3-3 pass, while 4-2 and
    // 2-6 fail.
    if (!rule.ParseInt("attack_frames", std::string_view(*frames).substr(0, dash), 0, spec.frames - 1,
                       spec.attackFirst) ||
        !rule.ParseInt("attack_frames", std::string_view(*frames).substr(dash + 1), spec.attackFirst,
                       spec.frames - 1, spec.attackLast)) {
      return;
    }
  }
  if (const std::string* labels = rule.Option("labels")) {
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = labels->find(',', start);
      // Empty pieces are kept: "A,,B" names three frames, the middle one with an empty text, and a
      // comma at the end adds one more empty label.
      spec.labels.push_back(labels->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // Checked only when labels= is given. One text for each frame is required, so a forgotten
    // comma is caught here and does not shift the later labels.
    if (static_cast<int>(spec.labels.size()) != spec.frames) {
      rule.Fail("labels= names " + std::to_string(spec.labels.size()) + " frames, the bank has " +
                std::to_string(spec.frames));
      return;
    }
  }
  // The closure holds a copy of spec, so the figures are drawn when the job runs and not while the
  // manifest is read.
  rule.Add(rule.Arg(0), rule.Recipe(), {}, [spec] { return Tools::WriteAnimBank(Tools::DrawFigureBank(spec)); });
}

// wordbubble NAME.anb: the speech bubble's bank (opening, open, tail).
void WordBubble(Rule& rule) {
  if (!rule.ExpectCount(1, 1) || !rule.OnlyOptions({}) || !rule.Name(rule.Arg(0), ".anb")) return;
  // Drawn by the program alone, so like the typeset it has no inputs.
  rule.Add(rule.Arg(0), rule.Recipe(), {}, [] { return Tools::WriteAnimBank(Tools::DrawWordBubbleBank()); });
}

struct RuleKind {
  const char* name;
  const char* usage;
  // Adds jobs or records errors through the Rule; it returns nothing, as the manifest holds the
  // outcome.
  void (*expand)(Rule&);
};

// The one place where a kind is registered: ExpandRule and RuleUsages both walk this table, so a
// new kind needs its function and a row here. Names must differ, as the first match is taken.
constexpr RuleKind kRuleKinds[] = {
    {"include", "FILE", Include},
    {"font", "NAME.ttf from=FILE", Font},
    {"text", "NAME.loctext from=FILE", Text},
    {"sound", "STYLE NAME.ogg... [seconds=S]", Sound},
    {"sounds", "STYLE LIST.txt [seconds=S]", Sounds},
    {"video", "NAME.ogv [size=WxH] [fps=N] [seconds=S] [audio=yes|no] [label=TEXT] [quality=0..63]", Video},
    {"typeset", "NAME.tyb", Typeset},
    {"tileset", "NAME.tsb from=FILE", Tileset},
    {"layer", "NAME.lyb from=FILE", Layer},
    {"level", "NAME.scn from=FILE", Level},
    {"bank",
     "NAME.anb [figure=person|coin|ball|block|spark|star] [colour=RRGGBB] [size=WxH] [frames=N] [origin=feet|centre|top] "
     "[body=L,T,R,B] [attack=L,T,R,B] [attack_frames=A-B] [hurt=L,T,R,B] [plain=yes|no]",
     Bank},
    {"wordbubble", "NAME.anb", WordBubble},
};

}  // namespace

void ExpandRule(Manifest& manifest, const ManifestLine& line, const std::filesystem::path& folder) {
  Rule rule(manifest, line, folder);
  for (const RuleKind& kind : kRuleKinds) {
    if (rule.Kind() == kind.name) {
      kind.expand(rule);
      return;
    }
  }
  // Reached when no row matched; a line is never dropped without a message.
  rule.Fail("unknown kind '" + rule.Kind() + "'");
}

std::vector<std::string> RuleUsages() {
  std::vector<std::string> usages;
  // Gives lines such as "typeset NAME.tyb", in the table's order, for the program's usage text.
  for (const RuleKind& kind : kRuleKinds) usages.push_back(std::string(kind.name) + ' ' + kind.usage);
  return usages;
}

}  // namespace Tools::DataBuild
