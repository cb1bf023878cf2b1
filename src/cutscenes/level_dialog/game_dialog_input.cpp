/*
 * Puts each question to the held map at call time, keeping no button state.
 */
#include "cutscenes/level_dialog/game_dialog_input.h"

#include "gameplay/input/game_action_map.h"

bool GameDialogInput::IsConfirmPressed() const { return m_pMap != nullptr && m_pMap->IsConfirmPressed(); }

bool GameDialogInput::IsBackReleased() const { return m_pMap != nullptr && m_pMap->IsBackReleased(); }
