#include "runtime/app/window_title.h"

namespace {

constexpr int kPrimaryLanguageMask = 0x3FF;

struct Title {
  int primaryLanguage;
  const char* text;  // UTF-8
};

}  // namespace

const char* WindowTitleForLanguage(int languageId) {
  static constexpr Title titles[] = {
      {9, "Velora and the Enchanted Castle"},
      {12, "Velora et le Ch\u00e2teau enchant\u00e9"},
      {16, "Velora e il Castello incantato"},
      {7, "Velora und das verzauberte Schloss"},
      {10, "Velora y el Castillo encantado"},
      {19, "Velora en het Betoverde Kasteel"},
  };
  const int primary = languageId & kPrimaryLanguageMask;
  for (const Title& t : titles)
    if (t.primaryLanguage == primary) return t.text;
  return titles[0].text;
}
