// The heroine's cat: a small character the player calls out of the current girl.
// Lower jump, slower run, two animation sets chosen by its outfit, a drop-in state
// of its own, and any hurt sends it back in; its hits cost no bravery.
#pragma once

#include <cstdint>

#include "gameplay/characters/girl.h"

class Nibbet : public Girl {
 public:
  enum NibbetState : std::uint8_t { kNibbetAppear = 33, kNibbetHeld = 36 };
  static constexpr Fixed kRunStep = 8192;
  static constexpr Fixed kJumpVelocity = -27136;
  static constexpr std::uint32_t kDrawDepth = 128;
  static constexpr Fixed kAppearGravity = 8192;
  static constexpr std::uint16_t kAttackSound = 1694;
  static constexpr std::uint16_t kImpactSound = 33;

  Nibbet(VeloraEnvMain* pEnv, GameActionMap* pActionMap);
  ~Nibbet() override;

  void Tick() override;
  void InitState() override;
  void UpdateCurrentState() override;
  void PreloadHook(bool flag) override;
  void SetOutfit(std::uint8_t outfit) override;
  void PlayDefaultSequence() override {}
  void PlaceInEnv(const Vec2Fx& position, bool faceLeft) override;
  void UseDefaultAnims() override;
  void UseAlternateAnims() override {}
  bool SetState(std::uint8_t state, bool reEnter) override;
  Fixed GetRunStep() const override { return kRunStep; }
  Fixed GetJumpVelocity() const override { return kJumpVelocity; }
  void UpdateIdle() override;
  void EnterIdle() override;
  void UpdateHurt() override;
  void EnterHurt() override;
  void UpdateAirHurt() override;
  void EnterAirHurt() override;
  void PlayAttackSound() override;
  void PlayImpactSound() override;

  // Bank n - 1 for outfit n, bank 0 for outfits 0 and 1.
  static int BankNumberForOutfit(std::uint8_t outfit) { return outfit == 0 ? 0 : outfit - 1; }
  static bool UsesSetB(std::uint8_t outfit) { return outfit >= 1 && outfit <= 6; }
  static std::uint8_t PaletteRowForOutfit(std::uint8_t outfit);
  static void PreloadOutfit(FileRefList& list, std::uint8_t outfit);

 protected:
  int GetOutfitBankNumber(std::uint8_t outfit) const override { return BankNumberForOutfit(outfit); }
  const K2d::AnimSpec* GetOutfitReplacement(std::uint8_t outfit) const override;

 private:
  void InstallSet(bool setB);
  void CallInWhileHurt();
};
