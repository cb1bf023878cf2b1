// The bank an outfit plays from: a record's bank name rewritten for the outfit
// number, always within the record's fixed name buffer.
#pragma once

#include <cstddef>

#include "engine/k2d/anim_spec.h"

// `format` holds one %d; a name too long for the buffer is cut, never overrun, and
// then names a bank that does not exist (the file manager's fatal says which).
void FormatOutfitBankName(char (&out)[K2d::kAnimBankNameSize], const char* format, int number);
