/*
 * Plays a sound that comes from a real file on disk through the file manager, instead of from
 * memory. The fixture writes an encoded tone into a temporary folder, starts the file manager on
 * it and then starts a sound layer with four voices. The tests check that the sound keeps the
 * record's name, size and identity, and that a null reference gives a handle without a file.
 */
#include "runtime/sound/file_ref_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/files/file_manager.h"
#include "sound_fixture.h"
#include "support/temp_folder.h"

namespace {

using Sound::Handle;

class FileRefSoundTest : public SoundTest::SoundLayer {
 protected:
  void SetUp() override {
    m_folder = TestSupport::MakeTempFolder("velora-sound");
    const auto& bytes = *SoundTest::ToneBytes(2.0f);
    std::ofstream(m_folder / "menu1.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    FileManager::SetDataFolder(m_folder.string());
    FileManager::Init();
    StartLayer(4);
  }
  void TearDown() override {
    // This override hides the base version, so the layer has to be shut down by name. It goes
    // first, while the file manager its sounds came from is still up.
    SoundLayer::TearDown();
    FileManager::Shutdown();
    TestSupport::RemoveTempFolder(m_folder);
  }
  std::filesystem::path m_folder;
};

TEST_F(FileRefSoundTest, LoadedFilePlaysAndKnowsItsRecord) {
  Handle h(Sound::MakeSoundFile(FileManager::MakeRef("menu1.ogg")));
  EXPECT_STREQ(h.GetFileName(), "menu1.ogg");
  EXPECT_EQ(h.GetFile()->Size(), SoundTest::ToneBytes(2.0f)->size());
  EXPECT_EQ(h.GetFile()->NameHash(), Sound::FileNameHash("MENU1.ogg"));
  ASSERT_EQ(h.Play(1, 0), Sound::kPlay_Started);
  EXPECT_EQ(h.GetLengthMs(), 2000);

  // A second reference to the same record counts as the same file.
  Handle again(Sound::MakeSoundFile(FileManager::MakeRef("menu1.ogg")));
  EXPECT_EQ(again.GetFile()->Identity(), h.GetFile()->Identity());
  EXPECT_EQ(again.Play(1, 0), Sound::kPlay_AlreadyStartedThisFrame);
}

TEST_F(FileRefSoundTest, NullReferenceMakesAnEmptyHandle) {
  Handle h(Sound::MakeSoundFile(FileRef()));
  EXPECT_EQ(h.GetFile(), nullptr);
  // All four nodes are idle here, so the answer comes from the missing file and not from a full
  // pool.
  EXPECT_EQ(h.Play(1, 0), Sound::kPlay_NoFreeNode);
}

}  // namespace
