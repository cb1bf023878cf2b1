/*
 * Settles the launcher's language: a numeric configured value wins, otherwise the system language
 * is used. loadTranslation records the choice in g_language, which the window reads for its splash
 * and readme, so it has to run before the window is built.
 */
#include "launcher/language.h"

#include "launcher/launcher_platform.h"

#include <QtCore/QDebug>
#include <QtCore/QTranslator>

QLocale::Language g_language = QLocale::English;

namespace {

constexpr int kPrimaryLanguageMask = 0x3ff;
constexpr int kPrimaryGerman = 0x07;
constexpr int kPrimarySpanish = 0x0a;
constexpr int kPrimaryFrench = 0x0c;
constexpr int kPrimaryItalian = 0x10;
constexpr int kPrimaryDutch = 0x13;

QString tableFor(QLocale::Language language) {
  const char* name = "english";
  switch (language) {
    case QLocale::Dutch: name = "dutch"; break;
    case QLocale::French: name = "french"; break;
    case QLocale::German: name = "german"; break;
    case QLocale::Italian: name = "italian"; break;
    case QLocale::Spanish: name = "spanish"; break;
    default: break;
  }
  return QStringLiteral(":/Generic/translations/%1.qm").arg(QLatin1String(name));
}

QLocale::Language fromPrimaryLanguage(int primary) {
  switch (primary) {
    case kPrimaryGerman: return QLocale::German;
    case kPrimarySpanish: return QLocale::Spanish;
    case kPrimaryFrench: return QLocale::French;
    case kPrimaryItalian: return QLocale::Italian;
    case kPrimaryDutch: return QLocale::Dutch;
    default: return QLocale::English;
  }
}

}  // namespace

LanguageChoice chooseLanguage(const std::optional<QString>& value,
                              QLocale::Language systemLanguage) {
  bool isNumber = false;
  // A missing value, or text that is not a decimal number, leaves isNumber false. "1031" is 0x407,
  // and the mask leaves 0x07, so German; a number whose masked part is not listed gives English,
  // not the system language.
  const int id = value ? value->trimmed().toInt(&isNumber) : 0;
  // An unknown system language is kept as it is but shown in English.
  const QLocale::Language language =
      isNumber ? fromPrimaryLanguage(id & kPrimaryLanguageMask) : systemLanguage;
  return {language, tableFor(language)};
}

void loadTranslation(QTranslator& translator, const LauncherPlatform& platform) {
  const LanguageChoice choice =
      chooseLanguage(platform.languageValue(), QLocale::system().language());
  g_language = choice.language;
  // A failed load is only logged: g_language is already set, so the splash and readme still follow
  // the choice.
  if (!translator.load(choice.table)) {
    qDebug().noquote() << "Could not load" << choice.table;
  }
}
