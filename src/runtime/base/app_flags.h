// The bytes the first thread and the game thread share. Each is written whole by
// one side and read by the other; a change is seen by the next frame at the latest.
#pragma once

#include <atomic>
#include <cstdint>

inline constexpr std::uint8_t kDisplayModeFullScreen = 0;
inline constexpr std::uint8_t kDisplayModeWindowed = 1;

inline std::atomic<std::uint8_t> g_quitRequested{0};
inline std::atomic<std::uint8_t> g_appActive{1};
inline std::atomic<std::uint8_t> g_deviceReady{1};
inline std::atomic<std::uint8_t> g_requestedDisplayMode{kDisplayModeWindowed};
inline std::atomic<std::uint8_t> g_currentDisplayMode{kDisplayModeWindowed};
// Development and CI runs may ask to stay windowed (VELORA_WINDOWED=1).
inline std::atomic<bool> g_windowedOnly{false};

inline void RequestDisplayMode(bool windowed) {
  g_requestedDisplayMode = (windowed || g_windowedOnly) ? kDisplayModeWindowed : kDisplayModeFullScreen;
}
inline bool GetRequestedDisplayMode() { return g_requestedDisplayMode == kDisplayModeWindowed; }
inline bool IsAppActive() { return g_appActive != 0; }
