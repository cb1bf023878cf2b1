#include "runtime/app/sound_key.h"

#include <atomic>
#include <string>

#include "platform/config/profile_file.h"
#include "platform/paths/paths.h"
#include "runtime/sound/sound.h"

namespace {
std::atomic<std::uint8_t> s_soundOn{1};
}  // namespace

void ToggleSoundKey() {
  const std::uint8_t on = s_soundOn.load() ^ 1;
  s_soundOn = on;
  Sound::SetMasterVolume(on != 0 ? 1.0f : 0.0f);
  std::string path = Sound::SettingsPath();
  if (path.empty()) path = Platform::ProgramFolder() + "/" + Sound::kSettingsFileName;
  Platform::WritePrivateProfileString(Sound::kSettingsSection, Sound::kSettingsVolumeKey, on != 0 ? "1" : "0", path);
}

bool IsSoundOn() { return s_soundOn.load() != 0; }

void ResetSoundKeyForTest() { s_soundOn = 1; }
