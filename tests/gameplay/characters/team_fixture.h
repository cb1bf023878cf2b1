// The player team over small generated levels: every character bank written from
// its sequence table's layout, tones for every sound the team references, input
// through the fake backend and the game flow in a state of the test's choice.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../entities/gameplay_fixtures.h"
#include "engine/bank_fixture.h"
#include "gameplay/characters/character_banks.h"
#include "gameplay/characters/girl.h"
#include "gameplay/characters/nibbet_sequences.h"
#include "gameplay/characters/oriska_sequences.h"
#include "gameplay/characters/outfit_bank_name.h"
#include "gameplay/characters/peliane_sequences.h"
#include "gameplay/characters/sabeth_sequences.h"
#include "gameplay/characters/tamsel_sequences.h"
#include "gameplay/characters/velora_player.h"
#include "gameplay/input/game_action_map.h"
#include "platform/audio/mixer.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/gamesound/voice_lines.h"
#include "runtime/input/fake_backend.h"
#include "runtime/flow/enter_state.h"
#include "runtime/input/input.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/save/memory_save_storage.h"
#include "runtime/save/save_data.h"
#include "runtime/sound/sound.h"
#include "tools/writers/ogg_vorbis_writer.h"

namespace TeamTest {

using GameplayTest::Px;

// A bank that holds what a layout asks for: every frame the body and hurt boxes,
// the attack box on the attack range only.
inline Tools::Bank LayoutBank(const CharacterFrames::BankLayout& layout, std::uint32_t colour) {
  // The figure is a plain 16 by 32 block in the given colour; what matters to the tests is the
  // frame count and the boxes.
  Tools::FigureBank spec;
  spec.name = "test";
  spec.figure = Tools::Figure::kBlock;
  spec.colour = colour;
  spec.width = 16;
  spec.height = 32;
  spec.frames = layout.frameCount;
  // Boxes are left, top, right, bottom in pixels from the point between her feet. This one makes a
  // character 12 px wide and 30 px high, the size that the ledge and ceiling tests calculate with.
  // The second box reaches forward from 4 to 20 for attacks.
  spec.shapes[0] = Tools::BankRect{-6, -30, 6, 0};
  spec.shapes[1] = Tools::BankRect{4, -26, 20, -8};
  spec.shapes[2] = Tools::BankRect{-7, -31, 7, 0};
  spec.attackFirst = layout.attackFirst;
  spec.attackLast = layout.attackLast;
  return Tools::DrawFigureBank(spec);
}

// Sounds the team and its characters take references on.
inline std::vector<int> TeamSounds() {
  return {84,   85,   86,   87,   1339, 1687, 1688, 1694, 1695, 1696, 43,   44,   45,   46,   47,   48,
          49,   33,   1692, 73,   1721, 1718, 1719, 1716, 1723, 1358, 1359, 1360, 1354, 1355, 1361,
          SetVOSound(Girl::kGameOverVoice)};
}

// Brings up what a real team needs without a game folder, a sound device or a save file. The order
// matters: files are written first, then sound, input and saved progress start, and last the game
// flow enters a plain state. Derived fixtures make their team after this SetUp and release it
// before this TearDown.
class TeamFixture : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    // One short tone serves for all the sounds; the tests need the files to load, not to differ.
    const auto tone = Tools::EncodeOggVorbis(Tools::MakeTone(440.0f, 0.1f));
    for (int sound : TeamSounds()) Write(GameSound::GetSoundName(sound), std::string(tone.begin(), tone.end()));
    char name[K2d::kAnimBankNameSize];
    // One count covers all four girls, and the name buffer is reused for each bank. Adding i to
    // the base colour gives each outfit a bank with different contents.
    for (int i = 0; i < TamselSequences::kOutfitCount; ++i) {
      FormatOutfitBankName(name, TamselSequences::kOutfitBankFormat, i);
      WriteBank(name, LayoutBank(TamselSequences::kLayout, 0x300000u + static_cast<std::uint32_t>(i)));
      FormatOutfitBankName(name, PelianeSequences::kOutfitBankFormat, i);
      WriteBank(name, LayoutBank(PelianeSequences::kLayout, 0x003000u + static_cast<std::uint32_t>(i)));
      FormatOutfitBankName(name, OriskaSequences::kOutfitBankFormat, i);
      WriteBank(name, LayoutBank(OriskaSequences::kLayout, 0x300030u + static_cast<std::uint32_t>(i)));
      FormatOutfitBankName(name, OriskaSequences::kRopeBankFormat, i);
      WriteBank(name, EngineTest::SmallBank(1));
      FormatOutfitBankName(name, SabethSequences::kOutfitBankFormat, i);
      WriteBank(name, LayoutBank(SabethSequences::kLayout, 0x303000u + static_cast<std::uint32_t>(i)));
    }
    // The cat has its own loop because its banks are counted separately from its outfits: two
    // outfits share bank 0.
    for (int i = 0; i < NibbetSequences::kBankCount; ++i) {
      FormatOutfitBankName(name, NibbetSequences::kOutfitBankFormat, i);
      WriteBank(name, LayoutBank(NibbetSequences::kLayout, 0x000030u + static_cast<std::uint32_t>(i)));
    }
    WriteBank(TamselSequences::kSwordBank, EngineTest::SmallBank(TamselSequences::kSwordFrameCount));
    Sound::InitParams params;
    params.makeMixer = &Platform::MakeMixer;
    // No audio device is opened, so the tests also run on machines without one.
    params.openDevice = false;
    params.maxSamples = 8;
    params.settingsPath = "/nonexistent/vantorpc.ini";
    Sound::Init(params);
    GameSound::Init();
    Input::Init(m_backend);
    // The memory storage is put in place before the progress data is initialised, so that loading
    // never goes to a real save. Saving is then switched off as well.
    SaveData::SetStorage(&m_saveStorage);
    EepromData::Init();
    EepromData::SetSavingEnabled(false);
    Game::ResetGameFlowForTest();
    FlowTest::EnterPlainState(2);
  }
  void TearDown() override {
    Game::ResetGameFlowForTest();
    // The storage is a member of this fixture and dies with it, so the global pointer to it is
    // cleared here.
    SaveData::SetStorage(nullptr);
    Input::Shutdown();
    GameSound::Shutdown();
    Sound::Shutdown();
    BankFixture::TearDown();
  }

  // Writes the state directly into the keyboard, where it stays until written again. A test that
  // wants a real key press has to go from pressed to held to up by itself.
  void Key(int code, std::uint32_t state) { Input::GetKeyboard()->m_keys[code] = state; }
  void Release(int code) { Key(code, Input::kKeyUp); }

  MemorySaveStorage m_saveStorage;
  InputTest::FakeBackend m_backend;
  GameActionMap m_map{0};
};

// A floor row at the bottom of a level one block high and `blocks` wide.
inline std::vector<std::string> FloorRows(std::size_t columns) {
  // Sixteen rows of 8 px make one block, and the solid last row puts the floor's top at y 120.
  std::vector<std::string> rows(16, std::string(columns, '.'));
  rows[15] = std::string(columns, '#');
  return rows;
}

}  // namespace TeamTest
