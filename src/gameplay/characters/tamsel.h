// The heroine: a girl with a sword she attacks with and can lose, who grabs a
// ceiling over the middle of her head and moves hanging from it, and who plays
// every sequence from the bank of her outfit.
#pragma once

#include <cstdint>

#include "gameplay/characters/ceiling_contact_counter.h"
#include "gameplay/characters/girl.h"

class Tamsel : public Girl {
 public:
  enum TamselState : std::uint8_t {
    kTamselHang = 32,
    kTamselGrab = 33,
    kTamselLetGo = 34,
    kTamselHangMove = 35,
  };
  static constexpr Fixed kHangSpeed = 8192;
  // Holds her against the ceiling: just over 0.5 px per frame per frame upward.
  static constexpr Fixed kHangLift = -2049;
  static constexpr Fixed kLetGoGravity = 1024;
  static constexpr std::uint16_t kAttackSounds[] = {1694, 1695, 1696};
  static constexpr std::uint16_t kImpactSounds[] = {1687, 1688};
  // The knocked-away sword starts this far above her.
  static constexpr Fixed kSwordDropHeight = 30 * kFxOne;
  static constexpr Angle kSwordDropAngle = 0xC000;

  Tamsel(VeloraEnvMain* pEnv, GameActionMap* pActionMap);
  ~Tamsel() override;

  void Tick() override;
  void InitState() override;
  void UpdateCurrentState() override;
  void GetCollisionBox(K2d::CollisionBox& out, int boxId) const override;
  void ProbeMapExtra(const K2d::CollisionBox& box, int pass) override;
  void ApplyGravity() override;
  void PreloadHook(bool flag) override;
  void PlayDefaultSequence() override;
  void PlaceInEnv(const Vec2Fx& position, bool faceLeft) override;
  void UseDefaultAnims() override;
  void UseAlternateAnims() override;
  bool IsAttackInput() const override;
  bool IsPlayingAlternateAnims() const override;
  void UpdateJump() override;
  void UpdateHurt() override;
  void EnterHurt() override;
  void UpdateAirHurt() override;
  void EnterAirHurt() override;
  void PlayAttackSound() override;
  void PlayImpactSound() override;

  virtual void UpdateHang();
  virtual void EnterHang();
  virtual void UpdateGrab();
  virtual void EnterGrab();
  virtual void UpdateLetGo();
  virtual void EnterLetGo();
  virtual void UpdateHangMove();
  virtual void EnterHangMove();
  virtual Fixed GetHangSpeed() const { return kHangSpeed; }

  // Lost only while she holds it, can be hurt and is neither protected nor hurt
  // already; the next hurt then throws it. Regained: back in her hands at once.
  void SetSwordLost(bool lost);
  bool HasSword() const { return m_holdsSword != 0; }
  bool IsSwordLostRequested() const { return m_swordLostRequest != 0; }

  // Her outfit's bank: "_<outfit>msel_anm.anb".
  static void PreloadOutfit(FileRefList& list, std::uint8_t outfit);

 private:
  void InstallDefaultSet();
  // Left or right from the action map alone (the hanging states skip the gate).
  bool IsLeftHeldDirect() const;
  bool IsRightHeldDirect() const;
  void ThrowSwordIfRequested();
  void CallCatInIfOut();
  void PlayHurtForSword();

  std::uint8_t m_boxOverrideOn = 0;
  K2d::CollisionBox m_overrideBox;
  std::uint8_t m_holdsSword = 1;
  std::uint8_t m_swordLostRequest = 0;
  CeilingContactCounter m_ceilingFree{*this};
};
