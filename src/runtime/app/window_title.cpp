#include "runtime/app/window_title.h"

#include <iterator>

#include "runtime/app/language.h"
#include "runtime/base/lookup2.h"

namespace {

// By language index, the same rows the game's language is picked from. UTF-8.
constexpr const char* kTitles[] = {
    "Velora and the Enchanted Castle",
    "Velora et le Ch\u00e2teau enchant\u00e9",
    "Velora e il Castello incantato",
    "Velora und das verzauberte Schloss",
    "Velora y el Castillo encantado",
    "Velora en het Betoverde Kasteel",
};
static_assert(std::size(kTitles) == kLanguageCount);

}  // namespace

const char* WindowTitleForLanguage(int languageId) { return kTitles[Game::LanguageIndexForId(languageId)]; }
