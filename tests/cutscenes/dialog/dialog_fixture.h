// The dialogue over the real pieces: a data folder with the dialogue font, the
// bubble's bank, a small dialogue table and voice lines of our own writers, under
// the dialogue stage (the fake drawing device, one draw queue, the sound pool).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cutscenes/dialog/word_bubble_banks.h"
#include "dialog_stage.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/env_main.h"
#include "runtime/base/app_flags.h"
#include "runtime/base/lookup2.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/files_fixture.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/gamesound/voice_lines.h"
#include "tools/writers/anim_bank_writer.h"
#include "tools/writers/loctext_writer.h"
#include "tools/writers/ogg_vorbis_writer.h"
#include "tools/writers/word_bubble_writer.h"

namespace DialogTest {

inline constexpr SoundId kVoice1925 = 1925;  // English; French 629
inline constexpr SoundId kFrenchVoice1925 = 629;
inline constexpr SoundId kVoice1930 = 1930;
inline constexpr const char* kTable = "dialogs.loctext";

// Words of a pangram, cut to 90 characters.
inline std::string NinetyCharacters() {
  std::string text;
  while (text.size() < 90) text += "The quick brown fox jumps over the lazy dog. ";
  text.resize(89);
  return text + ".";
}

class DialogFixture : public TestSupport::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    g_appActive = 1;
    // A death test's child finds the folder of its parent already filled.
    std::filesystem::copy_file(std::filesystem::path(VELORA_TEST_DATA_DIR) / "consolas.ttf", m_folder / "consolas.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    WriteBubbleBank(Tools::WordBubbleSpec());
    WriteTable();
    static const auto s_voice = Tools::EncodeOggVorbis(Tools::MakeTone(440.0f, 3.0f));
    for (SoundId id : {kVoice1925, kFrenchVoice1925, kVoice1930}) WriteBytes(GameSound::GetSoundName(id), s_voice);
    m_stage.emplace(0);
    m_env = std::make_unique<Qex::EnvMain>();
    m_env->SetCamera(new K2d::Camera());
  }
  void TearDown() override {
    m_env.reset();
    m_stage.reset();
    DataFolderTest::TearDown();
  }

  void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    Write(name, std::string(bytes.begin(), bytes.end()));
  }
  void WriteBubbleBank(const Tools::WordBubbleSpec& spec) {
    WriteBytes(WordBubble::kBank, Tools::WriteAnimBank(Tools::DrawWordBubbleBank(spec)));
  }
  // Keys of English and French texts.
  void WriteTable() {
    Tools::LocTextSource source;
    source.languages = {"English", "French", "Italian", "German", "Spanish", "Dutch"};
    for (const auto& [key, english, french] : m_rows) source.entries.push_back({key, {english, french, "", "", "", ""}});
    WriteBytes(kTable, Tools::WriteLocText(source));
  }

  SpDrawManager& Queue() { return m_stage->Queue(); }
  static void SoundFrame() { DialogStage::SoundFrame(); }
  static std::uint32_t EnglishKey() { return LanguageKey(0); }
  static std::uint32_t FrenchKey() { return LanguageKey(1); }

  struct Row {
    std::string key, english, french;
  };
  std::vector<Row> m_rows = {
      {"Ninety", NinetyCharacters(), "Quatre-vingt-dix"},
      {"Short", "Hi.", "Salut."},
      {"Pages", "One two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
                "seventeen eighteen nineteen twenty", "Un deux trois"},
  };
  std::optional<DialogStage> m_stage;
  std::unique_ptr<Qex::EnvMain> m_env;
};

}  // namespace DialogTest
