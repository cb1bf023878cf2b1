/*
 * Gives each test its own folder tree and puts the environment back afterwards. SetUp creates the
 * root and redirects the variables through setEnv, which saves each old value before changing it;
 * TearDown replays the saved values. Tests should change variables through setEnv too, or the
 * change leaks into later tests.
 */
#pragma once

// A temporary root with the XDG folders pointed into it for one test.

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace LauncherTest {

class XdgTestRoot : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_temporary.isValid());
    // Quotes, a dollar and a space in every path the scripts must carry.
    m_root = m_temporary.filePath(QStringLiteral("it's a \"root\" $HOME"));
    ASSERT_TRUE(QDir().mkpath(m_root));
    setEnv("HOME", path("home"));
    setEnv("XDG_DATA_HOME", path("data"));
    setEnv("XDG_CONFIG_HOME", path("config"));
    setEnv("XDG_CONFIG_DIRS", path("etc-xdg"));
    // A null string unsets the variable, so a value from the developer's session cannot reach the
    // tests.
    setEnv("VELORA_LAUNCHER_OPENER", QString());
  }

  void TearDown() override {
    // Newest first, because a variable can be saved twice, once in SetUp and again in the test.
    // The oldest value must be the last one restored.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
      if (it->second.isNull()) {
        qunsetenv(it->first.constData());
      } else {
        qputenv(it->first.constData(), it->second);
      }
    }
  }

  void setEnv(const char* name, const QString& value) {
    m_saved.emplace_back(QByteArray(name), qgetenv(name));
    // A null entry marks a variable that was not set, so TearDown removes it instead of leaving it
    // empty.
    if (!qEnvironmentVariableIsSet(name)) m_saved.back().second = QByteArray();
    if (value.isNull()) {
      qunsetenv(name);
    } else {
      qputenv(name, QFile::encodeName(value));
    }
  }

  QString path(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }

  bool writeFile(const QString& relative, const QByteArray& bytes, bool executable = false) {
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return false;
    out.close();
    if (executable) {
      // Execute bits are only added. Rewriting an executable file without the flag does not take
      // them away.
      out.setPermissions(out.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
    return true;
  }

  static QByteArray readFile(const QString& file) {
    QFile in(file);
    // A file that cannot be opened reads as empty, so check that it exists where the difference
    // matters.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }

  QTemporaryDir m_temporary;
  QString m_root;
  std::vector<std::pair<QByteArray, QByteArray>> m_saved;
};

}  // namespace LauncherTest
