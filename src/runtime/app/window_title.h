// The window's title in the language of the installed game.
#pragma once

// languageId: the decimal Windows language id of the settings; its primary
// language (the low 10 bits) picks the title, anything unknown is English.
const char* WindowTitleForLanguage(int languageId);
