/*
 * Presses the launcher's buttons and calls its action methods on a dialog over a fake platform,
 * then checks which programs were started, what message appeared and whether the dialog asked to
 * quit. A test prepares the platform first and calls dialog() afterwards, because the dialog is
 * built on that first call. The outcome comes back through the platform's recorded calls,
 * m_messages and m_quits. The closing tests work without the fixture and cover the shell error
 * names, the real message box and the readme files on disk.
 */
#include "launcher/autorun_win.h"
#include "launcher/language.h"
#include "launcher/shell_error_name.h"

#include "launcher_test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

using LauncherTest::FakePlatform;
using LauncherTest::ScopedTranslation;

struct Message {
  QString title;
  QString text;
};

// A dialog over a fake platform that records its message boxes and quits.
class ActionTest : public testing::Test {
 protected:
  void SetUp() override { m_translation = std::make_unique<ScopedTranslation>(QString()); }
  // The readme tests change this global, so it goes back to English before the next test reads it.
  void TearDown() override { g_language = QLocale::English; }

  // Builds the dialog on the first call and returns the same one afterwards. Call installed()
  // before that, because the set of buttons depends on the products the platform reports.
  autorun_win& dialog() {
    if (!m_dialog) {
      m_dialog = std::make_unique<autorun_win>(m_platform);
      m_dialog->setMessagePresenter([this](QWidget* parent, const QString& title, const QString& text) {
        EXPECT_EQ(parent, m_dialog.get());
        m_messages.push_back({title, text});
      });
      // Counting instead of quitting keeps the dialog usable, so one test can press several
      // buttons in a row.
      m_dialog->setQuitHandler([this] { ++m_quits; });
    }
    return *m_dialog;
  }

  void installed() { m_platform.m_products = {kProductCode}; }
  // The fake platform only records the path, so no file has to exist there.
  static QString here(const QString& name) { return QDir::current().absoluteFilePath(name); }

  // Members are destroyed in reverse order, so the dialog goes before the platform it works on and
  // before the translation.
  std::unique_ptr<ScopedTranslation> m_translation;
  FakePlatform m_platform;
  std::unique_ptr<autorun_win> m_dialog;
  std::vector<Message> m_messages;
  int m_quits = 0;
};

TEST_F(ActionTest, PlayStartsTheInstalledGameAndQuits) {
  installed();
  // Both states count as playable. The state is looked up on each press, so one dialog serves both
  // rounds.
  for (int state : {kInstallStateLocal, kInstallStateSource}) {
    m_platform.m_componentState = state;
    // Without this the second round would find two starts and fail the size check.
    m_platform.m_starts.clear();
    dialog().playPressed();
    ASSERT_EQ(m_platform.m_starts.size(), 1u) << state;
    EXPECT_EQ(m_platform.m_starts[0].argv, QStringList{QStringLiteral("/games/velora/Velora9")});
    // The game is started in the launcher's current folder, not in the folder of its own program.
    EXPECT_EQ(m_platform.m_starts[0].directory, QDir::currentPath());
  }
  // The fake records a query as product code, space, component code.
  EXPECT_EQ(m_platform.m_componentQueries.front(), kProductCode + QLatin1Char(' ') + kGameComponentCode);
  // One quit for each of the two states.
  EXPECT_EQ(m_quits, 2);
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(ActionTest, PlayWithUnusableComponentShowsTheError) {
  installed();
  for (int state : {kInstallStateUnknown, kInstallStateBroken, 1, kInstallStateAbsent}) {
    m_messages.clear();
    m_platform.m_componentState = state;
    // The unknown state comes without a path, which leaves a gap in the text: "Could not load .
    // Error code: 0x2." The other states do have a path, which shows that a path alone is not
    // enough to start the game.
    m_platform.m_componentPath = state == kInstallStateUnknown ? QString() : QStringLiteral("/gone/Velora9");
    dialog().playPressed();
    ASSERT_EQ(m_messages.size(), 1u) << state;
    EXPECT_EQ(m_messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Could not load %1.  Error code: 0x2.")
                                      .arg(m_platform.m_componentPath));
  }
  // No start was attempted, so the 0x2 in the text comes from the launcher's own check and not
  // from a failed start.
  EXPECT_TRUE(m_platform.m_starts.empty());
  EXPECT_EQ(m_quits, 0);
}

TEST_F(ActionTest, PlayThatFailsToStartStaysOpen) {
  installed();
  m_platform.m_startResults = {false};
  // The message prints the code in hexadecimal without padding, so 13 reads 0xd.
  m_platform.m_startError = 13;
  dialog().playPressed();
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].text, QStringLiteral("Could not load /games/velora/Velora9.  Error code: 0xd."));
  EXPECT_EQ(m_quits, 0);
}

TEST_F(ActionTest, InstallStartsSetupBesideTheLauncher) {
  dialog().installPressed();
  ASSERT_EQ(m_platform.m_starts.size(), 1u);
  EXPECT_EQ(m_platform.m_starts[0].argv, QStringList{here(QStringLiteral("setup"))});
  EXPECT_EQ(m_platform.m_starts[0].directory, QDir::currentPath());
  // The elevated route is a fallback and stays unused when the plain start works.
  EXPECT_TRUE(m_platform.m_elevated.empty());
  EXPECT_EQ(m_quits, 1);
}

// One way for the plain start of setup to fail, with the outcome of a possible elevated retry. In
// the rows with elevatedCalls 0 the retry is set to succeed, so a retry made by mistake would show
// up as a quit without a message.
struct InstallFailure {
  const char* name;
  quint32 error;
  bool elevatedWorks;
  quint32 elevatedError;
  size_t elevatedCalls;
  const char* message;  // empty: success
};

// GoogleTest finds this by argument type, so it must stay in the namespace of InstallFailure. It
// prints the case name instead of raw bytes.
void PrintTo(const InstallFailure& c, std::ostream* os) { *os << c.name; }

class InstallFailureTest : public ActionTest, public testing::WithParamInterface<InstallFailure> {};

// The plain start fails with the row's error, and then either a message appears and the dialog
// stays, or the elevated start succeeds and the dialog quits.
TEST_P(InstallFailureTest, ReportsOrRetriesElevated) {
  const InstallFailure& c = GetParam();
  m_platform.m_startResults = {false};
  m_platform.m_startError = c.error;
  m_platform.m_elevatedResult = c.elevatedWorks;
  m_platform.m_elevatedError = c.elevatedError;
  dialog().installPressed();
  EXPECT_EQ(m_platform.m_elevated.size(), c.elevatedCalls);
  if (c.elevatedCalls) {
    EXPECT_EQ(m_platform.m_elevated[0].argv, QStringList{here(QStringLiteral("setup"))});
  }
  if (*c.message == 0) {
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_quits, 1);
  } else {
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(m_messages[0].text, QString::fromLatin1(c.message).arg(here(QStringLiteral("setup"))));
    EXPECT_EQ(m_quits, 0);
  }
}

// Of these codes only 740 leads to an elevated retry. When that retry fails too, its own error is
// reported: ElevatedDeclined expects 1223, which is 0x4c7, and not 740, which would read 0x2e4.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallFailureTest,
    testing::Values(
        InstallFailure{"Missing", 2, true, 0, 0, "Could not load %1.  Error code: 0x2."},
        InstallFailure{"Cancelled", 1223, true, 0, 0, "Could not load %1.  Error code: 0x4c7."},
        InstallFailure{"ElevatedWorks", 740, true, 0, 1, ""},
        InstallFailure{"ElevatedDeclined", 740, false, 1223, 1,
                       "Could not load %1.  Error code: 0x4c7."}),
    [](const testing::TestParamInfo<InstallFailure>& info) { return std::string(info.param.name); });

TEST_F(ActionTest, UninstallRunsSetupWithTheProductCode) {
  installed();
  dialog().uninstallPressed();
  ASSERT_EQ(m_platform.m_starts.size(), 1u);
  // Uninstalling uses the same setup program as installing. The flag and the product code are
  // separate arguments, so neither needs quoting.
  EXPECT_EQ(m_platform.m_starts[0].argv,
            (QStringList{here(QStringLiteral("setup")), QStringLiteral("--uninstall"), kProductCode}));
  EXPECT_EQ(m_quits, 1);
}

TEST_F(ActionTest, UninstallFailureNamesNoProgram) {
  installed();
  m_platform.m_startResults = {false};
  m_platform.m_startError = 2;
  dialog().uninstallPressed();
  ASSERT_EQ(m_messages.size(), 1u);
  // Unlike a failed install, the message leaves the place of the path empty.
  EXPECT_EQ(m_messages[0].text, QStringLiteral("Could not load .  Error code: 0x2."));
  EXPECT_EQ(m_quits, 0);
}

struct ReadmeCase {
  const char* name;
  QLocale::Language language;
  const char* file;
};

void PrintTo(const ReadmeCase& c, std::ostream* os) { *os << c.name; }

class ReadmeTest : public ActionTest, public testing::WithParamInterface<ReadmeCase> {};

TEST_P(ReadmeTest, OpensTheLanguagesReadmeAndStaysOpen) {
  // Set before the press, since the language picks the file name.
  g_language = GetParam().language;
  dialog().readmePressed();
  ASSERT_EQ(m_platform.m_opened.size(), 1u);
  EXPECT_EQ(m_platform.m_opened[0].argv,
            QStringList{here(QStringLiteral("readme/%1").arg(QLatin1String(GetParam().file)))});
  EXPECT_EQ(m_platform.m_opened[0].directory, QDir::currentPath());
  EXPECT_TRUE(m_messages.empty());
  // Play, install and uninstall close the launcher on success, but opening the readme leaves it
  // up.
  EXPECT_EQ(m_quits, 0);
}

// The last row covers a language without a readme of its own, which falls back to en.rtf.
INSTANTIATE_TEST_SUITE_P(
    Languages, ReadmeTest,
    testing::Values(ReadmeCase{"English", QLocale::English, "en.rtf"},
                    ReadmeCase{"French", QLocale::French, "fr.rtf"},
                    ReadmeCase{"German", QLocale::German, "de.rtf"},
                    ReadmeCase{"Italian", QLocale::Italian, "it.rtf"},
                    ReadmeCase{"Spanish", QLocale::Spanish, "es.rtf"},
                    ReadmeCase{"Dutch", QLocale::Dutch, "nl.rtf"},
                    ReadmeCase{"UnlistedUsesEnglish", QLocale::Japanese, "en.rtf"}),
    [](const testing::TestParamInfo<ReadmeCase>& info) { return std::string(info.param.name); });

// Results up to 32 are failures and 33 is a success, as with the Windows shell, so 32 and 33 test
// both sides of the limit. Zero has its own wording, while an unlisted 4 becomes "unknown error
// #4".
TEST_F(ActionTest, ReadmeFailureNamesTheShellError) {
  const struct {
    int result;
    const char* name;
  } cases[] = {{2, "ERROR_FILE_NOT_FOUND"}, {4, "unknown error #4"}, {32, "SE_ERR_DLLNOTFOUND"}, {0, "error 0"}};
  for (const auto& c : cases) {
    m_messages.clear();
    m_platform.m_openResult = c.result;
    dialog().readmePressed();
    ASSERT_EQ(m_messages.size(), 1u) << c.result;
    EXPECT_EQ(m_messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(m_messages[0].text,
              QStringLiteral("Could not load Read Me.  Error message: %1.").arg(QLatin1String(c.name)));
  }
  // Drops the message of the last failing case, which would otherwise break the check for silence.
  m_messages.clear();
  m_platform.m_openResult = 33;
  dialog().readmePressed();
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(ActionTest, ButtonsReachTheirActionsOnRelease) {
  installed();
  QTest::mouseClick(dialog().form().m_readme, Qt::LeftButton);
  EXPECT_EQ(m_platform.m_opened.size(), 1u);
  QTest::mouseClick(dialog().form().m_play, Qt::LeftButton);
  EXPECT_EQ(m_platform.m_starts.size(), 1u);
  QTest::mouseClick(dialog().form().m_uninstall, Qt::LeftButton);
  // Play and uninstall are recorded in the same list, so the count goes from one to two.
  EXPECT_EQ(m_platform.m_starts.size(), 2u);
  QTest::mouseClick(dialog().form().m_exit, Qt::LeftButton);
  // Play, uninstall and exit each add one quit, and the readme adds none.
  EXPECT_EQ(m_quits, 3);
}

// Needs a test of its own, because the install button exists only while the game is not installed.
TEST_F(ActionTest, InstallButtonReachesInstall) {
  QTest::mouseClick(dialog().form().m_install, Qt::LeftButton);
  ASSERT_EQ(m_platform.m_starts.size(), 1u);
  EXPECT_EQ(m_platform.m_starts[0].argv, QStringList{here(QStringLiteral("setup"))});
}

TEST(ShellErrorNameTest, NamesEveryListedResult) {
  const std::pair<int, const char*> names[] = {
      {0, "error 0"}, {2, "ERROR_FILE_NOT_FOUND"}, {3, "ERROR_PATH_NOT_FOUND"},
      {5, "SE_ERR_ACCESSDENIED"}, {8, "SE_ERR_OOM"}, {11, "ERROR_BAD_FORMAT"},
      {26, "SE_ERR_SHARE"}, {27, "SE_ERR_ASSOCINCOMPLETE"}, {28, "SE_ERR_DDETIMEOUT"},
      {29, "SE_ERR_DDEFAIL"}, {30, "SE_ERR_DDEBUSY"}, {31, "SE_ERR_NOASSOC"},
      {32, "SE_ERR_DLLNOTFOUND"}, {1, "unknown error #1"}, {4, "unknown error #4"},
      {-7, "unknown error #-7"}};
  for (const auto& [result, name] : names) {
    EXPECT_EQ(shellErrorName(result), QString::fromLatin1(name)) << result;
  }
}

}  // namespace

namespace {

// The real box, closed by the test as soon as it is up.
TEST(MessageBoxTest, FailureShowsACriticalBoxTitledError) {
  ScopedTranslation none{QString()};
  FakePlatform platform;
  platform.m_openResult = 2;
  autorun_win dialog(platform);
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Queued before the press, because readmePressed() blocks in the modal box. The timer fires
  // inside the box's own event loop, copies what it shows and closes it.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    // Ends the box's event loop, which lets readmePressed() return.
    box->accept();
  });
  dialog.readmePressed();
  EXPECT_EQ(title, QStringLiteral("Error"));
  EXPECT_EQ(text, QStringLiteral("Could not load Read Me.  Error message: ERROR_FILE_NOT_FOUND."));
  EXPECT_EQ(icon, QMessageBox::Critical);
}

// Every readme the dialog can open ships beside the launcher as an RTF document.
TEST(ReadmeFilesTest, AllSixShipBesideTheLauncher) {
  for (const char* name : {"en", "fr", "de", "it", "es", "nl"}) {
    QFile file(QStringLiteral(VELORA_BIN_DIR "/readme/%1.rtf").arg(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1")) << name;
    // Counts open groups. For "{a{b}}" the depth runs 1, 2, 1, 0.
    int depth = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\\') {
        ++i;  // an escaped brace is text
      } else if (bytes[i] == '{') {
        ++depth;
      } else if (bytes[i] == '}') {
        --depth;
        // Catches a brace closed before it was opened: "}{" also ends at 0 but passes through -1.
        EXPECT_GE(depth, 0) << name;
      }
    }
    EXPECT_EQ(depth, 0) << name;
  }
  // The launcher starts setup directly as a program, so the execute permission matters.
  EXPECT_TRUE(QFileInfo(QStringLiteral(VELORA_BIN_DIR "/setup")).isExecutable());
}

}  // namespace
