/*
 * Builds the HUD's sprites once and then, on each Draw, reads the world through HudSources, steps
 * the shown values and queues the sprites. The setters for the boss only store targets and fade
 * states; Draw walks the displayed numbers towards them, so speeds count in drawn frames.
 * Positions are whole pixels scaled by a factor taken from the view width. The boss sprites exist
 * only when the constructor was told to make them, and the paths that use them check for that
 * first. ShowBossBar comes before SetBossHealth, as it overwrites the target.
 */
#include "gameplay/hud/hud.h"

#include <cstdio>

#include "engine/k2d/anim_spec.h"
#include "engine/k2d/camera.h"
#include "gameplay/hud/hud_banks.h"
#include "gameplay/hud/lives_counter.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr K2d::AnimSpecPair kStill[] = {{1, 0}, {K2d::kAnimCmdEnd, 0}};
constexpr K2d::AnimSpec kHudBank = K2d::MakeAnimSpec(HudBanks::kHud, 0, kStill);
constexpr K2d::AnimSpec kPortraitBank = K2d::MakeAnimSpec(HudBanks::kTopPortrait, 0, kStill);
constexpr K2d::AnimSpec kEnemyBank = K2d::MakeAnimSpec(HudBanks::kEnemy, 0, kStill);

constexpr K2d::AnimSpecPair kGaugeBarPairs[] = {{6, 2}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kGaugeBar = K2d::MakeAnimSpec(HudBanks::kHud, 0, kGaugeBarPairs);
constexpr K2d::AnimSpecPair kBossBarPairs[] = {{6, 5}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kBossBar = K2d::MakeAnimSpec(HudBanks::kEnemy, 5, kBossBarPairs);

constexpr std::uint16_t kFrameCoinIcon = 0;
constexpr std::uint16_t kFrameHud = 1;
constexpr std::uint16_t kFrameLivesIcon = 3;
constexpr std::uint16_t kFrameDigitZero = 4;
// Counted in the enemy bank, so it does not clash with the digit zero, which is frame 4 of the HUD
// bank.
constexpr std::uint16_t kFrameBossPanel = 4;
constexpr std::uint8_t kOpaque = 31;
constexpr std::uint32_t kDepthFrame = 9;
constexpr std::uint32_t kDepthItems = 8;
constexpr std::uint16_t kGaugeFull = 100;
constexpr std::uint8_t kGaugeTicksPerUnit = 3;

// Portrait palettes: Tamsel, Oriska, Sabeth, Peliane, the cat.
constexpr std::uint8_t kPortraitPalettes[5] = {9, 8, 7, 6, 10};
// Boss portrait palettes by portrait index 0 to 5.
constexpr std::uint8_t kBossPalettes[6] = {4, 3, 2, 11, 6, 0};

// The sequence ties the sprite to its bank; the frame is set after it so that the chosen one
// stays.
std::unique_ptr<K2d::AnimGe> MakeStill(const K2d::AnimSpec& bank, std::uint16_t frame) {
  auto anim = std::make_unique<K2d::AnimGe>();
  anim->ApplySequence(bank);
  anim->SetFrame(frame);
  return anim;
}

std::unique_ptr<K2d::EntityAnim> MakeBar(const K2d::AnimSpec& sequence, int x, int y) {
  // No environment: the bar is drawn by the HUD alone and never ticked or culled.
  auto bar = std::make_unique<K2d::EntityAnim>(nullptr);
  bar->SetAnim(new K2d::AnimGe(), true);
  bar->SetSequenceAndAdvance(&sequence, true, 0);
  bar->SetPosition(Vec2Fx(x * kFxOne, y * kFxOne));
  bar->SetDrawDepth(kDepthItems);
  return bar;
}

// Drops the fraction of a 20.12 value: 99.9 becomes 99. The upper clamp matters because the
// largest input is 524287 whole units, too many for 16 bits.
std::uint16_t WholeUnits(std::int32_t value) {
  const std::int32_t units = value / kFxOne;
  if (units < 0) return 0;  // a last hit below 0 is an empty bar, not a wrapped full one
  if (units > 0xFFFF) return 0xFFFF;
  return static_cast<std::uint16_t>(units);
}

}  // namespace

Hud::Hud(K2d::Env* pEnv, std::uint8_t hasBossBar) : m_hasBossBar(hasBossBar) {
  (void)pEnv;
  // Integer division makes this a whole factor: 1 for widths of 256 to 511, 2 from 512.
  const int s = (K2d::GetViewWidth() / kFxOne) / 256;
  const int w = K2d::GetViewWidth() / kFxOne;
  m_frame = MakeStill(kHudBank, kFrameHud);
  m_coinIcon = MakeStill(kHudBank, kFrameCoinIcon);
  for (auto& digit : m_coinDigits) digit = MakeStill(kHudBank, kFrameDigitZero);
  m_gaugeBar = MakeBar(kGaugeBar, s * 60 - s * 53, 29);
  m_livesIcon = MakeStill(kHudBank, kFrameLivesIcon);
  m_livesDigit = MakeStill(kHudBank, kFrameDigitZero);
  m_portrait = MakeStill(kPortraitBank, 0);
  // Without the flag these three pointers stay null, which is why Draw tests it before
  // DrawBossPanel.
  if (m_hasBossBar) {
    m_bossFrame = MakeStill(kEnemyBank, kFrameBossPanel);
    // At a width of 256 this is x 249, 7 from the right edge, mirroring the gauge bar at x 7.
    m_bossBar = MakeBar(kBossBar, s * (w - 60) + s * 53, 29);
    // Empty until a boss shows it: a maximum of 0 leaves it so and undrawn.
    m_bossBar->SetScaleX(0);
    m_bossPortrait = MakeStill(kEnemyBank, 0);
  }
}

Hud::~Hud() = default;

void Hud::Preload(FileRefList& list) {
  list.Add(FileManager::MakeRefAsync(HudBanks::kEnemy));
  list.Add(FileManager::MakeRefAsync(HudBanks::kTopPortrait));
}

void Hud::Put(const char* part, K2d::AnimGe& anim, int x, int y, std::uint8_t palette, std::uint32_t depth,
              std::uint8_t alpha) {
  anim.DrawAt(Vec2Fx(x * kFxOne, y * kFxOne), palette, 0, depth, alpha);
  if (m_pLog)
    m_pLog->push_back({part, anim.GetCurrentFrameNum(), x, y, palette, depth, alpha, kFxOne});
}

// Unlike Put, takes place, depth and alpha from the bar itself, so they must be set before the
// call. The log gets the bar's real scale.
void Hud::PutBar(const char* part, K2d::EntityAnim& bar) {
  bar.Draw(m_origin);
  if (m_pLog) {
    const K2d::Anim* anim = bar.GetAnim();
    m_pLog->push_back({part, anim ? anim->GetCurrentFrameNum() : std::uint16_t{0}, bar.GetX() / kFxOne,
                       bar.GetY() / kFxOne, bar.GetPalette(), bar.GetDrawDepth(), bar.GetAlpha(),
                       bar.GetScale().x});
  }
}

void Hud::Draw() {
  // Hiding also freezes the gauge, the boss value and the fades, since they advance only below.
  if (m_hidden) return;
  const int w = K2d::GetViewWidth() / kFxOne;
  const int s = w / 256;
  Put("frame", *m_frame, s * 60, 39, 0, kDepthFrame, kOpaque);
  DrawGauge(s);
  DrawLives(s);
  DrawCoins(s);
  DrawPortrait(s);
  // With no portrait the panel is drawn only while a fade-out still has alpha left; the draw after
  // it reaches 0 stops here.
  if (m_bossPortraitIndex == kNoBossPortrait && (m_bossAlpha == 0 || m_bossFade != kFadeOut)) return;
  StepBossValue();
  if (m_hasBossBar) DrawBossPanel(s, w);
}

void Hud::DrawGauge(int s) {
  (void)s;
  const Fixed gauge = m_pSources ? m_pSources->GetBraveryGauge() : kGaugeFull * kFxOne;
  const std::uint16_t g = WholeUnits(gauge) > kGaugeFull ? kGaugeFull : WholeUnits(gauge);
  // The first draw takes the gauge as it is, so a level does not open with the bar creeping from
  // 100. After that it moves one unit every third draw: 40 to 50 takes 30 draws.
  if (!m_gaugeShown) {
    m_gaugeValue = g;
    m_gaugeShown = 1;
  } else if (++m_gaugeTicks == kGaugeTicksPerUnit) {
    m_gaugeTicks = 0;
    if (m_gaugeValue < g) ++m_gaugeValue;
    if (m_gaugeValue > g) --m_gaugeValue;
  }
  // The divisor is 100 in 20.12, so this is the filled share in 20.12: 50 gives 2048, a half. An
  // empty gauge gives 0 and is not drawn.
  const std::int64_t f = (static_cast<std::int64_t>(m_gaugeValue) << 24) / 409600;
  if (f < 1 || f > kFxOne) return;
  m_gaugeBar->SetScaleX(static_cast<Fixed>(f));
  PutBar("gauge", *m_gaugeBar);
}

void Hud::DrawLives(int s) {
  // The digits lie in a row from frame 4, so 3 lives show frame 7.
  m_livesDigit->SetFrame(static_cast<std::uint16_t>(Lives::Get() + kFrameDigitZero));
  Put("livesIcon", *m_livesIcon, s * 60 - s * 14, 25, 1, kDepthItems, kOpaque);
  Put("livesDigit", *m_livesDigit, s * 60 - s * 14 + s * 11, 25, 0, kDepthItems, kOpaque);
}

void Hud::DrawCoins(int s) {
  const std::uint32_t score = m_pSources ? m_pSources->GetCoinScore() : 0;
  // Three digits always fit: a score past 999 shows its last three.
  char text[4];
  std::snprintf(text, sizeof text, "%03u", static_cast<unsigned>(score % 1000));
  // '0' is 48, so subtracting 44 lands on kFrameDigitZero: a score of 1042 prints as 042 and picks
  // frames 4, 8 and 6.
  for (int i = 0; i < 3; ++i) m_coinDigits[i]->SetFrame(static_cast<std::uint16_t>(text[i] - 44));
  Put("coinIcon", *m_coinIcon, s * 10, 45, 1, kDepthItems, kOpaque);
  int x = s * 10 + s * 11;
  for (int i = 0; i < 3; ++i, x += s * 7) Put("coinDigit", *m_coinDigits[i], x, 45, 0, kDepthItems, kOpaque);
}

void Hud::DrawPortrait(int s) {
  // Serves as both frame number and palette index, so it must stay below 5. The cat takes
  // precedence over the girl, and an index out of range falls back to 0.
  std::uint8_t character = 0;
  if (m_pSources) {
    const std::uint8_t girl = m_pSources->GetCurrentGirlIndex();
    character = m_pSources->IsCatOut() ? kPortraitCat : (girl < kPortraitCat ? girl : 0);
  }
  m_portrait->SetFrame(character);
  Put("portrait", *m_portrait, s * 20, 27, kPortraitPalettes[character], kDepthFrame, kOpaque);
}

void Hud::StepBossValue() {
  // One unit per draw, three times the gauge's pace.
  if (m_bossValue < m_bossTarget) ++m_bossValue;
  if (m_bossValue > m_bossTarget) --m_bossValue;
  if (!m_bossBar || m_bossMax == 0) return;  // no maximum: the bar stays empty
  // Value over maximum in 20.12: 30 of 40 gives 3072, three quarters. The shift needs 64 bits, as
  // a 16-bit value moved up by 24 overflows 32.
  const std::int64_t scale =
      (static_cast<std::int64_t>(m_bossValue) << 24) / (static_cast<std::int64_t>(m_bossMax) << 12);
  if (scale != 0) m_bossBar->SetScaleX(static_cast<Fixed>(scale));
}

void Hud::DrawBossPanel(int s, int w) {
  // A full fade takes 31 draws.
  if (m_bossFade == kFadeIn && m_bossAlpha < kOpaque) ++m_bossAlpha;
  if (m_bossFade == kFadeOut && m_bossAlpha > 0) --m_bossAlpha;
  Put("bossFrame", *m_bossFrame, s * (w - 60), 39, 1, kDepthFrame, m_bossAlpha);
  // Keeps the palette lookup inside its six entries; during a fade-out the index is already
  // kNoBossPortrait, the last one.
  const std::uint8_t portrait = m_bossPortraitIndex <= kNoBossPortrait ? m_bossPortraitIndex : kNoBossPortrait;
  Put("bossPortrait", *m_bossPortrait, s * (w - 60) + s * 40, 27, kBossPalettes[portrait], kDepthFrame,
      m_bossAlpha);
  m_bossBar->SetAlpha(m_bossAlpha);
  if (m_bossMax != 0 && m_bossBar->GetScale().x != 0) PutBar("bossBar", *m_bossBar);
}

// Does nothing without a boss bar. The shown value is not reset, so for the first boss the bar
// fills from 0, one unit per draw.
void Hud::ShowBossBar(std::uint8_t portrait, std::int32_t maximumHealth) {
  if (!m_hasBossBar) return;
  m_bossPortraitIndex = portrait;
  m_bossTarget = WholeUnits(maximumHealth);
  m_bossMax = m_bossTarget;
  // A portrait the bank has no frame for leaves the previous frame in place.
  if (portrait < m_bossPortrait->GetNumFrames()) m_bossPortrait->SetFrame(portrait);
  m_bossAlpha = 0;
  m_bossFade = kFadeIn;
}

void Hud::SetBossHealth(std::int32_t health) { m_bossTarget = WholeUnits(health); }

// Starts from full alpha even when a fade-in was still running.
void Hud::FadeOutBossBar() {
  m_bossPortraitIndex = kNoBossPortrait;
  m_bossAlpha = kOpaque;
  m_bossFade = kFadeOut;
}
