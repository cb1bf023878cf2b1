#pragma once

#include "launcher/launcher_platform.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTranslator>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLocale;

namespace LauncherTest {

// The one application object of the test program, on the offscreen platform.
void ensureApplication();

// Installs the named table (":/Generic/translations/<name>.qm") for the test's
// lifetime; an empty name installs none.
class ScopedTranslation {
 public:
  explicit ScopedTranslation(const QString& table);
  ~ScopedTranslation();

 private:
  std::unique_ptr<QTranslator> m_translator;
};

// Polls until `done` holds or a generous deadline passes; for detached children.
bool waitFor(const std::function<bool()>& done);

struct StartCall {
  QStringList argv;
  QString directory;
};

// Answers as configured and records every call.
class FakePlatform : public LauncherPlatform {
 public:
  std::optional<QString> m_language;
  QStringList m_products;
  int m_componentState = kInstallStateLocal;
  QString m_componentPath = QStringLiteral("/games/velora/Velora9");
  int m_openResult = 42;
  std::vector<bool> m_startResults;  // one per start, then success
  quint32 m_startError = 0;
  bool m_elevatedResult = true;
  quint32 m_elevatedError = 0;

  std::vector<StartCall> m_starts;
  std::vector<StartCall> m_elevated;
  std::vector<StartCall> m_opened;
  mutable QStringList m_componentQueries;

  std::optional<QString> languageValue() const override { return m_language; }
  int enumProducts(int index, QString* productCode) const override;
  int componentPath(const QString& productCode, const QString& componentCode,
                    QString* path) const override;
  int openDocument(const QString& path, const QString& directory) override;
  bool startDetached(const QStringList& argv, const QString& directory, quint32* error) override;
  bool startElevated(const QString& program, const QString& directory, quint32* error) override;
};

}  // namespace LauncherTest
