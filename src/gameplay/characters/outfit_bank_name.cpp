/*
 * Prints the number into the bank-name format, bounded by the buffer.
 */
#include "gameplay/characters/outfit_bank_name.h"

#include <cstdio>

void FormatOutfitBankName(char (&out)[K2d::kAnimBankNameSize], const char* format, int number) {
  std::snprintf(out, sizeof out, format, number);
}
