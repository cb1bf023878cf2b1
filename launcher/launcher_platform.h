#pragma once

// What the launcher needs of the system: the installer's language value, the
// installed products and their component paths, and starting or opening things.
// The dialog talks only to this, so its logic runs against a fake in tests.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// Install states of a component, as the installer reports them.
constexpr int kInstallStateUnknown = -1;
constexpr int kInstallStateBroken = 0;
constexpr int kInstallStateAbsent = 2;
constexpr int kInstallStateLocal = 3;
constexpr int kInstallStateSource = 4;

// A document opener's result above this is success; at or below, a shell error.
constexpr int kShellErrorLimit = 32;

// Returned by a start that must be retried elevated.
constexpr quint32 kErrorElevationRequired = 740;

class LauncherPlatform {
 public:
  virtual ~LauncherPlatform() = default;

  // The `language` value as written, or nothing when there is none.
  virtual std::optional<QString> languageValue() const = 0;

  // 0 while `index` names an installed product (its code goes to *productCode),
  // non-zero past the last one.
  virtual int enumProducts(int index, QString* productCode) const = 0;

  // The install state of a product's component; *path gets its file when known.
  virtual int componentPath(const QString& productCode, const QString& componentCode,
                            QString* path) const = 0;

  // Opens a document with the desktop's opener: above kShellErrorLimit on
  // success, else one of the shell's error numbers.
  virtual int openDocument(const QString& path, const QString& directory) = 0;

  // Starts argv[0] (an absolute path) with the rest as its arguments, detached
  // from the launcher, in `directory`. On failure *error gets the system's code.
  virtual bool startDetached(const QStringList& argv, const QString& directory,
                             quint32* error) = 0;

  // The retry of a start that answered kErrorElevationRequired.
  virtual bool startElevated(const QString& program, const QString& directory,
                             quint32* error) = 0;
};
