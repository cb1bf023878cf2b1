/*
 * Builds a bubble from a text key in the manager's language, anchors it to the speaker and then
 * queues it, so it is already in place if it is shown at once.
 */
#include "cutscenes/dialog/velora_dialog_manager.h"

#include "cutscenes/dialog/word_bubble_dialog.h"

VeloraDialogManager::VeloraDialogManager(Qex::EnvMain* env, std::uint32_t languageKey)
    : Tlbx::DialogManager(env, true, kPlainBoxFont, 0, 0, languageKey) {
  SetupPlatform();
}

WordBubbleDialog* VeloraDialogManager::ShowLine(const char* textKey, const char* tableName, const Vec2Fx& speaker) {
  WordBubbleDialog* bubble = WordBubbleDialog::CreateFromBank(GetEnv(), textKey, tableName, GetLanguageKey());
  bubble->AnchorToSpeaker(speaker);
  ShowDialog(bubble, true);
  return bubble;
}
