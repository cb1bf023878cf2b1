// The companion Oriska: her ribbon strikes chain like the heroine's, and a strike
// that reaches a peg high above lassos it. She is pulled up to it, swings around it
// through twenty positions and leaves the swing by a jump or a drop, flung from the
// position where she let go. Nothing hurts her while pulled or swinging.
#pragma once

#include <array>
#include <cstdint>

#include "gameplay/characters/girl.h"

namespace K2d {
class EntityAnim;
}

class Oriska : public Girl {
 public:
  static constexpr std::uint8_t kStateSwing = 37;
  static constexpr std::uint8_t kStatePull = 38;
  static constexpr std::uint8_t kSwingPositions = 20;
  // Whole pixels from the anchor by swing position; x is mirrored facing left.
  static constexpr std::array<std::int16_t, kSwingPositions> kSwingX = {
      -19, -2, 14, 27, 40, 46, 67, 61, 55, 43, 17, -2, -15, -28, -42, -49, -63, -61, -56, -43};
  static constexpr std::array<std::int16_t, kSwingPositions> kSwingY = {92,  112, 102, 98, 97, 97, 85, 82, 85, 92,
                                                                        107, 111, 101, 98, 98, 96, 87, 81, 84, 92};
  static constexpr std::uint16_t kAttackSounds[] = {1358, 1359, 1360};
  static constexpr std::uint16_t kImpactSounds[] = {1354, 1355};
  static constexpr std::uint16_t kSwingSound = 1361;
  static constexpr std::uint32_t kBalloonState = 42;
  static constexpr Fixed kGrabReach = 59 * kFxOne;
  static constexpr Fixed kHandHeight = 45 * kFxOne;
  static constexpr Fixed kGrabStep = 22 * kFxOne;
  static constexpr Fixed kPullStep = 18944;  // 4.625 px
  static constexpr Angle kPullAngleStep = 350;
  static constexpr Fixed kMaxRibbon = 64 * kFxOne;
  static constexpr Fixed kCameraDrop = 65 * kFxOne;
  static constexpr Fixed kCameraPanSpeed = 9 * kFxOne;
  static constexpr std::uint32_t kRibbonDrawDepth = 145;

  Oriska(VeloraEnvMain* pEnv, GameActionMap* pActionMap);
  ~Oriska() override;

  void Tick() override;
  void InitState() override;
  void UpdateCurrentState() override;
  void ApplyGravity() override;
  void PreloadHook(bool flag) override;
  void LoadOutfitAnims(std::uint8_t outfit) override;
  void PlayDefaultSequence() override;
  void PlaceInEnv(const Vec2Fx& position, bool faceLeft) override;
  void RemoveFromEnv() override;
  void UseDefaultAnims() override;
  void UseAlternateAnims() override;
  bool IsPlayingAlternateAnims() const override;
  void TakeDamage(int amount, std::uint32_t sourceType) override;
  void EnterJump() override;
  void EnterFall() override;
  void EnterHurt() override;
  void EnterAirHurt() override;
  void PlayAttackSound() override;
  void PlayImpactSound() override;

  // A scene that waits for her locks her input: off the swing as a drop leaves it,
  // so she lands and the scene may start. False when she is not swinging.
  bool LetGoOfSwing();

  // What a peg sets before it sends her to the pull.
  void SetAnchor(const Vec2Fx& anchor, Angle angle) {
    m_anchor = anchor;
    m_anchorAngle = angle;
  }
  const Vec2Fx& GetAnchor() const { return m_anchor; }
  Angle GetAnchorAngle() const { return m_anchorAngle; }
  std::uint8_t GetSwingIndex() const { return m_swingIndex; }
  bool IsAttached() const { return m_attached != 0; }
  Fixed GetRibbonLength() const { return m_ribbonLength; }
  Angle GetPullAngle() const { return m_pullAngle; }
  const Vec2Fx& GetRibbonEnd() const { return m_ribbonEnd; }
  const K2d::EntityAnim* GetRibbonSprite() const { return m_pRibbon; }

  // The first swing position whose stretch of the table holds the offset d (px,
  // toward her facing); 0 when none does.
  static std::uint8_t SwingIndexForOffset(Fixed d, bool facingLeft);
  static void PreloadOutfit(FileRefList& list, std::uint8_t outfit);

 private:
  void InstallLeftSet();
  void Grab();
  void Hang();
  void UpdatePull();
  void UpdateSwing();
  void ReadSwingInput();
  void LeaveSwing(std::uint8_t state);
  void Launch();
  void PlaceFromSwing();
  void ExitSwing();
  void StretchRibbon();
  Vec2Fx WorkOutEndPoint() const;
  void FollowAgain();
  bool IsBalloonState() const;

  Vec2Fx m_anchor;
  Angle m_anchorAngle = 0;
  std::uint8_t m_fromSwing = 0;
  std::uint8_t m_swingIndex = 0;
  std::uint8_t m_attached = 0;
  VeloraEnvMain* m_pEnvironment;
  Vec2Fx m_pivot;
  Vec2Fx m_ribbonEnd;
  Fixed m_ribbonLength = 0;
  Angle m_pullAngle = 0;
  K2d::EntityAnim* m_pRibbon = nullptr;
  K2d::AnimSpec m_ribbonCopy{};
};
