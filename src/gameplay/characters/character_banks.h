// The banks the player team plays: every outfit of the heroine, Oriska (with her
// ribbon), Sabeth, Peliane and the cat, and the heroine's knocked-away sword.
#pragma once

#include <string>
#include <vector>

#include "gameplay/characters/nibbet_sequences.h"
#include "gameplay/characters/oriska_sequences.h"
#include "gameplay/characters/outfit_bank_name.h"
#include "gameplay/characters/peliane_sequences.h"
#include "gameplay/characters/sabeth_sequences.h"
#include "gameplay/characters/tamsel_sequences.h"

namespace CharacterBanks {

// Each name is formatted into one shared stack buffer, and emplace_back copies the text into a
// string of its own, so the buffer can be overwritten on the next pass. The buffer holds
// kAnimBankNameSize characters, so a longer bank format needs a look at that size first.
inline std::vector<std::string> DataFileNames() {
  std::vector<std::string> names;
  char name[K2d::kAnimBankNameSize];
  for (int i = 0; i < TamselSequences::kOutfitCount; ++i) {
    FormatOutfitBankName(name, TamselSequences::kOutfitBankFormat, i);
    names.emplace_back(name);
  }
  for (int i = 0; i < PelianeSequences::kOutfitCount; ++i) {
    FormatOutfitBankName(name, PelianeSequences::kOutfitBankFormat, i);
    names.emplace_back(name);
  }
  // One pass adds two names, the outfit bank and the rope bank of the same number, so a new outfit
  // needs both.
  for (int i = 0; i < OriskaSequences::kOutfitCount; ++i) {
    FormatOutfitBankName(name, OriskaSequences::kOutfitBankFormat, i);
    names.emplace_back(name);
    FormatOutfitBankName(name, OriskaSequences::kRopeBankFormat, i);
    names.emplace_back(name);
  }
  for (int i = 0; i < SabethSequences::kOutfitCount; ++i) {
    FormatOutfitBankName(name, SabethSequences::kOutfitBankFormat, i);
    names.emplace_back(name);
  }
  for (int i = 0; i < NibbetSequences::kBankCount; ++i) {
    FormatOutfitBankName(name, NibbetSequences::kOutfitBankFormat, i);
    names.emplace_back(name);
  }
  // The sword has a single bank whose name carries no number, so it skips the formatter.
  names.emplace_back(TamselSequences::kSwordBank);
  return names;
}

}  // namespace CharacterBanks
