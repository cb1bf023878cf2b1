/*
 * Checks the table of sound file names and the step that turns an English voice id into the same
 * line in another language. The six language blocks hold the same lines in the same order, so a
 * translated id is the block's start plus the line's offset from the English start.
 * SetVoiceLanguage() stores that start in a global which SetVOSound() reads, so tests that change
 * it put English back afterwards. The last test compares the table with the lists from which the
 * sample data is built.
 */
#include "runtime/gamesound/sound_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/death.h"
#include "runtime/gamesound/voice_lines.h"

namespace {

using GameSound::GetSoundName;
using GameSound::kEnglishVoiceStart;
using GameSound::kSoundTable;
using GameSound::kVoiceLinesPerBlock;

// Offsets within a block, not sound ids: 204 is id 1928 in English and 321 in Dutch.
constexpr int kSpecialLines[] = {204, 205, 219, 220, 242, 243};

bool IsSpecialLine(int k) {
  for (int line : kSpecialLines) {
    if (line == k) return true;
  }
  return false;
}

TEST(SoundTable, EveryEntryIsALowerCaseOggNameOfItsOwn) {
  std::set<std::string> seen;
  for (SoundId id = 0; id < NUM_SOUND_EFFECTS; ++id) {
    const std::string name = GetSoundName(id);
    // The length test rejects a bare ".ogg", which would pass the ending alone.
    EXPECT_TRUE(name.size() > 4 && name.ends_with(".ogg")) << id << " " << name;
    for (char c : name) EXPECT_FALSE(c >= 'A' && c <= 'Z') << name;
    // insert() reports false in second when the name is already there, so a duplicate fails with
    // its own name.
    EXPECT_TRUE(seen.insert(name).second) << name << " twice";
  }
  EXPECT_EQ(seen.size(), 2023u);
}

// The first and last names of each run outside the voice lines, and the ids the
// game names directly.
TEST(SoundTable, RunsStartAndEndWhereTheGameExpects) {
  // These ids frame the voice blocks of 288 lines each. Dutch, for example, covers 117 to 404,
  // between 116 and 405 here. An entry added or removed anywhere before an id shifts it and fails
  // the test.
  const std::map<SoundId, std::string> expected = {
      {0, "accessgranted.ogg"},        {1, "all_coins_collected.ogg"}, {116, "drawbridge_lowered_loop.ogg"},
      {405, "e_cs1.ogg"},              {427, "f_cs9.ogg"},             {716, "g_cs1.ogg"},
      {726, "gold_coin_collected1.ogg"}, {1015, "hay_bale_broken1.ogg"}, {1033, "i_cs9.ogg"},
      {1322, "land_on_dirt.ogg"},      {1327, "level1_farm.ogg"},      {1396, "stone_broken2.ogg"},
      {1685, "switch_flipped1.ogg"},   {1709, "title_rock.ogg"},       {1723, "violin_playing_loop.ogg"},
      {2012, "water_splash1.ogg"},     {2022, "wolf_hit.ogg"},
  };
  for (const auto& [id, name] : expected) EXPECT_EQ(GetSoundName(id), name) << id;
}

// The index is what SetVoiceLanguage() takes, and it also selects the entry in kVoiceBlockStart
// and kVoicePrefix.
struct Block {
  const char* language;
  int index;
  SoundId first;
  const char* prefix;
};

class VoiceBlock : public testing::TestWithParam<Block> {
 protected:
  // The chosen language is global and would otherwise carry over into the next test.
  void TearDown() override { GameSound::SetVoiceLanguage(0); }

  // Line k of any block: its prefix and the English line without "vo_", with an
  // underscore before "pc" or "wii" on the six lines outside English.
  static std::string Expected(const Block& block, int k) {
    std::string line = std::string(kSoundTable[kEnglishVoiceStart + k]).substr(3);
    if (block.index != 0 && IsSpecialLine(k)) {
      // Searches from the end, so the platform suffix is found even if the same letters came
      // earlier. In French, "cstrainingroom1intro_11pc.ogg" becomes
      // "fvo_cstrainingroom1intro_11_pc.ogg".
      const std::size_t at = line.rfind(line.find("wii.ogg") != std::string::npos ? "wii.ogg" : "pc.ogg");
      line.insert(at, "_");
    }
    return block.prefix + line;
  }
};

TEST_P(VoiceBlock, HoldsAllLinesInEnglishOrder) {
  const Block& block = GetParam();
  EXPECT_EQ(GameSound::kVoiceBlockStart[block.index], block.first);
  EXPECT_STREQ(GameSound::kVoicePrefix[block.index], block.prefix);
  for (int k = 0; k < kVoiceLinesPerBlock; ++k) EXPECT_EQ(kSoundTable[block.first + k], Expected(block, k)) << k;
  // The runs either side belong to something else.
  const std::string before = kSoundTable[block.first - 1];
  // Both neighbours exist for all six blocks: the lowest id read is 116 and the highest 2012,
  // inside the table of 2023.
  const std::string after = kSoundTable[block.first + kVoiceLinesPerBlock];
  EXPECT_FALSE(before.starts_with(block.prefix)) << before;
  EXPECT_FALSE(after.starts_with(block.prefix)) << after;
}

TEST_P(VoiceBlock, EnglishVoiceIdsMapIntoTheChosenLanguage) {
  const Block& block = GetParam();
  GameSound::SetVoiceLanguage(block.index);
  EXPECT_EQ(g_voiceBlockStart, block.first);
  for (int k = 0; k < kVoiceLinesPerBlock; ++k) {
    // The offset from 1724 is carried over, so in Dutch 1724 + k becomes 117 + k.
    const SoundId sound = SetVOSound(kEnglishVoiceStart + k);
    EXPECT_EQ(sound, block.first + k);
    EXPECT_EQ(GetSoundName(sound), Expected(block, k)) << k;
  }
}

TEST_P(VoiceBlock, TheSixPlatformLinesKeepTheirOwnSpelling) {
  const Block& block = GetParam();
  GameSound::SetVoiceLanguage(block.index);
  const std::string p = block.prefix;
  const bool english = block.index == 0;
  // Written out in full instead of using Expected(), which derives its names from the English
  // entries and would repeat a mistake made there.
  const std::pair<int, std::string> lines[] = {
      {204, english ? "cstrainingroom1intro_11pc.ogg" : "cstrainingroom1intro_11_pc.ogg"},
      {205, english ? "cstrainingroom1intro_11wii.ogg" : "cstrainingroom1intro_11_wii.ogg"},
      {219, english ? "cstrainingroom2intro_11pc.ogg" : "cstrainingroom2intro_11_pc.ogg"},
      {220, english ? "cstrainingroom2intro_11wii.ogg" : "cstrainingroom2intro_11_wii.ogg"},
      {242, english ? "cstrainingroom3intro_16pc.ogg" : "cstrainingroom3intro_16_pc.ogg"},
      {243, english ? "cstrainingroom3intro_16wii.ogg" : "cstrainingroom3intro_16_wii.ogg"},
  };
  for (const auto& [k, name] : lines) EXPECT_EQ(GetSoundName(SetVOSound(kEnglishVoiceStart + k)), p + name);
  // Their neighbours and the lines that already had an underscore are spelled alike everywhere.
  EXPECT_EQ(GetSoundName(SetVOSound(kEnglishVoiceStart + 203)), p + "cstrainingroom1intro_11.ogg");
  EXPECT_EQ(GetSoundName(SetVOSound(kEnglishVoiceStart + 143)), p + "cslvl1nibbetpath_2_pc.ogg");
}

// Blocks do not lie in the table in index order: Dutch has index 5 but comes first, at 117, and
// English has index 0 but comes last.
INSTANTIATE_TEST_SUITE_P(Languages, VoiceBlock,
                         testing::Values(Block{"English", 0, 1724, "vo_"}, Block{"French", 1, 428, "fvo_"},
                                         Block{"Italian", 2, 1034, "ivo_"}, Block{"German", 3, 727, "gvo_"},
                                         Block{"Spanish", 4, 1397, "svo_"}, Block{"Dutch", 5, 117, "dvo_"}),
                         [](const testing::TestParamInfo<Block>& info) { return std::string(info.param.language); });

TEST(VoiceLanguage, UnknownLanguageIndexIsEnglish) {
  // German first, so that a call with 6 that merely left the language alone would show as 727
  // instead of 1724.
  GameSound::SetVoiceLanguage(3);
  GameSound::SetVoiceLanguage(6);
  EXPECT_EQ(g_voiceBlockStart, 1724);
  GameSound::SetVoiceLanguage(-1);
  EXPECT_EQ(g_voiceBlockStart, 1724);
}

TEST(SoundTableDeath, IdsOutsideTheTableAreFatal) {
  EXPECT_DEATH(GetSoundName(2023), TestSupport::Literal("sound id 2023 is outside the sound table of 2023"));
  EXPECT_DEATH(GetSoundName(-1), TestSupport::Literal("sound id -1 is outside the sound table of 2023"));
  GameSound::SetVoiceLanguage(0);
}

struct VoiceIdCase {
  const char* name;
  int language;
  SoundId englishVoice;
  const char* message;
};

// The range check works on the English id that is passed in, not just on the translated result, so
// these cases differ in which of the two is out of range.
class VoiceIdDeath : public testing::TestWithParam<VoiceIdCase> {};

// Past the table the answer itself is refused; an id outside the English run is refused
// in every language, also where its answer would still be a valid sound.
TEST_P(VoiceIdDeath, IsFatalWithItsText) {
  const VoiceIdCase& c = GetParam();
  GameSound::SetVoiceLanguage(c.language);
  EXPECT_DEATH(SetVOSound(c.englishVoice), TestSupport::Literal(c.message));
  // The fatal call ends a child process, so this one carries on with the case's language and has
  // to put English back.
  GameSound::SetVoiceLanguage(0);
}

TEST(VoiceLinesDeath, PastTheTableNamesTheCheckAndItsUnit) {
  GameSound::SetVoiceLanguage(0);
  // The fixed parts are matched literally and the line number by a pattern, so moving the check
  // within its source file does not break the test.
  EXPECT_DEATH(SetVOSound(2023),
               TestSupport::Literal("Assert( m_sound_idx < NUM_SOUND_EFFECTS )\n./src/runtime/gamesound/voice_lines line ") +
                   "[0-9]+" + TestSupport::Literal(" \nSetVOSound(): Sound index out of bounds.  Got 2023/2023 with startpoint 1724."));
  GameSound::SetVoiceLanguage(0);
}

// English 2023 stays 2023 and is past the table, which gives the first message. Dutch 2023 would
// become 2023 - 1724 + 117 = 416 and Dutch 1723 would become 116, both valid sounds, yet they are
// refused because the id is outside 1724..2011.
INSTANTIATE_TEST_SUITE_P(
    Ids, VoiceIdDeath,
    testing::Values(
        VoiceIdCase{"EnglishPastTheTable", 0, 2023,
                    "SetVOSound(): Sound index out of bounds.  Got 2023/2023 with startpoint 1724."},
        VoiceIdCase{"EnglishPastItsLines", 0, 2012, "SetVOSound(): voice line 2012 is not one of the English lines 1724..2011."},
        VoiceIdCase{"EnglishBeforeItsLines", 0, 1723, "SetVOSound(): voice line 1723 is not one of the English lines 1724..2011."},
        VoiceIdCase{"DutchPastTheLines", 5, 2023, "SetVOSound(): voice line 2023 is not one of the English lines 1724..2011."},
        VoiceIdCase{"DutchBeforeTheLines", 5, 1723, "SetVOSound(): voice line 1723 is not one of the English lines 1724..2011."},
        VoiceIdCase{"DutchFarBeforeTheTable", 5, 100, "SetVOSound(): voice line 100 is not one of the English lines 1724..2011."}),
    [](const testing::TestParamInfo<VoiceIdCase>& info) { return std::string(info.param.name); });

TEST(VoiceLines, EnglishRunEndsMapIntoDutch) {
  GameSound::SetVoiceLanguage(5);
  EXPECT_EQ(SetVOSound(1724), 117);
  // The last line has offset 2011 - 1724 = 287, and 117 + 287 = 404.
  EXPECT_EQ(SetVOSound(2011), 404);
  GameSound::SetVoiceLanguage(0);
  EXPECT_EQ(SetVOSound(1724), 1724);
  EXPECT_EQ(SetVOSound(2011), 2011);
}

// The sample data builder makes the table's files from its sound lists and the
// videos' sound tracks; together they must be the table, each name once.
std::vector<std::string> ListedNames(const std::string& file, bool soundRulesOnly) {
  std::ifstream in(std::string(VELORA_SOUND_LISTS_DIR) + "/" + file);
  // A list that cannot be opened fails here by name and yields no names, so the comparison later
  // reports its sounds as missing.
  EXPECT_TRUE(in) << file;
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    // Drops a comment. Without a '#', find() gives npos and substr() keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    if (soundRulesOnly) {
      // Reads two words, so a line counts only if it starts with "sound", and its second word is
      // skipped before names are collected.
      if (!(words >> word) || word != "sound" || !(words >> word)) continue;  // kind, then style
    }
    while (words >> word) {
      if (word.ends_with(".ogg")) names.push_back(word);
    }
  }
  return names;
}

TEST(SoundTable, SampleDataListsNameEveryEntryOnce) {
  // A multiset keeps repeats, so a name found in two lists has a count of 2 and is caught below; a
  // plain set would hide it.
  std::multiset<std::string> listed;
  for (const char* list : {"sounds/music.txt", "sounds/jingle.txt", "sounds/effect.txt", "sounds/voice.txt",
                           "sounds/voice_long.txt"}) {
    for (auto& name : ListedNames(list, false)) listed.insert(std::move(name));
  }
  for (auto& name : ListedNames("videos.txt", true)) listed.insert(std::move(name));
  const std::multiset<std::string> table(kSoundTable.begin(), kSoundTable.end());
  std::vector<std::string> missing, extra;
  for (const auto& name : table) {
    // Catches names listed twice as well as those not listed at all.
    if (listed.count(name) != 1) missing.push_back(name);
  }
  for (const auto& name : listed) {
    if (!table.count(name)) extra.push_back(name);
  }
  // The message is built only when the check fails, so front() is never called on an empty vector.
  EXPECT_TRUE(missing.empty()) << missing.size() << " not listed exactly once, first " << missing.front();
  EXPECT_TRUE(extra.empty()) << extra.size() << " listed but not in the table, first " << extra.front();
}

}  // namespace
