/*
 * Keeps one maker pointer that a level reads once, in its constructor.
 */
#include "gameplay/level/level_dialog_manager.h"

namespace {
DialogManagerMaker s_maker = nullptr;
}  // namespace

void SetDialogManagerMaker(DialogManagerMaker maker) { s_maker = maker; }
DialogManagerMaker GetDialogManagerMaker() { return s_maker; }
