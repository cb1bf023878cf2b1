/*
 * Runs the cat on the base character's state machine with two sequence sets that share one entry
 * order. The outfit picks the set, InstallSet points the base's roles at it, and an outfit change
 * swaps the playing record for its twin. Two extra states are handled here and the others go to
 * the base. Once hurt, the cat is called in through the team link, either by its hurt sequence's
 * event or by the next state request.
 */
#include "gameplay/characters/nibbet.h"

#include "gameplay/characters/nibbet_sequences.h"
#include "gameplay/entities/player_team_link.h"

namespace {

using namespace NibbetSequences;

constexpr std::uint8_t kFloorBit = 8;

// The entry of a record in either set, or -1.
int EntryOf(const K2d::AnimSpec* pRecord, const K2d::AnimSpec (&set)[kEntryCount]) {
  // Works on addresses, so only a pointer into the set itself has an entry: &set[3] gives 3, while
  // a copy of that record gives -1.
  if (pRecord < &set[0] || pRecord >= &set[0] + kEntryCount) return -1;
  return static_cast<int>(pRecord - &set[0]);
}

}  // namespace

Nibbet::Nibbet(VeloraEnvMain* pEnv, GameActionMap* pActionMap) : Girl(pEnv, pActionMap) {
  UseOutfitPlayer(kOutfitBankFormat);
  SetHitsCostHealth(false);
  SetIsCat();
  ReferenceSound(kAttackSound);
  ReferenceSound(kImpactSound);
  InstallSet(false);
}

Nibbet::~Nibbet() = default;

void Nibbet::Tick() { Girl::Tick(); }

std::uint8_t Nibbet::PaletteRowForOutfit(std::uint8_t outfit) {
  return outfit < sizeof kOutfitPaletteRows ? kOutfitPaletteRows[outfit] : 0;
}

void Nibbet::InstallSet(bool setB) {
  // A reference, not a copy: the roles must point into the static tables or EntryOf could not find
  // a playing record again. What is playing now is not restarted.
  const K2d::AnimSpec (&set)[kEntryCount] = setB ? kSetB : kSetA;
  SetSequenceForRole(kSeqAttack, &set[kAttack1]);
  SetSequenceForRole(kSeqAirAttack, &set[kAirAttack]);
  SetSequenceForRole(kSeqHurt, &set[kHurt]);
  SetSequenceForRole(kSeqAirHurt, &set[kAirHurt]);
  SetSequenceForRole(kSeqRatHurt, &set[kRatHurt]);
  SetSequenceForRole(kSeqIdle, &set[kIdle]);
  SetSequenceForRole(kSeqJump, &set[kJump]);
  SetSequenceForRole(kSeqJumpTop, &set[kJumpTop]);
  SetSequenceForRole(kSeqFall, &set[kFall]);
  SetSequenceForRole(kSeqFallLoop, &set[kFallLoop]);
  SetSequenceForRole(kSeqLand, &set[kLand]);
  SetSequenceForRole(kSeqRun, &set[kRun]);
  SetSequenceForRole(kSeqTurn, &set[kTurn]);
  SetSequenceForRole(kSeqQuickTurn, &set[kQuickTurn]);
  SetSequenceForRole(kSeqToDefaultSet, &set[kToDefaultSet]);
  SetSequenceForRole(kSeqToAlternateSet, &set[kToAlternateSet]);
  SetSequenceForRole(kSeqCrank, &set[kCrank]);
  SetSequenceForRole(kSeqKnockedOut, &set[kKnockedOut]);
}

void Nibbet::InitState() {
  switch (GetState()) {
    case kNibbetAppear:
      SetVisible(true);
      PlaySequence(&kSetA[kIdle], true);
      // The base class's own GetAcceleration returns a tuning value and hides the entity's, so the
      // qualified name is needed to reach the vector.
      K2d::Entity::GetAcceleration().y = kAppearGravity;
      break;
    case kNibbetHeld: break;
    default: Girl::InitState(); break;
  }
}

void Nibbet::UpdateCurrentState() {
  switch (GetState()) {
    case kNibbetAppear: SetState(kGirlIdle, false); break;
    // Has neither an enter nor an update step, so the cat stays in this state until a request
    // comes from elsewhere.
    case kNibbetHeld: break;
    default: Girl::UpdateCurrentState(); break;
  }
}

void Nibbet::PreloadHook(bool flag) {
  (void)flag;
  if (FileRefList* pList = GetPreloadList()) PreloadOutfit(*pList, GetOutfit());
}

void Nibbet::PreloadOutfit(FileRefList& list, std::uint8_t outfit) {
  // Its bank loads when it is first called out.
  (void)list;
  (void)outfit;
}

void Nibbet::SetOutfit(std::uint8_t outfit) {
  // Both choices use the argument, because the base is told last and GetOutfit may still give the
  // previous number.
  InstallSet(UsesSetB(outfit));
  SetPaletteRow(PaletteRowForOutfit(outfit));
  Girl::SetOutfit(outfit);
}

// The playing entry's twin of the new set, or the same record from the new bank.
const K2d::AnimSpec* Nibbet::GetOutfitReplacement(std::uint8_t outfit) const {
  const K2d::AnimSpec* pPlaying = GetOutfitPlayer().GetPlayingRecord();
  if (!pPlaying) pPlaying = GetOutfitPlayer().GetLastRecord();
  int entry = EntryOf(pPlaying, kSetA);
  if (entry < 0) entry = EntryOf(pPlaying, kSetB);
  // Entry 0 is valid, hence the test against -1 rather than zero. With kSetA[kRun] playing and an
  // outfit of set B, the result is kSetB[kRun].
  return entry >= 0 ? &(UsesSetB(outfit) ? kSetB : kSetA)[entry] : nullptr;
}

void Nibbet::PlaceInEnv(const Vec2Fx& position, bool faceLeft) {
  Girl::PlaceInEnv(position, faceLeft);
  SetDrawDepth(kDrawDepth);
}

// The cat's sets follow its outfit; it never plays a set change of its own.
void Nibbet::UseDefaultAnims() { InstallSet(UsesSetB(GetOutfit())); }

void Nibbet::CallInWhileHurt() {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  // Only a cat that is out can go back in.
  if (pTeam && pTeam->GetOutCat() == this) pTeam->CallNibbetIn();
}

bool Nibbet::SetState(std::uint8_t state, bool reEnter) {
  const std::uint8_t current = GetState();
  // Comes before the base judges the request, so even a refused one calls a hurt cat in. While not
  // controllable, only the sequence event does.
  if (IsControllable() && (current == kGirlHurt || current == kGirlAirHurt)) CallInWhileHurt();
  return Girl::SetState(state, reEnter);
}

void Nibbet::EnterIdle() {
  SetInvulnerable(false);
  Girl::EnterIdle();
}

void Nibbet::UpdateIdle() {
  if (AllowInput(IsJumpPressed())) {
    SetState(kGirlJump, false);
  } else if (AllowInput(IsDirectionPressed()) && GetPreviousState() == kGirlDropLand) {
    SetState(kGirlRun, false);
  } else if (AllowInput(IsDirectionHeld()) && GetPreviousState() != kGirlDropLand) {
    SetState(kGirlRun, false);
  } else if (AllowInput(IsAttackInput())) {
    SetState(kGirlAttack, false);
  } else if (!(GetMapContactFlags() & kFloorBit)) {
    SetState(kGirlFall, false);
  }
}

void Nibbet::EnterHurt() {
  // Stops sideways motion only; the vertical speed is left alone. UpdateHurt clears the speed
  // again on each update, so nothing can make the cat slide.
  GetVelocity().x = 0;
  K2d::Entity::GetAcceleration().x = 0;
  PlaySequence(GetSequenceForRole(kSeqHurt), true);
  PlayImpactSound();
}

void Nibbet::UpdateHurt() {
  GetVelocity().x = 0;
  if (GetSequenceEvent() == 6) CallInWhileHurt();
}

void Nibbet::EnterAirHurt() {
  // A rise of 3.5 pixels a frame becomes 2.0, while a fall is unchanged. Sideways speed is kept,
  // and UpdateAirHurt goes on moving the cat.
  CapRiseSpeed();
  PlaySequence(GetSequenceForRole(kSeqAirHurt), true);
}

void Nibbet::UpdateAirHurt() {
  if (GetSequenceEvent() == 6) CallInWhileHurt();
  MoveHorizontal();
}

void Nibbet::PlayAttackSound() { PlayOnScreen(kAttackSound); }

void Nibbet::PlayImpactSound() { PlayOnScreen(kImpactSound); }
