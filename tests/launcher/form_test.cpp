/*
 * Builds the launcher dialog over a fake platform and checks what it shows: button texts and their
 * order, window sizes, embedded art and the splash for each language. Translation, language and
 * installed products are set before a dialog is constructed, because its look follows from them.
 * The language is a global shared by the tests, so a scope guard puts it back. The last test saves
 * pictures of the dialog for viewing by eye.
 */
#include "launcher/autorun_win.h"
#include "launcher/language.h"

#include "launcher_test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using LauncherTest::FakePlatform;
using LauncherTest::ScopedTranslation;

// The button texts of the column, top to bottom.
QStringList columnTexts(const autorun_win& dialog) {
  QStringList texts;
  QVBoxLayout* column = dialog.form().m_buttonList;
  for (int i = 0; i < column->count(); ++i) {
    // A spacer in the column has no widget, and the cast passes its null on, so only buttons are
    // collected.
    if (auto* button = qobject_cast<QPushButton*>(column->itemAt(i)->widget())) {
      texts << button->text();
    }
  }
  return texts;
}

struct GameLanguage {
  const char* table;
  QLocale::Language language;
};

// Sets the global language for one scope. The destructor returns to English and not to the earlier
// value, so nesting two of these would not bring back the outer one.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(QLocale::Language language) { g_language = language; }
  ~ScopedLanguage() { g_language = QLocale::English; }
};

// Expected texts for one translation table, in UTF-8. An ampersand marks the letter that serves as
// the keyboard shortcut, so its place is part of the comparison.
struct TranslationCase {
  const char* table;
  const char* install;
  const char* play;
  const char* readme;
  const char* uninstall;
  const char* exit;
  const char* title;
};

void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.table; }

class TranslationTest : public testing::TestWithParam<TranslationCase> {};

// Needs two dialogs, because install never appears together with play and uninstall. The
// translation is in place before either is built.
TEST_P(TranslationTest, ButtonsReadTheirLanguage) {
  const TranslationCase& c = GetParam();
  ScopedTranslation translation(QString::fromLatin1(c.table));
  FakePlatform notInstalled;
  autorun_win fresh(notInstalled);
  EXPECT_EQ(columnTexts(fresh),
            (QStringList{QString::fromUtf8(c.install), QString::fromUtf8(c.readme), QString::fromUtf8(c.exit)}));
  EXPECT_EQ(fresh.windowTitle(), QString::fromUtf8(c.title));

  FakePlatform installed;
  installed.m_products = {kProductCode};
  autorun_win ready(installed);
  EXPECT_EQ(columnTexts(ready),
            (QStringList{QString::fromUtf8(c.play), QString::fromUtf8(c.readme),
                         QString::fromUtf8(c.uninstall), QString::fromUtf8(c.exit)}));
}

// The translation tables hold no entry for the error texts, so a lookup returns the source text.
TEST_P(TranslationTest, ErrorTextsStayEnglish) {
  ScopedTranslation translation(QString::fromLatin1(GetParam().table));
  // Keep these equal to the strings the dialog looks up, since translate() also returns a text
  // unchanged when it does not know it.
  for (const char* text : {"Error", "Could not load %0.  Error code: 0x%1.",
                           "Could not load Read Me.  Error message: %0."}) {
    EXPECT_EQ(QCoreApplication::translate("autorun_win", text), QString::fromLatin1(text));
  }
}

// The table name also becomes the test name, so it has to be unique and limited to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tables, TranslationTest,
    testing::Values(
        TranslationCase{"english", "&Install", "&Play", "&Readme", "&Uninstall", "E&xit",
                        "Velora's Adventure"},
        TranslationCase{"french", "&Installer", "&Jouer", "&Lisez-Moi", "&Désinstaller", "&Quitter",
                        "L'aventure de Velora"},
        TranslationCase{"german", "&Installieren", "&Spielen", "&Readme", "&Deinstallieren",
                        "&Verlassen", "Veloras Abenteuer"},
        TranslationCase{"italian", "&Installa", "&Gioca", "&Readme", "Ri&muovi", "&Esci",
                        "L'avventura di Velora"},
        TranslationCase{"spanish", "&Instalar", "&Jugar", "&Readme (Léame)", "&Desinstalar",
                        "&Salir", "La aventura de Velora"},
        TranslationCase{"dutch", "&Installeren", "&Spelen", "&Leesmij", "&Verwijderen", "&Stoppen",
                        "Velora's avontuur"}),
    [](const testing::TestParamInfo<TranslationCase>& info) { return std::string(info.param.table); });

// The match is exact: the code in lower case or with a trailing space does not count, while other
// products listed beside it do no harm.
TEST(ButtonSetTest, InstalledOnlyForTheExactProductCode) {
  ScopedTranslation none{QString()};
  struct Case {
    QStringList products;
    bool installed;
  } cases[] = {
      {{}, false},
      {{QStringLiteral("{00000000-0000-0000-0000-000000000000}")}, false},
      {{kProductCode.toLower()}, false},
      {{kProductCode + QLatin1Char(' ')}, false},
      {{QStringLiteral("{00000000-0000-0000-0000-000000000000}"), kProductCode}, true},
      {{kProductCode}, true},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.m_products = c.products;
    autorun_win dialog(platform);
    // Names the product list in a failure, since the checks below look the same for every case.
    SCOPED_TRACE(c.products.join(QLatin1Char(',')).toStdString());
    EXPECT_EQ(dialog.isGameInstalled(), c.installed);
    const LauncherForm& form = dialog.form();
    // Each button exists only in its own state: install is null exactly when the game is
    // installed, and play and uninstall are null exactly when it is not.
    EXPECT_EQ(form.m_install == nullptr, c.installed);
    EXPECT_EQ(form.m_play == nullptr, !c.installed);
    EXPECT_EQ(form.m_uninstall == nullptr, !c.installed);
    ASSERT_NE(form.m_readme, nullptr);
    ASSERT_NE(form.m_exit, nullptr);
    EXPECT_EQ(columnTexts(dialog),
              c.installed ? (QStringList{"&Play", "&Readme", "&Uninstall", "E&xit"})
                          : (QStringList{"&Install", "&Readme", "E&xit"}));
  }
}

TEST(FormTest, FramelessTranslucentAndFixedSizes) {
  ScopedTranslation none{QString()};
  FakePlatform platform;
  autorun_win dialog(platform);
  EXPECT_EQ(dialog.objectName(), QStringLiteral("Dialog"));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
  // The start size lies between the limits checked below: the width may go from 525 to 750, while
  // the height is fixed at 550.
  EXPECT_EQ(dialog.size(), QSize(649, 550));
  EXPECT_EQ(dialog.minimumSize(), QSize(525, 550));
  EXPECT_EQ(dialog.maximumSize(), QSize(750, 550));
  EXPECT_FALSE(dialog.windowIcon().isNull());
  EXPECT_EQ(dialog.form().m_image->geometry(), QRect(0, 0, 525, 550));
  // The button column starts at x 415, so it overlaps the 525 wide splash by 110 pixels and runs
  // on past its right edge. That is why the dialog is wider than its picture.
  EXPECT_EQ(dialog.form().layoutWidget->geometry(), QRect(415, 120, 236, 331));
  // Same size as the button art in SplashButtons.png, so the picture fits without scaling.
  EXPECT_EQ(dialog.form().m_exit->minimumSize(), QSize(222, 51));
  EXPECT_EQ(dialog.form().m_exit->maximumSize(), QSize(222, 51));
  EXPECT_TRUE(dialog.styleSheet().contains(QStringLiteral("CCDigitalDelivery")));
}

// Guards the sizes that the form's fixed geometry relies on. New art with other dimensions needs
// changes in both places.
TEST(ResourceTest, EmbeddedArtHasTheSizesTheFormExpects) {
  LauncherTest::ensureApplication();
  for (const char* name : {"ENG", "FRA", "GER", "ITA", "SPA", "NED"}) {
    const QImage splash(QStringLiteral(":/Generic/Splash_%1.png").arg(QLatin1String(name)));
    EXPECT_EQ(splash.size(), QSize(525, 550)) << name;
    EXPECT_TRUE(splash.hasAlphaChannel()) << name;
    // The corner must be fully transparent, because the window takes its shape from the picture.
    EXPECT_EQ(qAlpha(splash.pixel(0, 0)), 0) << name;
  }
  const QImage buttons(QStringLiteral(":/Generic/SplashButtons.png"));
  EXPECT_EQ(buttons.size(), QSize(222, 51));
  EXPECT_TRUE(buttons.hasAlphaChannel());
  EXPECT_EQ(QImage(QStringLiteral(":/Generic/resources/icon_small.ico")).size(), QSize(32, 32));
  EXPECT_TRUE(QFile::exists(QStringLiteral(":/Generic/resources/fonts/CCDigitalDeliveryBold.ttf")));
}

struct SplashCase {
  const char* name;
  QLocale::Language language;
  const char* file;
};

void PrintTo(const SplashCase& c, std::ostream* os) { *os << c.name; }

class SplashTest : public testing::TestWithParam<SplashCase> {};

// Compares pixels and not resource names, so it also notices a splash that failed to load.
TEST_P(SplashTest, ShowsTheLanguagesSplash) {
  ScopedTranslation none{QString()};
  // Must come before the dialog, which picks its splash from the global language.
  ScopedLanguage language(GetParam().language);
  FakePlatform platform;
  autorun_win dialog(platform);
  const QImage shown = dialog.form().m_image->pixmap().toImage();
  // Goes through QPixmap like the picture on show, so both sides undergo the same conversion
  // before they are compared.
  const QImage expected =
      QPixmap(QStringLiteral(":/Generic/%1").arg(QLatin1String(GetParam().file))).toImage();
  // Two null images compare equal, so a missing resource would pass the next check without this
  // one.
  EXPECT_FALSE(expected.isNull());
  EXPECT_EQ(shown, expected);
}

// Japanese has no splash of its own and gets the English one.
INSTANTIATE_TEST_SUITE_P(
    Languages, SplashTest,
    testing::Values(SplashCase{"English", QLocale::English, "Splash_ENG.png"},
                    SplashCase{"French", QLocale::French, "Splash_FRA.png"},
                    SplashCase{"German", QLocale::German, "Splash_GER.png"},
                    SplashCase{"Italian", QLocale::Italian, "Splash_ITA.png"},
                    SplashCase{"Spanish", QLocale::Spanish, "Splash_SPA.png"},
                    SplashCase{"Dutch", QLocale::Dutch, "Splash_NED.png"},
                    SplashCase{"JapaneseUsesEnglish", QLocale::Japanese, "Splash_ENG.png"}),
    [](const testing::TestParamInfo<SplashCase>& info) { return std::string(info.param.name); });

// Pictures of the dialog for a look by eye, left in the build folder.
TEST(ScreenshotTest, SavesTheDialogInTwoLanguages) {
  LauncherTest::ensureApplication();
  // The style sheet asks for this font by name, so it is registered before a dialog is drawn.
  registerButtonFont();
  // One language is shown without the game and the other with it, so the two pictures cover both
  // sets of buttons.
  const struct {
    const char* table;
    QLocale::Language language;
    bool installed;
  } shots[] = {{"english", QLocale::English, false}, {"german", QLocale::German, true}};
  for (const auto& shot : shots) {
    ScopedTranslation translation(QString::fromLatin1(shot.table));
    ScopedLanguage language(shot.language);
    FakePlatform platform;
    if (shot.installed) platform.m_products = {kProductCode};
    autorun_win dialog(platform);
    dialog.show();
    // Lets the pending show and layout events run, so the picture has the final layout.
    QCoreApplication::processEvents();
    const QImage picture = dialog.grab().toImage();
    // The picture is measured in device pixels, so this holds at a scale factor of 1.
    EXPECT_EQ(picture.size(), QSize(649, 550));
    // The table name keeps the two files apart, for example launcher_german.png.
    const QString file =
        QDir(QStringLiteral(LAUNCHER_TEST_OUTPUT_DIR)).filePath(QStringLiteral("launcher_%1.png").arg(QLatin1String(shot.table)));
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
    // The splash's transparent corner stays transparent, so the window is shaped.
    EXPECT_EQ(qAlpha(picture.pixel(2, 2)), 0);
  }
}

}  // namespace
