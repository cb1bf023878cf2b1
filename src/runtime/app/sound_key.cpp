/*
 * Keeps one atomic on/off byte; a toggle flips it, applies it as the master volume and then saves
 * it to the settings file.
 */
#include "runtime/app/sound_key.h"

#include <atomic>
#include <string>

#include "platform/config/profile_file.h"
#include "platform/paths/paths.h"
#include "runtime/sound/sound.h"

namespace {
std::atomic<std::uint8_t> s_soundOn{1};
}  // namespace

void Game::ToggleSoundKey() {
  const std::uint8_t on = s_soundOn.load() ^ 1;
  s_soundOn = on;
  Sound::SetMasterVolume(on != 0 ? 1.0f : 0.0f);
  std::string path = Sound::SettingsPath();
  // With an empty path from the sound service, the file in the program's folder is used.
  if (path.empty()) path = Platform::ProgramFolder() + "/" + Sound::kSettingsFileName;
  Platform::WritePrivateProfileString(Sound::kSettingsSection, Sound::kSettingsVolumeKey, on != 0 ? "1" : "0", path);
}

bool Game::IsSoundOn() { return s_soundOn.load() != 0; }

void Game::ResetSoundKeyForTest() { s_soundOn = 1; }
