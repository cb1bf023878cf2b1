#pragma once

// The launcher's system layer on a Linux desktop:
//   language value   $XDG_CONFIG_HOME/Zendrik/VeloraZolt.conf, then each of
//                    $XDG_CONFIG_DIRS (default /etc/xdg), key `language`
//   products         $XDG_DATA_HOME/Zendrik/VeloraZolt/products/<code>.ini, written
//                    by the setup script: [Component] Code=..., Path=...
//   starting         posix_spawn in a new session with only descriptors 0-2
//   documents        xdg-open, or the program named by VELORA_LAUNCHER_OPENER

#include "launcher/launcher_platform.h"

class XdgLauncherPlatform : public LauncherPlatform {
 public:
  std::optional<QString> languageValue() const override;
  int enumProducts(int index, QString* productCode) const override;
  int componentPath(const QString& productCode, const QString& componentCode,
                    QString* path) const override;
  int openDocument(const QString& path, const QString& directory) override;
  bool startDetached(const QStringList& argv, const QString& directory, quint32* error) override;
  bool startElevated(const QString& program, const QString& directory, quint32* error) override;

  static QString productsFolder();
  static QStringList languageFiles();
};
