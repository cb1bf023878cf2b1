// Draws the speech bubble's animation bank: frames 0-3 the bubble opening, 4 the
// open bubble (white, dark outline), 5 the tail. Body shape of frames 0-4 is the
// text area, of frame 5 the tail's width. Origins: the bubble's centre; the tail's
// a pixel above it, the tail hanging below the bubble.
#pragma once

#include "tools/writers/anim_bank_writer.h"

namespace Tools {

struct WordBubbleSpec {
  int width = 232, height = 52;                          // the open bubble, world pixels
  BankRect textArea{-106, -16, 106, 16};                 // two 15-px lines of the dialogue font
  BankRect tailBox{-8, 25, 8, 41};                       // from the tail's origin
  int frames = 6;                                        // fewer only for tests of a short bank
};

Bank DrawWordBubbleBank(const WordBubbleSpec& spec = WordBubbleSpec());

}  // namespace Tools
