// The in-level HUD over the playfield: the frame with the steered character's
// portrait, the team's gauge bar, the lives counter, the coin score and, in boss
// fights, the boss panel at the right edge. Its animated values advance only in Draw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/entity_anim.h"
#include "runtime/base/fixed.h"
#include "runtime/base/vec2fx.h"

class FileRefList;
namespace K2d {
class Env;
}

// What the HUD shows of the world and the team; the world hands its own in.
class HudSources {
 public:
  virtual ~HudSources() = default;
  // The team's gauge, 0 to 100.0 (20.12).
  virtual Fixed GetBraveryGauge() const = 0;
  virtual std::uint32_t GetCoinScore() const = 0;
  virtual bool IsCatOut() const = 0;
  // 0 Tamsel, 1 Oriska, 2 Sabeth, 3 Peliane.
  virtual std::uint8_t GetCurrentGirlIndex() const = 0;
};

// One sprite the HUD queued, as a test reads it back.
struct HudDraw {
  const char* part;
  std::uint16_t frame;
  int x;
  int y;
  std::uint8_t palette;
  std::uint32_t depth;
  std::uint8_t alpha;
  Fixed scaleX;  // the bars only; kFxOne for the others
};

class Hud {
 public:
  static constexpr std::uint8_t kNoBossPortrait = 5;
  static constexpr std::uint8_t kFadeOut = 0;
  static constexpr std::uint8_t kFadeIn = 1;
  static constexpr std::uint8_t kFadeNone = 2;
  static constexpr std::uint8_t kPortraitCat = 4;

  // The environment only names the level the bars belong to: they keep no pointer
  // into it, as the HUD outlives a scene switch.
  Hud(K2d::Env* pEnv, std::uint8_t hasBossBar);
  ~Hud();
  Hud(const Hud&) = delete;
  Hud& operator=(const Hud&) = delete;

  static void Preload(FileRefList& list);

  void Draw();
  void ShowBossBar(std::uint8_t portrait, std::int32_t maximumHealth);
  void SetBossHealth(std::int32_t health);
  // Fades the boss panel out; no boss calls it yet.
  void FadeOutBossBar();
  void SetHidden(std::uint8_t hidden) { m_hidden = hidden; }
  bool IsHidden() const { return m_hidden != 0; }

  void SetSources(const HudSources* pSources) { m_pSources = pSources; }
  // Every sprite Draw queues is also appended here while set.
  void SetDrawLog(std::vector<HudDraw>* pLog) { m_pLog = pLog; }

  std::uint16_t GetGaugeValue() const { return m_gaugeValue; }
  std::uint16_t GetBossValue() const { return m_bossValue; }
  std::uint16_t GetBossTarget() const { return m_bossTarget; }
  std::uint16_t GetBossMax() const { return m_bossMax; }
  std::uint8_t GetBossAlpha() const { return m_bossAlpha; }
  std::uint8_t GetBossFade() const { return m_bossFade; }

 private:
  void DrawGauge(int s);
  void DrawLives(int s);
  void DrawCoins(int s);
  void DrawPortrait(int s);
  void StepBossValue();
  void DrawBossPanel(int s, int w);
  void Put(const char* part, K2d::AnimGe& anim, int x, int y, std::uint8_t palette, std::uint32_t depth,
           std::uint8_t alpha);
  void PutBar(const char* part, K2d::EntityAnim& bar);

  std::unique_ptr<K2d::AnimGe> m_frame;
  std::unique_ptr<K2d::AnimGe> m_coinIcon;
  std::unique_ptr<K2d::AnimGe> m_coinDigits[3];
  std::unique_ptr<K2d::EntityAnim> m_gaugeBar;
  std::unique_ptr<K2d::AnimGe> m_livesIcon;
  std::unique_ptr<K2d::AnimGe> m_livesDigit;
  std::unique_ptr<K2d::AnimGe> m_portrait;
  std::unique_ptr<K2d::AnimGe> m_bossFrame;
  std::unique_ptr<K2d::EntityAnim> m_bossBar;
  std::unique_ptr<K2d::AnimGe> m_bossPortrait;
  Vec2Fx m_origin;
  std::uint8_t m_gaugeShown = 0;
  std::uint8_t m_hasBossBar = 0;
  std::uint16_t m_gaugeValue = 100;
  std::uint8_t m_bossPortraitIndex = kNoBossPortrait;
  std::uint8_t m_bossAlpha = 0;
  std::uint8_t m_bossFade = kFadeNone;
  std::uint16_t m_bossTarget = 0;
  std::uint16_t m_bossMax = 0;
  std::uint16_t m_bossValue = 0;
  std::uint8_t m_hidden = 0;
  std::uint8_t m_gaugeTicks = 0;
  const HudSources* m_pSources = nullptr;
  std::vector<HudDraw>* m_pLog = nullptr;
};
