// The launcher on the real system layer: install, play and uninstall through the
// setup script beside it, with a fake game that reports how it was started.

#include "launcher/autorun_win.h"
#include "launcher/language.h"
#include "launcher/xdg_launcher_platform.h"

#include "launcher_test_support.h"
#include "xdg_test_root.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTranslator>

#include <gtest/gtest.h>

#include <map>

namespace {

using LauncherTest::waitFor;

// Turns the fake game's "key=value" lines into a map. Only the first equals sign splits, so
// "argv0=/a=b" gives the value "/a=b". Lines without a key or an equals sign are dropped.
std::map<QString, QString> parseReport(const QByteArray& bytes) {
  std::map<QString, QString> fields;
  for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const qsizetype at = line.indexOf(QLatin1Char('='));
    if (at > 0) fields[line.left(at)] = line.mid(at + 1);
  }
  return fields;
}

// Lays out a distribution folder with the setup script, the fake game and one data file, and makes
// it the current folder, because that is where the dialog looks for setup.
class EndToEndTest : public LauncherTest::XdgTestRoot {
 protected:
  void SetUp() override {
    XdgTestRoot::SetUp();
    LauncherTest::ensureApplication();
    m_dist = path("dist");
    ASSERT_TRUE(QDir().mkpath(m_dist + "/data/resources"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LAUNCHER_SETUP_SCRIPT), m_dist + "/setup"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LAUNCHER_FAKE_GAME), m_dist + "/Velora9"));
    ASSERT_TRUE(writeFile("dist/data/resources/menutext.loctext", "sample"));
    // LC_ALL and LC_MESSAGES take precedence over LANG, so values from the developer's own session
    // would otherwise hide the German locale.
    setEnv("LANG", QStringLiteral("de_DE.UTF-8"));
    setEnv("LC_ALL", QString());
    setEnv("LC_MESSAGES", QString());
    // The game inherits this variable and writes its report to that path.
    setEnv("VELORA_FAKE_GAME_REPORT", path("started.txt"));
    m_oldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dist));
  }

  void TearDown() override {
    // Leaves the distribution folder before the base class tears down.
    QDir::setCurrent(m_oldCurrent);
    g_language = QLocale::English;
    XdgTestRoot::TearDown();
  }

  // A dialog as main builds it, recording message boxes and quits.
  std::unique_ptr<autorun_win> makeDialog() {
    auto dialog = std::make_unique<autorun_win>(m_platform);
    dialog->setMessagePresenter([this](QWidget*, const QString&, const QString& text) {
      // No step here should raise a message box, so one counts as a failure, and no modal box can
      // block the run.
      ADD_FAILURE() << text.toStdString();
    });
    dialog->setQuitHandler([this] { ++m_quits; });
    return dialog;
  }

  QString record() const {
    return path("data/Zendrik/VeloraZolt/products/") + kProductCode + ".ini";
  }

  XdgLauncherPlatform m_platform;
  QString m_dist;
  QString m_oldCurrent;
  int m_quits = 0;
};

// Each stage uses a new dialog, as separate launcher runs would. What the stages know of each
// other passes through the files on disk.
TEST_F(EndToEndTest, InstallPlayUninstall) {
  const QString game = path("data/Zendrik/VeloraZolt/game/Velora9");
  const QString desktop = path("data/applications/zendrik-velorazolt.desktop");
  const QString config = path("config/Zendrik/VeloraZolt.conf");
  const QString save = path("data/VeloraQ4/savedata.dat");

  {
    auto dialog = makeDialog();
    ASSERT_FALSE(dialog->isGameInstalled());
    dialog->installPressed();
    EXPECT_EQ(m_quits, 1);
  }
  // The launcher quits once setup has started, not when it has finished, so the results have to be
  // awaited.
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(record()) && QFileInfo::exists(desktop); }));
  EXPECT_TRUE(QFileInfo(game).isExecutable());
  EXPECT_TRUE(QFileInfo::exists(path("data/Zendrik/VeloraZolt/game/data/resources/menutext.loctext")));
  const QByteArray entry = readFile(desktop);
  // Inside the quoted path a quote or dollar sign takes two backslashes, as a desktop entry is
  // unescaped twice: /a$b is written as "/a\\$b".
  EXPECT_TRUE(entry.contains("Exec=\"" + QFile::encodeName(game).replace("\"", "\\\\\"").replace("$", "\\\\$") + "\"\n"))
      << entry.toStdString();

  // The installer's language value reaches the launcher.
  QTranslator translator;
  loadTranslation(translator, m_platform);
  EXPECT_EQ(g_language, QLocale::German);
  EXPECT_TRUE(readFile(config).contains("language=1031"));

  // The save file lies outside the installed folders and must come through the uninstall
  // unchanged.
  ASSERT_TRUE(writeFile("data/VeloraQ4/savedata.dat", QByteArray(480, 'S')));
  {
    auto dialog = makeDialog();
    ASSERT_TRUE(dialog->isGameInstalled());
    ASSERT_NE(dialog->form().m_play, nullptr);
    dialog->playPressed();
    EXPECT_EQ(m_quits, 2);
  }
  // The fake game writes under a temporary name and renames at the end, so a report that exists is
  // complete.
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(path("started.txt")); }));
  auto report = parseReport(readFile(path("started.txt")));
  EXPECT_EQ(report["argc"], "1");
  EXPECT_EQ(report["argv0"], game);
  // The game reports its folder with symbolic links resolved, so the expected path is resolved
  // too.
  EXPECT_EQ(report["cwd"], QDir(m_dist).canonicalPath());
  // A process whose session id equals its own id leads a session, so the game is detached from the
  // launcher's.
  EXPECT_EQ(report["sid"], report["pid"]) << "not in a session of its own";
  // Only the standard streams are open, so no descriptor of the launcher leaked into the game.
  EXPECT_EQ(report["fds"], "0 1 2");

  {
    auto dialog = makeDialog();
    dialog->uninstallPressed();
    EXPECT_EQ(m_quits, 3);
  }
  ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(record()); }));
  // Record and settings may vanish at different moments, so each is awaited before the remaining
  // files are checked.
  ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(config); }));
  EXPECT_FALSE(QFileInfo::exists(game));
  EXPECT_FALSE(QFileInfo::exists(desktop));
  EXPECT_EQ(readFile(save), QByteArray(480, 'S'));
  EXPECT_FALSE(makeDialog()->isGameInstalled());
}

// Runs setup directly, because the exit code and the error text are not visible through the
// dialog.
TEST_F(EndToEndTest, SetupRefusesToInstallWithoutTheGame) {
  ASSERT_TRUE(QFile::remove(m_dist + "/Velora9"));
  QProcess setup;
  setup.start(m_dist + "/setup", {});
  ASSERT_TRUE(setup.waitForFinished());
  EXPECT_EQ(setup.exitCode(), 1);
  EXPECT_TRUE(setup.readAllStandardError().contains("Velora9 is missing"));
  EXPECT_FALSE(QFileInfo::exists(record()));
}

TEST_F(EndToEndTest, SetupUninstallsOnlyItsOwnProduct) {
  QProcess setup;
  setup.start(m_dist + "/setup", {QStringLiteral("--uninstall"), QStringLiteral("{x}")});
  ASSERT_TRUE(setup.waitForFinished());
  EXPECT_EQ(setup.exitCode(), 1);
  // The value begins with digits, so setup has to check all of it and not just the start. QProcess
  // hands it over as one argument without a shell.
  setup.start(m_dist + "/setup", {QStringLiteral("--language"), QStringLiteral("10; rm -rf /")});
  ASSERT_TRUE(setup.waitForFinished());
  EXPECT_EQ(setup.exitCode(), 1);
  EXPECT_FALSE(QFileInfo::exists(record()));
}

}  // namespace
