#pragma once

// The launcher's language: the installer's value, else the system locale.

#include <QtCore/QLocale>
#include <QtCore/QString>

#include <optional>

class LauncherPlatform;
class QTranslator;

// Chosen at start-up; the dialog picks its splash and readme by it.
extern QLocale::Language g_language;

struct LanguageChoice {
  QLocale::Language language;
  QString table;  // ":/Generic/translations/<name>.qm"
};

// The value's low 10 bits (a Windows primary language) when it is a number,
// else the system language.
LanguageChoice chooseLanguage(const std::optional<QString>& value,
                              QLocale::Language systemLanguage);

// Sets g_language and loads its table; a table that does not load leaves the
// English source texts.
void loadTranslation(QTranslator& translator, const LauncherPlatform& platform);
