/*
 * Builds a bow attack and a violin performance on Girl's state machine. Entering an attack fixes
 * the aim, which selects the sequence; the sequence's events then release the arrow and end the
 * ground attack. StartViolin and StopViolin are a pair that changes the move records,
 * invulnerability, the attack-slot limiter and the looping sound together, with m_bPlayingViolin
 * telling whether there is anything to undo. Attacks, jumps, falls, scripted scenes and removal
 * all stop the violin first.
 */
#include "gameplay/characters/sabeth.h"

#include "actors/attack_slot_limiter.h"
#include "gameplay/characters/sabeth_sequences.h"
#include "gameplay/entities/bow.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/input/game_action_map.h"
#include "runtime/base/assert.h"
#include "runtime/gamesound/game_sound.h"

namespace {

using namespace SabethSequences;

constexpr std::int8_t kCharacterPriority = 80;
constexpr std::int8_t kFullVolume = 127;
constexpr std::int8_t kCentrePan = 64;

// Relies on the ground attack records standing in Aim order: kAimDiagonal is 2, and two past
// kAttackForward is kAttackDiagonal.
const K2d::AnimSpec* Ground(Sabeth::Aim aim) { return &kRecords[kAttackForward + static_cast<int>(aim)]; }
// There is no downward record in the air, so kAimDown would index past the end of the table.
// EnterAirAttack rules it out by calling ChooseAim(false).
const K2d::AnimSpec* Air(Sabeth::Aim aim) { return &kRecords[kAirAttackForward + static_cast<int>(aim)]; }

}  // namespace

Sabeth::Sabeth(VeloraEnvMain* pEnv, GameActionMap* pActionMap) : Girl(pEnv, pActionMap) {
  UseOutfitPlayer(kOutfitBankFormat);
  // Her arrows never chain.
  SetComboEnabled(false);
  for (std::uint16_t sound :
       {kDrawSound, kShotSound, Bow::kSoundImpact1, Bow::kSoundImpact2, kImpactSound, kViolinLoopSound}) {
    ReferenceSound(sound);
  }
  InstallLeftSet();
}

Sabeth::~Sabeth() {
  // The loop must not outlive her; the limiter may already be gone with the world.
  GameSound::StopEffect(m_violinSound, 1);
  m_violinSound = 0;
  if (m_bPlayingViolin) {
    if (AttackSlotLimiter* pLimiter = AttackSlotLimiter::GetInstance()) pLimiter->SetEnabled(true);
    m_bPlayingViolin = 0;
  }
}

void Sabeth::Tick() { Girl::Tick(); }

// The violin counts down before the move.
void Sabeth::UpdateState() {
  // The timer is unsigned, so it has to stop at zero instead of wrapping to 65535.
  if (m_violinTimer > 0) --m_violinTimer;
  Girl::UpdateState();
}

void Sabeth::PreloadHook(bool flag) {
  (void)flag;
  if (FileRefList* pList = GetPreloadList()) PreloadOutfit(*pList, GetOutfit());
}

void Sabeth::PreloadOutfit(FileRefList& list, std::uint8_t outfit) {
  // Her bank loads when a sequence first plays it.
  (void)list;
  (void)outfit;
}

void Sabeth::PlayDefaultSequence() { PlaySequence(&kRecords[kIdle], true); }

void Sabeth::RemoveFromEnv() {
  // Must come before the assertion, and while the limiter can still be reached to switch it back
  // on.
  StopViolin();
  Assert(!m_bPlayingViolin, "Sabeth is still playing her violin");
  Girl::RemoveFromEnv();
}

void Sabeth::InstallMoveSet(int idle, int run, int turn, int runTurn) {
  SetSequenceForRole(kSeqIdle, &kRecords[idle]);
  SetSequenceForRole(kSeqRun, &kRecords[run]);
  SetSequenceForRole(kSeqTurn, &kRecords[turn]);
  SetSequenceForRole(kSeqQuickTurn, &kRecords[runTurn]);
}

void Sabeth::InstallLeftSet() {
  // Her attack states play their own sequences; the roles hold the idle.
  SetSequenceForRole(kSeqAttack, &kRecords[kIdle]);
  SetSequenceForRole(kSeqAirAttack, &kRecords[kIdle]);
  SetSequenceForRole(kSeqHurt, &kRecords[kHurt]);
  SetSequenceForRole(kSeqAirHurt, &kRecords[kAirHurt]);
  SetSequenceForRole(kSeqRatHurt, &kRecords[kKnockdown]);
  SetSequenceForRole(kSeqJump, &kRecords[kJump]);
  SetSequenceForRole(kSeqJumpTop, &kRecords[kRise]);
  SetSequenceForRole(kSeqFall, &kRecords[kFallStart]);
  SetSequenceForRole(kSeqFallLoop, &kRecords[kFall]);
  SetSequenceForRole(kSeqLand, &kRecords[kLand]);
  SetSequenceForRole(kSeqToDefaultSet, &kRecords[kToLeft]);
  SetSequenceForRole(kSeqToAlternateSet, &kRecords[kToRight]);
  SetSequenceForRole(kSeqCrank, &kRecords[kCrank]);
  SetSequenceForRole(kSeqKnockedOut, &kRecords[kKnockedOut]);
  InstallMoveSet(kIdle, kRun, kTurn, kRunTurn);
}

// A cut-scene's turn shows the plain drawings even while the violin goes on.
void Sabeth::UseDefaultAnims() {
  InstallLeftSet();
  Girl::UseDefaultAnims();
}

void Sabeth::UseAlternateAnims() {
  InstallMoveSet(kRightIdle, kRightRun, kRightTurn, kRightRunTurn);
  Girl::UseAlternateAnims();
}

bool Sabeth::IsPlayingAlternateAnims() const {
  const K2d::AnimSpec* pPlaying = GetOutfitPlayer().GetPlayingRecord();
  return pPlaying == &kRecords[kRightIdle] || pPlaying == &kRecords[kRightRun] || pPlaying == &kRecords[kRightTurn] ||
         pPlaying == &kRecords[kRightRunTurn];
}

void Sabeth::StartViolin() {
  // A countdown still running refuses a new start; StopViolin clears it, so an interrupted
  // performance can be started again.
  if (m_violinTimer != 0) return;
  m_bPlayingViolin = 1;
  m_violinTimer = kViolinFrames;
  // The quick turn keeps its plain record, as the table has none with the violin.
  InstallMoveSet(kViolinIdle, kViolinRun, kViolinTurn, kRunTurn);
  GetInvulnerabilityTimer().Start();
  // Invulnerable without blinking.
  GetHurtBlink().Stop();
  AttackSlotLimiter::Get().SetEnabled(false);
  PlaySequence(&kRecords[kViolinIdle], true);
  // Keeps a loop that is still sounding rather than layering a second one over it and losing the
  // first handle.
  if (!GameSound::IsEffectPlaying(m_violinSound)) {
    m_violinSound = GameSound::PlayEffect(kViolinLoopSound, kCharacterPriority, kFullVolume, kCentrePan, 0, 0);
  }
}

void Sabeth::StopViolin() {
  // Makes the call harmless when no violin plays, so state entries can call it without checking.
  // It also keeps them from restarting the idle sequence.
  if (!m_bPlayingViolin) return;
  m_violinTimer = 0;
  InstallMoveSet(kIdle, kRun, kTurn, kRunTurn);
  GetInvulnerabilityTimer().Stop();
  AttackSlotLimiter::Get().SetEnabled(true);
  PlaySequence(&kRecords[kIdle], true);
  m_bPlayingViolin = 0;
  GameSound::StopEffect(m_violinSound, 1);
  m_violinSound = 0;
}

// StopViolin plays the idle record, so here and in the jump and fall entries it goes before the
// base call; afterwards it would replace a sequence the base had started.
void Sabeth::EnterScripted() {
  StopViolin();
  Girl::EnterScripted();
}

void Sabeth::EnterJump() {
  StopViolin();
  Girl::EnterJump();
}

void Sabeth::EnterFall() {
  StopViolin();
  Girl::EnterFall();
}

void Sabeth::UpdateIdle() {
  // The performance ends when the invulnerability runs out, not when m_violinTimer reaches zero.
  if (m_bPlayingViolin && !IsInvulnerable()) StopViolin();
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  if (pTeam && pTeam->IsNibbetOut()) {
    Girl::UpdateIdle();
    return;
  }
  // Invulnerability from any source blocks the gesture, not only that of the violin.
  if (IsActionInput() && !IsInvulnerable()) {
    StartViolin();
    return;
  }
  Girl::UpdateIdle();
}

Sabeth::Aim Sabeth::ChooseAim(bool allowDown) const {
  const bool up = AllowInput(IsUpHeld());
  const bool left = AllowInput(IsLeftInput());
  const bool right = AllowInput(IsRightInput());
  // Left and right together cancel out: up with left gives the diagonal, up with both gives
  // straight up. Up also wins over down.
  if (up && left != right) return kAimDiagonal;
  if (up) return kAimUp;
  if (allowDown && AllowInput(IsDownHeld())) return kAimDown;
  return kAimForward;
}

// A full turn is 65536, and y grows downward, so 49152 (270 degrees) points up. The diagonals are
// 40960 (225 degrees, up-left) and 57344 (315 degrees, up-right). A downward aim still flies
// level; only its starting height is lower.
Angle Sabeth::ArrowAngle(Aim aim, bool facingLeft) {
  switch (aim) {
    case kAimUp:
      return 49152;
    case kAimDiagonal:
      return facingLeft ? 40960 : 57344;
    case kAimForward:
    case kAimDown:
    default:
      return facingLeft ? 32768 : 0;
  }
}

void Sabeth::ShootOnCue() {
  if (GetSequenceEvent() != kEventArrow) return;
  const Aim aim = GetAim();
  // Subtracted from y, this puts the arrow 40 units above her origin, or 10 for the low aim.
  const Fixed height = aim == kAimDown ? kLowArrowHeight : kArrowHeight;
  new Bow(GetEnvMain(), GetX(), GetY() - height, ArrowAngle(aim, IsFacingLeft()));
  PlayOnScreen(kShotSound);
}

void Sabeth::EnterAttack() {
  GetVelocity().x = 0;
  // Qualified because Girl's GetAcceleration returns a plain value and hides the entity's vector.
  K2d::Entity::GetAcceleration().x = 0;
  StopViolin();
  // Chosen once on entry, so the arrow released later matches the drawings even if the keys change
  // meanwhile. StopViolin has to run earlier, or its idle record would replace the attack.
  m_aim = ChooseAim(true);
  PlaySequence(Ground(GetAim()), false);
  PlayOnScreen(kDrawSound);
}

void Sabeth::UpdateAttack() {
  TestAttackHits();
  ShootOnCue();
  // A jump can cut the attack short before its arrow event, and then no arrow flies. ShootOnCue
  // runs first, so an arrow due on this same update is still released.
  if (AllowInput(IsJumpPressed())) {
    SetState(kGirlJump, false);
  } else if (GetSequenceEvent() == kEventAttackEnd) {
    SetState(kGirlIdle, false);
  }
}

void Sabeth::EnterAirAttack() {
  m_aim = ChooseAim(false);
  PlaySequence(Air(GetAim()), false);
  PlayOnScreen(kDrawSound);
}

void Sabeth::UpdateAirAttack() {
  ShootOnCue();
  Girl::UpdateAirAttack();
}

void Sabeth::PlayImpactSound() { PlayOnScreen(kImpactSound); }
