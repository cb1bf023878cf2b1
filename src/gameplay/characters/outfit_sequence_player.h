// How an outfit reaches the screen: each record of a character's table is copied,
// its bank name rewritten for the outfit's bank, and the copy played. A change of
// outfit replays the current record from the new bank at the same step and timer.
#pragma once

#include <cstdint>

#include "engine/k2d/anim_spec.h"
#include "runtime/files/file_ref.h"

class FileRefList;
class Girl;

class OutfitSequencePlayer {
 public:
  // bankFormat holds one %d for the bank number.
  OutfitSequencePlayer(Girl& owner, const char* bankFormat);

  // Unless forced, the record that is playing answers true and stays as it is.
  bool Play(const K2d::AnimSpec* pRecord, bool force, int bankNumber);
  // Replays what plays (or what played last) from the bank; a character that has
  // played nothing yet keeps nothing to replay. pReplacement, when given, plays in
  // place of the current record (a twin of the other set).
  void Replay(int bankNumber, const K2d::AnimSpec* pReplacement = nullptr);
  // A deferred change: the old outfit's bank leaves the preload set (kept referenced
  // here until the next one) and the anim lets go of it; the new bank loads with
  // the next record played.
  void LoadOutfitAnims(FileRefList* pList, int oldBankNumber, int newBankNumber);

  // The table record playing, or null when none of the table's plays.
  const K2d::AnimSpec* GetPlayingRecord() const;
  // The record played last, playing or not.
  const K2d::AnimSpec* GetLastRecord() const { return m_pSource; }
  const K2d::AnimSpec& GetCopy() const { return m_copy; }
  const FileRef& GetHeldBank() const { return m_outfitBank; }
  void FormatBankName(char (&out)[K2d::kAnimBankNameSize], int bankNumber) const;

 private:
  Girl& m_owner;
  const char* m_format;
  const K2d::AnimSpec* m_pSource = nullptr;
  K2d::AnimSpec m_copy{};
  FileRef m_outfitBank;
};
