// The entity that owns an animation: it plays frame sequences from anim spec
// records, takes its collision boxes and bounding rect from the current frame and
// draws itself through its anim.
#pragma once

#include <cstdint>

#include "engine/k2d/anim.h"
#include "engine/k2d/anim_spec.h"
#include "engine/k2d/entity.h"

namespace K2d {

// The palette source that takes each sequence's own palette index.
inline constexpr std::uint8_t NO_PALETTE_OVERRIDE = 16;

class EntityAnim : public Entity {
 public:
  explicit EntityAnim(Env* pEnv);

  // The entity's slots, overridden or inherited, then the new ones.
  ~EntityAnim() override;
  void Tick() override;
  void Draw(const Vec2Fx& cameraPosition) override;
  void DrawMain(const Vec2Fx& cameraPosition) override;
  void DrawSub(const Vec2Fx& cameraPosition) override;
  int GetDrawEngine() const override;
  void GetBoundingRect(Rect& out) const override;
  void GetCollisionBox(CollisionBox& out, int boxId) const override;
  virtual void GetTransform(MtxFx22& out) const;
  virtual void DrawMainTransformed(const Vec2Fx& cameraPosition, const MtxFx22& transform);
  virtual void DrawSubTransformed(const Vec2Fx& cameraPosition, const MtxFx22& transform);
  virtual std::uint16_t GetNumFrames() const;
  virtual void SetFrame(std::uint16_t frame);
  virtual const AnimFrameRecord* GetFrameData() const;
  virtual void ApplySequence(const AnimSpec& spec);

  // Deletes the current anim first when asked; then owns the new one.
  void SetAnim(Anim* pAnim, bool deleteOld);
  Anim* GetAnim() const { return m_pAnim; }

  bool SetSequence(const AnimSpec* pSpec, bool force);
  // The first frame (pair `skip`) is shown before the call returns.
  bool SetSequenceAndAdvance(const AnimSpec* pSpec, bool force, std::uint16_t skip);
  void AdvanceSequence(std::uint16_t skip);
  bool IsSequenceFinished() const { return m_sequenceFinished != 0; }
  std::uint8_t GetSequenceEvent() const { return m_eventByte; }
  const AnimSpec* GetSequence() const { return m_pSequence; }
  std::int16_t GetFrameTimer() const { return m_frameTimer; }
  void SetFrameTimer(std::int16_t ticks) { m_frameTimer = ticks; }
  std::int16_t GetSequenceIndex() const { return m_commandIndex; }
  void SetSequenceIndex(std::int16_t index) { m_commandIndex = index; }
  void ReleaseAnimHandles();

  void SetAnimating(std::uint8_t on) { m_animate = on; }
  bool IsAnimating() const { return m_animate != 0; }
  void SetScaleY(Fixed y) { SetScale(Vec2Fx(GetScale().x, y)); }
  std::uint8_t GetPalette() const { return m_palette; }
  // The row drawn until the next sequence is set.
  void SetCurrentPaletteRow(std::uint8_t r);
  // A fixed row for every sequence, or NO_PALETTE_OVERRIDE for each sequence's own.
  void SetPaletteRow(std::uint8_t r);
  std::uint8_t GetPaletteRow() const { return m_paletteSource; }
  void SetExtraDrawFlags(std::uint32_t flags) { m_extraDrawFlags = flags; }
  std::uint32_t GetExtraDrawFlags() const { return m_extraDrawFlags; }
  void SetBaseMatrix(const MtxFx22& m) { m_baseMatrix = m; }
  const MtxFx22& GetBaseMatrix() const { return m_baseMatrix; }

 private:
  Anim* m_pAnim = nullptr;
  std::uint8_t m_palette = 0;
  std::uint8_t m_paletteSource = NO_PALETTE_OVERRIDE;
  std::uint32_t m_extraDrawFlags = 0;
  MtxFx22 m_baseMatrix;
  std::uint8_t m_animate = 1;
  std::uint8_t m_sequenceFinished = 0;
  const AnimSpec* m_pSequence = nullptr;
  std::int16_t m_frameTimer = -1;
  std::int16_t m_commandIndex = 0;
  std::uint8_t m_eventByte = 0;
};

// The box id that selects each of a frame's three collision shapes.
inline constexpr int kCollisionBoxBody = 0;
inline constexpr int kCollisionBoxAttack = 1;
inline constexpr int kCollisionBoxHit = 2;

// The transform's sine and cosine: double precision, rounded half away from zero.
Fixed TransformCos(Angle angle);
Fixed TransformSin(Angle angle);

}  // namespace K2d
