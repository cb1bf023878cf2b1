// The companion Peliane: a girl with a second, fast mode (faster run, higher jump,
// other air steering, its own idle, run and turn) that her gesture toggles, whose
// feet find ground only under the middle of her body in normal mode.
#pragma once

#include <cstdint>

#include "gameplay/characters/girl.h"

class Peliane : public Girl {
 public:
  enum Mode : std::uint8_t { kModeNormal = 0, kModeFast = 1 };
  static constexpr Fixed kFastRunStep = 14848;
  static constexpr Fixed kFastJumpVelocity = -39168;
  static constexpr Fixed kFastAcceleration = 1280;
  static constexpr Fixed kFastMaxSpeed = 9216;
  static constexpr std::uint16_t kAttackSounds[] = {47, 48, 49};
  static constexpr std::uint16_t kImpactSounds[] = {43, 44, 45, 46};

  Peliane(VeloraEnvMain* pEnv, GameActionMap* pActionMap);
  ~Peliane() override;

  void Tick() override;
  void InitState() override;
  void UpdateCurrentState() override;
  void ProbeMapExtra(const K2d::CollisionBox& box, int pass) override;
  void ApplyGravity() override;
  void PreloadHook(bool flag) override;
  void PlayDefaultSequence() override;
  void PlaceInEnv(const Vec2Fx& position, bool faceLeft) override;
  void UseDefaultAnims() override;
  void UseAlternateAnims() override;
  Fixed GetRunStep() const override;
  Fixed GetJumpVelocity() const override;
  Fixed GetAcceleration() const override;
  Fixed GetMaxSpeed() const override;
  bool IsPlayingAlternateAnims() const override;
  void UpdateTurn() override;
  void EnterTurn() override;
  void UpdateQuickTurn() override;
  void EnterQuickTurn() override;
  void PlayAttackSound() override;
  void PlayImpactSound() override;

  void SetNormalMode();
  void SetFastMode();
  std::uint8_t GetMode() const { return m_mode; }

  static void PreloadOutfit(FileRefList& list, std::uint8_t outfit);

 private:
  void InstallDefaultSet();
  void InstallModeSet(bool fast);
  void ApplyMode(std::uint8_t mode);

  std::uint8_t m_mode = kModeNormal;
};
