/*
 * Puts the font and the translation in place before building the dialog, then runs the event loop
 * and returns its exit code.
 */
#include "launcher/autorun_win.h"
#include "launcher/language.h"
#include "launcher/xdg_launcher_platform.h"

#include <QtCore/QDir>
#include <QtCore/QTranslator>
#include <QtWidgets/QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // "setup" and "readme/en.rtf" are found beside the launcher.
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  registerButtonFont();

  XdgLauncherPlatform platform;
  QTranslator translator;
  loadTranslation(translator, platform);
  app.installTranslator(&translator);

  // Declared last, so it is destroyed before the platform it was given.
  autorun_win dialog(platform);
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  return app.exec();
}
