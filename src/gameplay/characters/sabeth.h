// The companion Sabeth: her attack shoots an arrow in one of four aims chosen with
// the direction keys, and her gesture in idle plays the violin, which makes her
// invulnerable and switches the attack-slot limiter off until it ends.
#pragma once

#include <cstdint>

#include "gameplay/characters/girl.h"

class Sabeth : public Girl {
 public:
  enum Aim : std::uint32_t { kAimForward = 0, kAimUp = 1, kAimDiagonal = 2, kAimDown = 3 };
  static constexpr std::uint16_t kViolinFrames = 319;
  static constexpr std::uint16_t kDrawSound = 73;
  static constexpr std::uint16_t kShotSound = 1721;
  static constexpr std::uint16_t kImpactSound = 1716;
  static constexpr std::uint16_t kViolinLoopSound = 1723;
  static constexpr Fixed kArrowHeight = 40 * kFxOne;
  static constexpr Fixed kLowArrowHeight = 10 * kFxOne;

  Sabeth(VeloraEnvMain* pEnv, GameActionMap* pActionMap);
  ~Sabeth() override;

  void Tick() override;
  void UpdateState() override;
  void PreloadHook(bool flag) override;
  void PlayDefaultSequence() override;
  void RemoveFromEnv() override;
  void UseDefaultAnims() override;
  void UseAlternateAnims() override;
  bool IsPlayingAlternateAnims() const override;
  void EnterScripted() override;
  void EnterJump() override;
  void EnterFall() override;
  void UpdateIdle() override;
  void EnterAttack() override;
  void UpdateAttack() override;
  void EnterAirAttack() override;
  void UpdateAirAttack() override;
  void PlayImpactSound() override;

  void StartViolin();
  void StopViolin();
  bool IsPlayingViolin() const { return m_bPlayingViolin != 0; }
  std::uint16_t GetViolinTimer() const { return m_violinTimer; }
  std::uint32_t GetViolinSound() const { return m_violinSound; }
  Aim GetAim() const { return static_cast<Aim>(m_aim); }

  // The arrow's 16-bit angle (0 right, y down) for an aim and a facing.
  static Angle ArrowAngle(Aim aim, bool facingLeft);
  static void PreloadOutfit(FileRefList& list, std::uint8_t outfit);

 private:
  void InstallLeftSet();
  void InstallMoveSet(int idle, int run, int turn, int runTurn);
  Aim ChooseAim(bool allowDown) const;
  void ShootOnCue();

  std::uint32_t m_violinSound = 0;
  std::uint16_t m_violinTimer = 0;
  std::uint32_t m_aim = kAimForward;
  std::uint8_t m_bPlayingViolin = 0;
};
