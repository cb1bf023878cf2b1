// The engine at work inside the debug screen: the sample playfield over a
// background at half parallax, a bounded camera scrolling back and forth, walkers
// that fall, land and turn at walls, spinning coins at several depths, a vertical
// shake on Space and a burst of sparks on Enter. Left Alt (the screen's key) closes it.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/debug/debug_view.h"

class CachedFont;

namespace Qex {
class EnvMain;
}

namespace EngineView {

class EnvironmentView final : public DebugView {
 public:
  static constexpr int kKeyShake = 0x39;   // Space
  static constexpr int kKeySparks = 0x1C;  // Enter
  static constexpr std::uint32_t kBackgroundDepth = 200;
  static constexpr std::uint32_t kPlayfieldDepth = 100;
  static constexpr std::uint32_t kSparkDepth = 5;
  static constexpr const char* kCaption = "Space shake   Enter sparks   Left Alt close";

  EnvironmentView();
  ~EnvironmentView() override;

  void Update() override;

  Qex::EnvMain& GetEnv();
  std::uint32_t GetTicks() const { return m_ticks; }
  // What the keys do, for scripted runs as well.
  void StartShake();
  void BurstSparks();

 private:
  class Env;

  std::unique_ptr<CachedFont> m_font;
  std::unique_ptr<Env> m_env;
  std::uint32_t m_ticks = 0;
};

std::unique_ptr<DebugView> MakeEnvironmentView();

}  // namespace EngineView
