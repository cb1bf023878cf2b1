/*
 * Drives the launcher dialog. The constructor asks the platform whether the game is installed,
 * keeps only the buttons that fit, and picks the splash from g_language, so the language must be
 * chosen before the window is built. Starting the game or the setup program goes through
 * m_platform and, on success, calls m_quit to close the launcher. A failure ends in showError and
 * leaves the window open. The message box and the quit action are replaceable callbacks.
 */
#include "launcher/autorun_win.h"

#include "launcher/language.h"
#include "launcher/launcher_platform.h"
#include "launcher/shell_error_name.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

const QString kProductCode = QStringLiteral(VELORA_PRODUCT_CODE);
const QString kGameComponentCode = QStringLiteral(VELORA_COMPONENT_CODE);

namespace {

// Shown when a start fails without the system giving a code of its own: the
// game's component is missing or not a usable file.
constexpr quint32 kErrorFileNotFound = 2;

void criticalBox(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

// An empty result, as for English, tells the constructor to leave the form's own image in place.
QString splashFor(QLocale::Language language) {
  switch (language) {
    case QLocale::Dutch: return QStringLiteral(":/Generic/Splash_NED.png");
    case QLocale::French: return QStringLiteral(":/Generic/Splash_FRA.png");
    case QLocale::German: return QStringLiteral(":/Generic/Splash_GER.png");
    case QLocale::Italian: return QStringLiteral(":/Generic/Splash_ITA.png");
    case QLocale::Spanish: return QStringLiteral(":/Generic/Splash_SPA.png");
    default: return QString();
  }
}

// The names are relative; openDocument resolves them against the current directory.
QString readmeFor(QLocale::Language language) {
  switch (language) {
    case QLocale::Dutch: return QStringLiteral("readme/nl.rtf");
    case QLocale::French: return QStringLiteral("readme/fr.rtf");
    case QLocale::German: return QStringLiteral("readme/de.rtf");
    case QLocale::Italian: return QStringLiteral("readme/it.rtf");
    case QLocale::Spanish: return QStringLiteral("readme/es.rtf");
    default: return QStringLiteral("readme/en.rtf");
  }
}

// For the debug output only: the program quoted, its arguments as they are.
QString describe(const QStringList& commandLine) {
  QStringList parts;
  for (int i = 0; i < commandLine.size(); ++i) {
    parts << (i == 0 ? QLatin1Char('"') + commandLine[i] + QLatin1Char('"') : commandLine[i]);
  }
  return parts.join(QLatin1Char(' '));
}

}  // namespace

QString absoluteNativePath(const QString& name) {
  return QDir::toNativeSeparators(QDir::current().absoluteFilePath(name));
}

QString currentDirNative() { return QDir::toNativeSeparators(QDir::currentPath()); }

autorun_win::autorun_win(LauncherPlatform& platform)
    : QDialog(nullptr, Qt::FramelessWindowHint),
      m_platform(platform),
      m_presenter(criticalBox),
      m_quit([] { QCoreApplication::quit(); }) {
  m_form.setupUi(this);
  setAttribute(Qt::WA_TranslucentBackground);

  // Decided once, at construction: afterwards either m_install is null or both m_play and
  // m_uninstall are, so code using the form's buttons has to check them first.
  if (isGameInstalled()) {
    removeButton(m_form.m_install);
  } else {
    removeButton(m_form.m_play);
    removeButton(m_form.m_uninstall);
  }

  const QString splash = splashFor(g_language);
  if (!splash.isEmpty()) m_form.m_image->setPixmap(QPixmap(splash));
}

autorun_win::~autorun_win() = default;

// Takes the form's pointer by reference so that the field itself becomes null instead of dangling;
// deleting the widget also detaches it from its parent.
void autorun_win::removeButton(QPushButton*& button) {
  m_form.m_buttonList->removeWidget(button);
  delete button;
  button = nullptr;
}

// Walks the product list from index 0 until enumProducts returns something other than 0, so the
// end of the list and a failed query both count as not installed.
bool autorun_win::isGameInstalled() const {
  QString code;
  for (int index = 0; m_platform.enumProducts(index, &code) == 0; ++index) {
    if (code == kProductCode) return true;
  }
  return false;
}

void autorun_win::playPressed() {
  QString path;
  const int state = m_platform.componentPath(kProductCode, kGameComponentCode, &path);
  if (state == kInstallStateLocal || state == kInstallStateSource) {
    qDebug().noquote() << "Location is" << path;
    if (startDetached(path, QStringList())) m_quit();
    return;
  }
  // A missing or unusable game must not leave the button doing nothing.
  qDebug().noquote() << "Game component not usable, state" << state;
  showError(tr("Could not load %0.  Error code: 0x%1.")
                .arg(QDir::toNativeSeparators(path), QString::number(kErrorFileNotFound, 16)));
}

void autorun_win::installPressed() {
  if (startElevatable(QStringLiteral("setup"))) m_quit();
}

void autorun_win::uninstallPressed() {
  // The program is made absolute here because startDetached passes the list on unchanged when its
  // name is empty.
  const QStringList commandLine = {absoluteNativePath(QStringLiteral("setup")),
                                   QStringLiteral("--uninstall"), kProductCode};
  if (startDetached(QString(), commandLine)) m_quit();
}

void autorun_win::readmePressed() { openDocument(readmeFor(g_language)); }

void autorun_win::exitPressed() { m_quit(); }

void autorun_win::openDocument(const QString& name) {
  const QString path = absoluteNativePath(name);
  qDebug().noquote() << "Opening" << path;
  const int result = m_platform.openDocument(path, currentDirNative());
  // The result is a status number: up to and including the limit it means failure, above it
  // success, which shows nothing.
  if (result <= kShellErrorLimit) {
    showError(tr("Could not load Read Me.  Error message: %0.").arg(shellErrorName(result)));
  }
}

bool autorun_win::startElevatable(const QString& name) {
  const QString program = absoluteNativePath(name);
  qDebug().noquote() << "Starting" << program;
  quint32 error = 0;
  if (m_platform.startDetached({program}, currentDirNative(), &error)) return true;
  // Only the elevation error earns a second try; any other code goes straight to the box. Both
  // calls share one error variable, so after a failed second try the box shows what it holds then,
  // in hex: 1223 reads 0x4c7.
  if (error == kErrorElevationRequired) {
    if (m_platform.startElevated(program, currentDirNative(), &error)) return true;
  }
  showError(tr("Could not load %0.  Error code: 0x%1.").arg(program, QString::number(error, 16)));
  return false;
}

// Has two forms: with a name, argv is its absolute path followed by the arguments; with an empty
// name, commandLine is already the whole argv. A name that is already absolute keeps its location.
bool autorun_win::startDetached(const QString& name, const QStringList& commandLine) {
  QStringList argv;
  QString program;
  if (!name.isEmpty()) {
    program = absoluteNativePath(name);
    if (commandLine.isEmpty()) {
      qDebug().noquote() << "Starting" << program;
    } else {
      qDebug().noquote() << "Starting" << program
                         << QStringLiteral("with args: \"%1\"").arg(commandLine.join(QLatin1Char(' ')));
    }
    argv << program << commandLine;
  } else {
    qDebug().noquote() << "Starting" << describe(commandLine);
    argv = commandLine;
  }
  quint32 error = 0;
  if (!argv.isEmpty() && m_platform.startDetached(argv, currentDirNative(), &error)) return true;
  showError(tr("Could not load %0.  Error code: 0x%1.").arg(program, QString::number(error, 16)));
  return false;
}

void autorun_win::showError(const QString& text) { m_presenter(this, tr("Error"), text); }
