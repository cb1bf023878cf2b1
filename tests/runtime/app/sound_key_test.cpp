/*
 * Checks that the sound key switches the master volume and writes its state to the settings file.
 * The fixture gives each test its own temporary folder and resets the key's state; StartSound then
 * starts the sound system on that settings path, and Stored reads the result back from disk. A
 * test that needs an existing file must write it before StartSound.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/config/profile_file.h"
#include "runtime/app/sound_key.h"
#include "runtime/sound/sound.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class SoundKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = TestSupport::MakeTempFolder("velora-soundkey");
    m_settings = (m_folder / "vantorpc.ini").string();
    Game::ResetSoundKeyForTest();
  }
  // Sound stops before its settings folder is removed.
  void TearDown() override {
    Sound::Shutdown();
    Game::ResetSoundKeyForTest();
    TestSupport::RemoveTempFolder(m_folder);
  }
  Sound::InitParams Params() const {
    Sound::InitParams params;
    params.makeMixer = &Platform::MakeMixer;
    params.openDevice = false;
    params.settingsPath = m_settings;
    return params;
  }
  void StartSound() { Sound::Init(Params()); }
  // Loads the file anew on each call, so it sees what was written and not a value held in memory.
  // The two marker texts tell a missing file from a missing key.
  std::string Stored() const {
    Platform::ProfileFile file;
    if (!file.Load(m_settings)) return "<no file>";
    return file.Get("Sound", "Volume").value_or("<no key>");
  }

  fs::path m_folder;
  std::string m_settings;
};

TEST_F(SoundKeyTest, FirstPressMutesAndWritesZeroSecondRestoresAndWritesOne) {
  StartSound();
  ASSERT_TRUE(Game::IsSoundOn());
  Game::ToggleSoundKey();
  EXPECT_FALSE(Game::IsSoundOn());
  EXPECT_FLOAT_EQ(Sound::getMixer()->MasterVolume(), 0.0f);
  EXPECT_EQ(Stored(), "0");
  Game::ToggleSoundKey();
  EXPECT_TRUE(Game::IsSoundOn());
  EXPECT_FLOAT_EQ(Sound::getMixer()->MasterVolume(), 1.0f);
  EXPECT_EQ(Stored(), "1");
}

TEST_F(SoundKeyTest, KeepsTheRestOfAHandEditedFile) {
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // sound starts.
  std::ofstream(m_settings) << "; my notes\n[Video]\nMode=1\n[Sound]\nVolume=1\nMusic=0\n";
  StartSound();
  Game::ToggleSoundKey();
  std::ifstream in(m_settings);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("; my notes"), std::string::npos);
  EXPECT_NE(text.str().find("Mode=1"), std::string::npos);
  EXPECT_NE(text.str().find("Music=0"), std::string::npos);
  EXPECT_EQ(Stored(), "0");
}

TEST_F(SoundKeyTest, AZeroInTheFileDoesNotStartTheByteOff) {
  // The byte is never read from the file: the next run starts on, so F3 mutes.
  std::ofstream(m_settings) << "[Sound]\nVolume=0\n";
  StartSound();
  EXPECT_TRUE(Game::IsSoundOn());
  // The file holds 0 before and after this press. Had the key started from the file's value, the
  // press would have turned sound on and stored 1.
  Game::ToggleSoundKey();
  EXPECT_EQ(Stored(), "0");
}

}  // namespace
