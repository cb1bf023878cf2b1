// The base of every character the player steers: input through the level's action
// map, a state machine whose enter and update steps are all virtual so a character
// can replace single states, air movement with virtual tuning, and the counters of
// invulnerability, blink and combo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/k2d/anim_spec.h"
#include "gameplay/characters/girl_timers.h"
#include "gameplay/characters/outfit_sequence_player.h"
#include "gameplay/entities/velora_entity.h"
#include "runtime/base/vec2fx.h"

class FileRefList;
class PlayerTeamLink;
class GameActionMap;
class VeloraEnemy;
class VeloraEnvMain;

class Girl : public VeloraEntity {
 public:
  enum GirlState : std::uint8_t {
    kGirlSpawn = 1,
    kGirlIdle = 2,
    kGirlRun = 3,
    kGirlTurn = 4,
    kGirlQuickTurn = 5,
    kGirlJump = 6,
    kGirlApex = 7,
    kGirlFall = 8,
    kGirlLand = 9,
    kGirlHurt = 10,
    kGirlAirHurt = 11,
    kGirlRatHurt = 12,
    kGirlKnockedOut = 14,
    kGirlGameOver = 15,
    kGirlHazard = 16,
    kGirlDrop = 17,
    kGirlDropLand = 18,
    kGirlAttack = 19,
    kGirlAirAttack = 20,
    kGirlFallAttack = 21,
    kGirlDebugFlight = 22,  // never entered, yet protected from hits
    kGirlToDefaultSet = 23,
    kGirlToAlternateSet = 24,
    kGirlScriptedIdle = 25,
    kGirlScriptedWalkLeft = 26,
    kGirlScriptedWalkRight = 27,
    kGirlScriptedTurn = 28,
    // 25 to 30 are the scripted states; 29 and 30 only hold her.
    kGirlScriptedFirst = 25,
    kGirlScriptedLast = 30,
    kGirlCrank = 31,
  };

  // The sequences of the current set, by role; the four attacks after the first
  // follow it in their character's table.
  enum SequenceRole : int {
    kSeqAttack,
    kSeqAirAttack,
    kSeqHurt,
    kSeqAirHurt,
    kSeqRatHurt,
    kSeqIdle,
    kSeqJump,
    kSeqJumpTop,
    kSeqFall,
    kSeqFallLoop,
    kSeqLand,
    kSeqRun,
    kSeqTurn,
    kSeqQuickTurn,
    kSeqToDefaultSet,
    kSeqToAlternateSet,
    kSeqCrank,
    kSeqKnockedOut,
    kSequenceRoleCount,
  };

  static constexpr std::uint16_t kGameOverVoice = 1745;
  static constexpr Fixed kAirFriction = 512;
  static constexpr std::int32_t kComboRestart = 5;
  static constexpr std::int32_t kComboSteps = 5;
  static constexpr std::uint8_t kCellHazard = 9;
  static constexpr Fixed kFullGauge = 100 * kFxOne;
  static constexpr Fixed kHazardCost = 10 * kFxOne;
  static constexpr Fixed kAttackDamage = 10 * kFxOne;
  static constexpr Fixed kPropDamage = kFxOne;
  static constexpr Fixed kMaxRiseSpeed = -2 * kFxOne;
  static constexpr std::uint32_t kKnockOutFreezeBits = 0xFFFE;
  static constexpr std::uint32_t kKnockOutDrawDepth = 20;
  static constexpr std::uint32_t kKnockOutMinFrames = 240;
  static constexpr std::int16_t kGameOverWaitFrames = 222;
  static constexpr std::uint32_t kTypeRat = 61;
  static constexpr std::uint32_t kTypePeg = 62;
  static constexpr std::uint32_t kTypeScarecrow = 63;

  Girl(VeloraEnvMain* pEnv, GameActionMap* pActionMap);
  ~Girl() override;

  void Tick() override;
  void InitState() override;
  // The move against the map and the solids, then the current state's update.
  void UpdateState() override;
  // After the move: the hazard check, then the update of the current state.
  virtual void UpdateCurrentState();

  // Through the outfit player when there is one, else straight to the anim.
  virtual bool PlaySequence(const K2d::AnimSpec* pSpec, bool force);
  virtual void PreloadHook(bool flag) { (void)flag; }
  // A deferred change: the outfit player lets the old outfit's bank go.
  virtual void LoadOutfitAnims(std::uint8_t outfit);
  // The outfit player replays what plays from the new outfit's bank.
  virtual void SetOutfit(std::uint8_t outfit);
  // Only notes the outfit, for a deferred change the next sequence shows.
  void SetOutfitNumber(std::uint8_t outfit) { m_outfit = outfit; }
  virtual void PlayDefaultSequence() {}
  virtual void PlaceInEnv(const Vec2Fx& position, bool faceLeft);
  virtual void RemoveFromEnv();
  virtual void UseDefaultAnims();
  virtual void UseAlternateAnims();
  virtual bool IsAttackInput() const;
  virtual bool IsActionInput() const;
  // Dropped while protected (scripted, fading, flow change, not vulnerable, blinking);
  // else costs the gauge and sends her to a hurt state.
  virtual void TakeDamage(int amount, std::uint32_t sourceType);
  // The guarded request: a jump needs the floor, the cat has no air attacks.
  virtual bool SetState(std::uint8_t state, bool reEnter);
  virtual Fixed GetRunStep() const { return 10752; }
  virtual Fixed GetRunStepSmall() const { return 2560; }
  virtual Fixed GetJumpVelocity() const { return -32256; }
  virtual Fixed GetAcceleration() const { return 2048; }
  virtual Fixed GetMaxSpeed() const { return 8192; }
  virtual bool IsPlayingDefaultAnims() const { return !IsPlayingAlternateAnims(); }
  virtual bool IsPlayingAlternateAnims() const { return false; }
  virtual void MoveHorizontal();

  // One update and one enter per state, so a character can replace a single state.
  virtual void UpdateSpawn();
  virtual void EnterSpawn();
  virtual void UpdateScripted();
  virtual void EnterScripted();
  virtual void UpdateIdle();
  virtual void EnterIdle();
  virtual void UpdateRun();
  virtual void EnterRun();
  virtual void UpdateTurn();
  virtual void EnterTurn();
  virtual void UpdateQuickTurn();
  virtual void EnterQuickTurn();
  virtual void UpdateJump();
  virtual void EnterJump();
  virtual void UpdateApex();
  virtual void EnterApex();
  virtual void UpdateFall();
  virtual void EnterFall();
  virtual void UpdateLand();
  virtual void EnterLand();
  virtual void UpdateHurt();
  virtual void EnterHurt();
  virtual void UpdateAirHurt();
  virtual void EnterAirHurt();
  virtual void UpdateRatHurt();
  virtual void EnterRatHurt();
  virtual void EnterHazard();
  virtual void UpdateHazard();
  virtual void EnterKnockedOut();
  virtual void UpdateKnockedOut();
  virtual void UpdateAttack();
  virtual void EnterAttack();
  virtual void UpdateAirAttack();
  virtual void EnterAirAttack();
  virtual void UpdateFallAttack();
  virtual void EnterFallAttack();
  virtual void UpdateDrop();
  virtual void EnterDrop();
  virtual void UpdateDropLand();
  virtual void EnterDropLand();
  virtual void PlayAttackSound() {}
  virtual void PlayImpactSound() {}

  // The input gate: the value only while controllable and not locked.
  bool AllowInput(bool value) const { return IsControllable() && !m_inputLocked && value; }
  bool IsInCutsceneState() const;
  bool IsRightInput() const;
  bool IsLeftInput() const;
  bool IsMoveInput() const { return IsRightInput() || IsLeftInput(); }
  bool IsJumpPressed() const;
  bool IsJumpHeld() const;
  bool IsUpHeld() const;
  bool IsDownHeld() const;
  bool IsDirectionPressed() const;
  bool IsDirectionHeld() const;
  bool IsCatCallPressed() const;

  // Standing on the map's floor alone, with solid ground a pixel below the feet.
  bool IsOnSafeGround() const;
  bool IsInHazardCell() const;
  // Called each frame by a crank switch while she works it.
  void OperateCrank();
  // A rise faster than 2.0 pixels a frame is cut to 2.0.
  void CapRiseSpeed();
  // The attack frame's box against the enemies, the peg and the breakable props.
  void TestAttackHits();
  // The peg is hit by a fixed reach box, whatever the attack frame's box.
  void TestPegHit(VeloraEnemy& peg);

  bool IsControllable() const { return m_controllable != 0; }
  void SetControllable(bool on) { m_controllable = on ? 1 : 0; }
  void SetVulnerable(bool on) { m_vulnerable = on ? 1 : 0; }
  bool IsVulnerable() const { return m_vulnerable != 0; }
  void SetInputLocked(bool on) { m_inputLocked = on ? 1 : 0; }
  bool IsInputLocked() const { return m_inputLocked != 0; }
  void SetActionMap(GameActionMap* pMap) { m_pActionMap = pMap; }
  GameActionMap* GetActionMap() const { return m_pActionMap; }
  VeloraEnvMain* GetEnvMain() const { return GetVeloraEnv(); }
  void SetCombatEnabled(bool on) { m_combatEnabled = on ? 1 : 0; }
  bool IsCombatEnabled() const { return m_combatEnabled != 0; }
  std::uint8_t GetOutfit() const { return m_outfit; }
  // Fatal for a character without one.
  const OutfitSequencePlayer& GetOutfitPlayer() const;
  void SetCharacterNumber(std::uint16_t number) { m_characterNumber = number; }
  std::uint16_t GetCharacterNumber() const { return m_characterNumber; }
  void SetPreloadList(FileRefList* pList) { m_pPreloadList = pList; }
  FileRefList* GetPreloadList() const { return m_pPreloadList; }
  bool IsCat() const { return m_isCat != 0; }
  bool IsAlternateSetSelected() const { return m_alternateSelected != 0; }
  std::int32_t GetComboIndex() const { return m_comboIndex; }
  std::uint8_t GetPreviousState() const { return m_previousState; }
  const Vec2Fx& GetLastSafePosition() const { return m_lastSafePosition; }
  void SetLastSafePosition(const Vec2Fx& position) { m_lastSafePosition = position; }
  bool IsKnockedOut() const { return m_knockedOut != 0; }
  bool DoHitsCostHealth() const { return m_hitsCostHealth != 0; }
  bool IsComboEnabled() const { return m_comboEnabled != 0; }
  bool IsChainWindowOpen() const { return m_chainWindowOpen != 0; }
  std::int16_t GetGameOverWait() const { return m_gameOverWait; }
  std::uint32_t GetVoiceSerial() const { return m_voiceSerial; }

  void SetInvulnerable(bool on);
  bool IsInvulnerable() const { return m_invulnerability.IsRunning(); }
  void OnPausedFrame() {}
  bool PauseMenuCheck() { return true; }

 protected:
  // Every sequence from now on plays from the outfit's own bank (bankFormat holds
  // one %d for the bank number).
  void UseOutfitPlayer(const char* bankFormat);
  // The bank an outfit's sequences come from.
  virtual int GetOutfitBankNumber(std::uint8_t outfit) const { return outfit; }
  // What an outfit change replays in place of the current record; null keeps it.
  virtual const K2d::AnimSpec* GetOutfitReplacement(std::uint8_t outfit) const {
    (void)outfit;
    return nullptr;
  }
  void SetIsCat() { m_isCat = 1; }
  void SetComboIndex(std::int32_t index) { m_comboIndex = index; }
  void SetComboEnabled(bool on) { m_comboEnabled = on ? 1 : 0; }
  void SetHitsCostHealth(bool on) { m_hitsCostHealth = on ? 1 : 0; }
  // The state change at once, so the new state's enter runs inside this update.
  void RequestStateNow(std::uint8_t state, bool reEnter);
  // A role's sequence with force; a role the character has none for plays nothing.
  void PlayRole(int role);
  // Faces the other way.
  void Flip() { TurnAround(); }
  const K2d::AnimSpec* GetSequenceForRole(int role) const { return m_sequences[role]; }
  void SetSequenceForRole(int role, const K2d::AnimSpec* pSpec) { m_sequences[role] = pSpec; }
  InvulnerabilityTimer& GetInvulnerabilityTimer() { return m_invulnerability; }
  BlinkEffect& GetHurtBlink() { return m_hurtBlink; }
  ComboTimer& GetComboTimer() { return m_comboTimer; }
  // A character sound, only while she is on screen: unique, priority 80, full
  // volume, centre pan.
  void PlayOnScreen(std::uint16_t sound) const;
  // One of the sounds at random; off screen nothing is drawn or played.
  template <std::size_t N>
  void PlayOnScreen(const std::uint16_t (&sounds)[N]) const {
    PlayOneOnScreen(sounds, static_cast<int>(N));
  }

 private:
  void PlayOneOnScreen(const std::uint16_t* pSounds, int count) const;
  bool IsHeld(int action) const;
  bool IsPressed(int action) const;
  void PlayAttackStep(bool force);
  void StepCombo();
  void RecoverFromKnockOut();
  static PlayerTeamLink* Team();
  static Fixed GetGauge();
  static void SetGauge(Fixed gauge);

  // A full serial: a byte would stop another sound, or none, on destruction.
  std::uint32_t m_voiceSerial = 0;
  std::int16_t m_gameOverWait = -1;
  FileRefList* m_pPreloadList = nullptr;
  std::uint16_t m_characterNumber = 0;
  GameActionMap* m_pActionMap;
  std::uint8_t m_controllable = 0;
  std::uint8_t m_combatEnabled = 1;
  std::uint8_t m_vulnerable = 1;
  std::uint8_t m_hitsCostHealth = 1;
  std::uint8_t m_knockedOut = 0;
  std::uint8_t m_isCat = 0;
  std::uint8_t m_inputLocked = 0;
  std::uint8_t m_pendingTurnaround = 0;
  std::uint8_t m_alternateSelected = 0;
  Vec2Fx m_lastSafePosition;
  InvulnerabilityTimer m_invulnerability;
  BlinkEffect m_hurtBlink;
  ComboTimer m_comboTimer;
  std::uint8_t m_chainWindowOpen = 0;
  FrameCounter m_hazardWait{20};
  FrameCounter m_runSpeedUp{5};
  FrameCounter m_quickTurnWindow{5};
  FrameCounter m_apexHang{0};
  const K2d::AnimSpec* m_sequences[kSequenceRoleCount] = {};
  std::unique_ptr<OutfitSequencePlayer> m_pOutfitPlayer;
  std::uint8_t m_outfit = 0;
  std::uint8_t m_comboEnabled = 1;
  std::int32_t m_comboIndex = kComboRestart;
  std::uint8_t m_previousState = 0;
};
