/*
 * Runs the XDG platform against real files, scripts and environment variables inside a temporary
 * root. Each test writes the settings, product records or programs it needs, then calls the
 * platform and checks the result code and output. The fixture base points the XDG folders into
 * that root, so relative names such as "config/" and "data/" are the folders the platform reads.
 * Most tests rewrite one file step by step, so the order of the steps matters.
 */
#include "launcher/xdg_launcher_platform.h"

#include "launcher_test_support.h"
#include "xdg_test_root.h"

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

namespace {

using LauncherTest::waitFor;

class XdgPlatformTest : public LauncherTest::XdgTestRoot {
 protected:
  // Constructed with the fixture, before SetUp changes the environment. The tests therefore need
  // the platform to look up its folders when called, not in its constructor.
  XdgLauncherPlatform m_platform;
};

TEST_F(XdgPlatformTest, LanguageValueFromUserThenSystemFile) {
  // With neither file present the value is absent, not an empty string.
  EXPECT_EQ(m_platform.languageValue(), std::nullopt);

  ASSERT_TRUE(writeFile("etc-xdg/Zendrik/VeloraZolt.conf", "[General]\nlanguage=1036\n"));
  EXPECT_EQ(m_platform.languageValue(), QStringLiteral("1036"));

  // A user file without the key does not hide the system one.
  ASSERT_TRUE(writeFile("config/Zendrik/VeloraZolt.conf", "[General]\nother=1\n"));
  EXPECT_EQ(m_platform.languageValue(), QStringLiteral("1036"));

  // Once both files hold the key, the user's 1031 wins over the system's 1036.
  ASSERT_TRUE(writeFile("config/Zendrik/VeloraZolt.conf", "[General]\nlanguage=1031\n"));
  EXPECT_EQ(m_platform.languageValue(), QStringLiteral("1031"));
}

TEST_F(XdgPlatformTest, OddLanguageFilesNeverGiveANumber) {
  // The binary case passes its length, 14, because its first byte is zero and would otherwise end
  // the string. The oversized case starts with a valid entry, followed by 131072 spaces, and must
  // still give no number.
  const std::pair<const char*, QByteArray> cases[] = {
      {"list", "[General]\nlanguage=1031,1036\n"},
      {"text", "[General]\nlanguage=abc\n"},
      {"binary", QByteArray("\0\xff\xfe[General\n=\n", 14)},
      {"oversized", "[General]\nlanguage=1031\n" + QByteArray(128 * 1024, ' ')},
  };
  for (const auto& [name, bytes] : cases) {
    ASSERT_TRUE(writeFile("config/Zendrik/VeloraZolt.conf", bytes));
    // Either no value or text that does not parse as an integer is accepted; the test does not fix
    // which.
    const std::optional<QString> value = m_platform.languageValue();
    bool number = false;
    if (value) value->toInt(&number);
    EXPECT_FALSE(number) << name;
  }
}

TEST_F(XdgPlatformTest, ProductsAreTheRecordsInNameOrder) {
  QString code;
  EXPECT_NE(m_platform.enumProducts(0, &code), 0);
  // Written before {A}, so an enumeration in creation order would fail the checks below.
  ASSERT_TRUE(writeFile("data/Zendrik/VeloraZolt/products/{B}.ini", "[Product]\n"));
  ASSERT_TRUE(writeFile("data/Zendrik/VeloraZolt/products/{A}.ini", "[Product]\n"));
  ASSERT_TRUE(writeFile("data/Zendrik/VeloraZolt/products/notes.txt", ""));
  ASSERT_EQ(m_platform.enumProducts(0, &code), 0);
  EXPECT_EQ(code, QStringLiteral("{A}"));
  ASSERT_EQ(m_platform.enumProducts(1, &code), 0);
  EXPECT_EQ(code, QStringLiteral("{B}"));
  // Index 2 is past the two records, which also shows that notes.txt was not counted.
  EXPECT_NE(m_platform.enumProducts(2, &code), 0);
  EXPECT_NE(m_platform.enumProducts(-1, &code), 0);
}

// Walks one component through its states by changing the record and the file in turn: no record,
// another component's code, a missing file, a file without the execute bit, an executable file,
// and at last a relative path.
TEST_F(XdgPlatformTest, ComponentStates) {
  const QString record = QStringLiteral("data/Zendrik/VeloraZolt/products/{P}.ini");
  const QString game = path("game dir, \"quoted\" 100%/Velora9");
  // Backslashes are doubled first; done second, this would also double the ones put before quotes.
  // A name a"b is stored as a\"b.
  const QByteArray quotedGame =
      "\"" + QFile::encodeName(game).replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
  QString found;
  EXPECT_EQ(m_platform.componentPath("{P}", "{C}", &found), kInstallStateUnknown);
  // A product code that climbs out of the products folder is answered as unknown.
  EXPECT_EQ(m_platform.componentPath("../{P}", "{C}", &found), kInstallStateUnknown);

  ASSERT_TRUE(writeFile(record, "[Component]\nCode={C}\nPath=" + quotedGame + "\n"));
  EXPECT_EQ(m_platform.componentPath("{P}", "{other}", &found), kInstallStateUnknown);
  // The record alone is enough to report the path, even though the file is absent.
  EXPECT_EQ(m_platform.componentPath("{P}", "{C}", &found), kInstallStateAbsent);
  EXPECT_EQ(found, game);

  ASSERT_TRUE(writeFile("game dir, \"quoted\" 100%/Velora9", "#!/bin/sh\n"));
  EXPECT_EQ(m_platform.componentPath("{P}", "{C}", &found), kInstallStateBroken);
  ASSERT_TRUE(writeFile("game dir, \"quoted\" 100%/Velora9", "#!/bin/sh\n", true));
  EXPECT_EQ(m_platform.componentPath("{P}", "{C}", &found), kInstallStateLocal);
  EXPECT_EQ(found, game);

  ASSERT_TRUE(writeFile(record, "[Component]\nCode={C}\nPath=relative/Velora9\n"));
  EXPECT_EQ(m_platform.componentPath("{P}", "{C}", &found), kInstallStateBroken);
}

// Longer than the 300 characters a fixed path buffer would hold.
TEST_F(XdgPlatformTest, ComponentPathIsNeverCut) {
  // Four folder names of 100 characters, three slashes and "/Velora9" make 411 characters before
  // the root is added, while each single name stays short enough for common file systems.
  const QString folders = QString(100, QLatin1Char('a')) + "/" + QString(100, QLatin1Char('b')) + "/" +
                          QString(100, QLatin1Char('c')) + "/" + QString(100, QLatin1Char('d'));
  const QString game = path(folders + "/Velora9");
  ASSERT_GT(game.size(), 400);
  ASSERT_TRUE(writeFile(folders + "/Velora9", "#!/bin/sh\n", true));
  ASSERT_TRUE(writeFile("data/Zendrik/VeloraZolt/products/{P}.ini",
                        "[Component]\nCode={C}\nPath=\"" + QFile::encodeName(game).replace("\"", "\\\"") + "\"\n"));
  QString found;
  EXPECT_EQ(m_platform.componentPath("{P}", "{C}", &found), kInstallStateLocal);
  EXPECT_EQ(found, game);
}

TEST_F(XdgPlatformTest, OpenDocumentReportsShellErrors) {
  ASSERT_TRUE(writeFile("readme/en.rtf", "{\\rtf1 x}"));
  // The folder readme exists by now, so a missing file in it gives 2, while a missing folder gives
  // 3.
  EXPECT_EQ(m_platform.openDocument(path("readme/de.rtf"), m_root), 2);
  EXPECT_EQ(m_platform.openDocument(path("nothing/de.rtf"), m_root), 3);
  setEnv("VELORA_LAUNCHER_OPENER", path("no such opener"));
  EXPECT_EQ(m_platform.openDocument(path("readme/en.rtf"), m_root), 31);
}

TEST_F(XdgPlatformTest, OpenDocumentHandsThePathToTheOpenerAsOneArgument) {
  // The name holds a space and a command substitution. Splitting or shell evaluation would change
  // the count or text that the opener prints.
  const QString document = path("readme/$(touch x) en.rtf");
  ASSERT_TRUE(writeFile("readme/$(touch x) en.rtf", "{\\rtf1 x}"));
  // printf repeats its format for each value, giving the argument count, the arguments and the
  // working directory, each followed by a bar. The output is renamed into place only when
  // complete, so the polling test cannot read half of it.
  ASSERT_TRUE(writeFile("opener", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" \"$(pwd)\" > \"$0.out.tmp\"\n"
                                  "mv \"$0.out.tmp\" \"$0.out\"\n", true));
  setEnv("VELORA_LAUNCHER_OPENER", path("opener"));
  EXPECT_GT(m_platform.openDocument(document, m_root), 32);
  // openDocument does not wait for the opener to finish, so the result is polled for.
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(path("opener.out")); }));
  EXPECT_EQ(QString::fromUtf8(readFile(path("opener.out"))),
            QStringLiteral("1|%1|%2|").arg(document, m_root));
  EXPECT_FALSE(QFileInfo::exists(path("readme/x")));
}

TEST_F(XdgPlatformTest, StartDetachedFailures) {
  quint32 error = 0;
  EXPECT_FALSE(m_platform.startDetached({path("missing")}, m_root, &error));
  // 2 is the system's "no such file" error and 13 below is "permission denied". For the relative
  // and the empty command only the refusal is checked.
  EXPECT_EQ(error, 2u);
  EXPECT_FALSE(m_platform.startDetached({QStringLiteral("relative")}, m_root, &error));
  EXPECT_FALSE(m_platform.startDetached({}, m_root, &error));
  ASSERT_TRUE(writeFile("not executable", "#!/bin/sh\n"));
  EXPECT_FALSE(m_platform.startDetached({path("not executable")}, m_root, &error));
  EXPECT_EQ(error, 13u);
}

}  // namespace
