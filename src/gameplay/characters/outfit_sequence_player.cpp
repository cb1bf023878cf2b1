/*
 * Keeps one editable copy of a table record, since the bank name changes with the outfit while the
 * table stays const. Play remembers the source record, patches the copy and hands the copy's
 * address to the owner; GetPlayingRecord maps that address back to the table. Replay builds on
 * both, then restores the owner's step.
 */
#include "gameplay/characters/outfit_sequence_player.h"

#include "engine/k2d/anim.h"
#include "gameplay/characters/girl.h"
#include "gameplay/characters/outfit_bank_name.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

OutfitSequencePlayer::OutfitSequencePlayer(Girl& owner, const char* bankFormat)
    : m_owner(owner), m_format(bankFormat) {}

void OutfitSequencePlayer::FormatBankName(char (&out)[K2d::kAnimBankNameSize], int bankNumber) const {
  FormatOutfitBankName(out, m_format, bankNumber);
}

const K2d::AnimSpec* OutfitSequencePlayer::GetPlayingRecord() const {
  const K2d::AnimSpec* pPlaying = m_owner.GetSequence();
  if (pPlaying == &m_copy) return m_pSource;
  return pPlaying;
}

bool OutfitSequencePlayer::Play(const K2d::AnimSpec* pRecord, bool force, int bankNumber) {
  if (!force && pRecord != nullptr && pRecord == GetPlayingRecord()) return true;
  m_pSource = pRecord;
  m_copy = *pRecord;
  FormatBankName(m_copy.bankName, bankNumber);
  return m_owner.SetSequence(&m_copy, true);
}

void OutfitSequencePlayer::Replay(int bankNumber, const K2d::AnimSpec* pReplacement) {
  const K2d::AnimSpec* pRecord = GetPlayingRecord();
  if (!pRecord) pRecord = m_pSource;
  if (!pRecord) return;
  if (pReplacement) pRecord = pReplacement;
  // Read before Play starts the copy and put back after it, so the animation goes on from the same
  // step.
  const std::int16_t timer = m_owner.GetFrameTimer();
  const std::int16_t index = m_owner.GetSequenceIndex();
  const bool wasPlaying = m_owner.GetSequence() != nullptr;
  Play(pRecord, true, bankNumber);
  m_owner.SetFrameTimer(timer);
  m_owner.SetSequenceIndex(index);
  // The frame on screen comes from the new bank at once, not at the next step.
  K2d::Anim* pAnim = m_owner.GetAnim();
  // Only a pair with a non-negative command has a frame number as its argument; on an event pair
  // the frame is left alone.
  if (wasPlaying && pAnim && index >= 0 && index < pRecord->pairCount && pRecord->pairs[index].command >= 0) {
    m_owner.SetFrame(pRecord->pairs[index].argument);
  }
}

void OutfitSequencePlayer::LoadOutfitAnims(FileRefList* pList, int oldBankNumber, int newBankNumber) {
  if (!pList) return;
  char name[K2d::kAnimBankNameSize];
  FormatBankName(name, oldBankNumber);
  FileRef current = FileManager::MakeRefAsync(name);
  if (newBankNumber == oldBankNumber) return;
  pList->Remove(current);
  m_outfitBank = current;
  m_owner.ReleaseAnimHandles();
}
