/*
 * Gives the launcher tests their shared support: one offscreen QApplication, a scoped translator,
 * a polling wait and a scripted platform. A test sets the public answer members of the platform
 * first, runs the launcher code against it, then reads back the recorded calls. The methods that
 * open or start something record the call before they answer, so failed attempts are listed too.
 */
#include "launcher_test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace LauncherTest {

namespace {
constexpr int kWaitLimitMs = 20000;
constexpr int kPollMs = 20;
}  // namespace

void ensureApplication() {
  static QApplication* app = [] {
    // The platform plugin is chosen while QApplication is constructed, so this must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv, so they are static and live as long as the
    // application, which is never deleted.
    static int argc = 1;
    static char name[] = "launcher_test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

ScopedTranslation::ScopedTranslation(const QString& table) {
  ensureApplication();
  if (table.isEmpty()) return;
  m_translator = std::make_unique<QTranslator>();
  EXPECT_TRUE(m_translator->load(QStringLiteral(":/Generic/translations/%1.qm").arg(table)))
      << table.toStdString();
  QCoreApplication::installTranslator(m_translator.get());
}

ScopedTranslation::~ScopedTranslation() {
  if (m_translator) QCoreApplication::removeTranslator(m_translator.get());
}

bool waitFor(const std::function<bool()>& done) {
  QDeadlineTimer deadline(kWaitLimitMs);
  while (!done()) {
    // Checked after the condition, so a condition that already holds returns true without a sleep.
    if (deadline.hasExpired()) return false;
    QThread::msleep(kPollMs);
  }
  return true;
}

int FakePlatform::enumProducts(int index, QString* productCode) const {
  if (index < 0 || index >= m_products.size()) return 259;  // no more items
  *productCode = m_products[index];
  return 0;
}

int FakePlatform::componentPath(const QString& productCode, const QString& componentCode,
                                QString* path) const {
  m_componentQueries << productCode + QLatin1Char(' ') + componentCode;
  *path = m_componentPath;
  return m_componentState;
}

int FakePlatform::openDocument(const QString& path, const QString& directory) {
  m_opened.push_back({{path}, directory});
  return m_openResult;
}

bool FakePlatform::startDetached(const QStringList& argv, const QString& directory,
                                 quint32* error) {
  // Taken before the push, so the first start reads entry 0. With results {false}, the first start
  // fails and the second succeeds.
  const std::size_t call = m_starts.size();
  m_starts.push_back({argv, directory});
  const bool ok = call < m_startResults.size() ? m_startResults[call] : true;
  if (!ok) *error = m_startError;
  return ok;
}

bool FakePlatform::startElevated(const QString& program, const QString& directory,
                                 quint32* error) {
  m_elevated.push_back({{program}, directory});
  if (!m_elevatedResult) *error = m_elevatedError;
  return m_elevatedResult;
}

}  // namespace LauncherTest
