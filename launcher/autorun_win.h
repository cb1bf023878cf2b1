#pragma once

// The launcher's one window: the splash of the chosen language with a column of
// buttons that install, play, uninstall, open the readme or exit.

#include "launcher/launcher_form.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <functional>

class LauncherPlatform;

class autorun_win : public QDialog {
  Q_OBJECT

 public:
  // Shows a critical box; tests record it instead.
  using MessagePresenter =
      std::function<void(QWidget* parent, const QString& title, const QString& text)>;

  explicit autorun_win(LauncherPlatform& platform);
  ~autorun_win() override;

  bool isGameInstalled() const;

  const LauncherForm& form() const { return m_form; }
  void setMessagePresenter(MessagePresenter presenter) { m_presenter = std::move(presenter); }
  void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

 public slots:
  void playPressed();
  void uninstallPressed();
  void installPressed();
  void readmePressed();
  void exitPressed();

 private:
  void openDocument(const QString& path);
  bool startElevatable(const QString& program);
  bool startDetached(const QString& program, const QStringList& commandLine);
  void showError(const QString& text);
  void removeButton(QPushButton*& button);

  LauncherPlatform& m_platform;
  LauncherForm m_form;
  MessagePresenter m_presenter;
  std::function<void()> m_quit;
};

// The absolute path of a name in the current directory, with native separators.
QString absoluteNativePath(const QString& name);
QString currentDirNative();

// The game's product code and the code of its executable component.
extern const QString kProductCode;
extern const QString kGameComponentCode;
