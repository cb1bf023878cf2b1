/*
 * Builds the launcher window in code: a splash picture with a column of five buttons laid over its
 * right part. setupUi creates the widgets, lets retranslateUi fill in the texts, then ties each
 * button's released() signal to a slot of the dialog. registerButtonFont needs a live
 * QApplication, and a translator has to be installed before setupUi, because the texts are looked
 * up at that moment. Qt's parent links own the widgets; the members are plain pointers, so code
 * that deletes a button early must also set its member to null.
 */
#include "launcher/launcher_form.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QMetaObject>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kDialogWidth = 649;
constexpr int kDialogHeight = 550;
constexpr int kDialogMinWidth = 525;
constexpr int kDialogMaxWidth = 750;
constexpr int kSplashWidth = 525;
constexpr int kSplashHeight = 550;
constexpr int kColumnX = 415;
constexpr int kColumnY = 120;
constexpr int kColumnWidth = 236;
constexpr int kColumnHeight = 331;
constexpr int kButtonSpacing = 7;
constexpr int kButtonWidth = 222;
constexpr int kButtonHeight = 51;
constexpr int kSpacerWidth = 20;
constexpr int kSpacerHeight = 40;

// The width and height here repeat kButtonWidth and kButtonHeight, so change them together. The
// :hover and :pressed rules carry equal weight and the later one wins, which is why :pressed comes
// last: a button held down under the mouse matches both.
const char* const kStyleSheet =
    "QPushButton {\n"
    "  width: 222px;\n"
    "  height: 51px;\n"
    "  padding-top: -2px;\n"
    "  padding-bottom: 2px;\n"
    "  background-color: transparent;\n"
    "  border: none;\n"
    "  outline: none;\n"
    "  background-image: url(:/Generic/SplashButtons.png);\n"
    "  background-repeat: no-repeat;\n"
    "  font: bold 14pt \"CCDigitalDelivery\";\n"
    "  text-align: center;\n"
    "  color: rgb(201, 76, 144);\n"
    "}\n"
    "QPushButton:hover, QPushButton:focus {\n"
    "  color: rgb(122, 46, 88);\n"
    "}\n"
    "QPushButton:pressed {\n"
    "  color: rgb(0, 0, 0);\n"
    "}\n";

QPushButton* makeButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumSize(kButtonWidth, kButtonHeight);
  button->setMaximumSize(kButtonWidth, kButtonHeight);
  return button;
}

// The caller owns the spacer until addItem hands it to the layout. Expanding also lets it shrink
// below its 40-pixel hint, which it must: five buttons and the four gaps between them take 5 * 51
// + 4 * 7 = 283 of the column's 331 pixels, leaving 48 for both spacers.
QSpacerItem* makeSpacer() {
  return new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

constexpr const char* kButtonFont = ":/Generic/resources/fonts/CCDigitalDeliveryBold.ttf";
constexpr const char* kButtonFamily = "CCDigitalDelivery";

}  // namespace

void registerButtonFont() {
  const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kButtonFont));
  // Qt answers -1 when the font cannot be loaded. The launcher still works then, with whatever
  // font Qt falls back to.
  if (id < 0) {
    qDebug() << "Could not register the button font";
    return;
  }
  // Our copy of the font has a family name of its own; map the style sheet's
  // family onto it.
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (!families.isEmpty() && !families.contains(QLatin1String(kButtonFamily))) {
    QFont::insertSubstitution(QString::fromLatin1(kButtonFamily), families.front());
  }
}

void LauncherForm::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("Dialog"));
  dialog->resize(kDialogWidth, kDialogHeight);
  dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Minimum and maximum height are both 550, so only the width may vary, from 525 to 750.
  dialog->setMinimumSize(kDialogMinWidth, kDialogHeight);
  dialog->setMaximumSize(kDialogMaxWidth, kDialogHeight);
  dialog->setWindowIcon(QIcon(QStringLiteral(":/Generic/resources/icon_small.ico")));
  dialog->setStyleSheet(QString::fromLatin1(kStyleSheet));

  // The splash must be created before layoutWidget. Later siblings are stacked on top, and the
  // column starts at x 415 while the splash reaches to 525, so the other order would hide part of
  // the buttons.
  m_image = new QLabel(dialog);
  m_image->setObjectName(QStringLiteral("m_image"));
  m_image->setGeometry(0, 0, kSplashWidth, kSplashHeight);
  m_image->setMinimumSize(kSplashWidth, kSplashHeight);
  m_image->setMaximumSize(kSplashWidth, kSplashHeight);
  m_image->setStyleSheet(QString());
  m_image->setPixmap(QPixmap(QStringLiteral(":/Generic/Splash_ENG.png")));

  layoutWidget = new QWidget(dialog);
  layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
  layoutWidget->setGeometry(kColumnX, kColumnY, kColumnWidth, kColumnHeight);

  m_buttonList = new QVBoxLayout(layoutWidget);
  m_buttonList->setObjectName(QStringLiteral("m_buttonList"));
  m_buttonList->setSpacing(kButtonSpacing);
  m_buttonList->setContentsMargins(0, 0, 0, 0);

  // Equal spacers at both ends keep the buttons centred, even when some are removed. The creation
  // order below is also the Tab order.
  m_topSpacer = makeSpacer();
  m_buttonList->addItem(m_topSpacer);
  m_install = makeButton(layoutWidget, "m_install");
  m_install->setEnabled(true);
  m_buttonList->addWidget(m_install);
  m_play = makeButton(layoutWidget, "m_play");
  m_buttonList->addWidget(m_play);
  m_readme = makeButton(layoutWidget, "m_readme");
  m_buttonList->addWidget(m_readme);
  m_uninstall = makeButton(layoutWidget, "m_uninstall");
  m_buttonList->addWidget(m_uninstall);
  m_exit = makeButton(layoutWidget, "m_exit");
  m_buttonList->addWidget(m_exit);
  m_bottomSpacer = makeSpacer();
  m_buttonList->addItem(m_bottomSpacer);

  retranslateUi(dialog);

  // These string-based connections are resolved at run time, so renaming a slot in the dialog
  // still compiles but leaves its button dead, with only a warning logged.
  QObject::connect(m_play, SIGNAL(released()), dialog, SLOT(playPressed()));
  QObject::connect(m_install, SIGNAL(released()), dialog, SLOT(installPressed()));
  QObject::connect(m_readme, SIGNAL(released()), dialog, SLOT(readmePressed()));
  QObject::connect(m_exit, SIGNAL(released()), dialog, SLOT(exitPressed()));
  QObject::connect(m_uninstall, SIGNAL(released()), dialog, SLOT(uninstallPressed()));
  // Connects slots named on_<object name>_<signal>, so the object names set above matter to it.
  QMetaObject::connectSlotsByName(dialog);
}

void LauncherForm::retranslateUi(QDialog* dialog) {
  // "Dialog" is the translation context and has to match the one in the tables; a text without an
  // entry comes back in English.
  dialog->setWindowTitle(QCoreApplication::translate("Dialog", "Velora's Adventure"));
  // Removed buttons are null.
  if (m_install) m_install->setText(QCoreApplication::translate("Dialog", "&Install"));
  if (m_play) m_play->setText(QCoreApplication::translate("Dialog", "&Play"));
  if (m_readme) m_readme->setText(QCoreApplication::translate("Dialog", "&Readme"));
  if (m_uninstall) m_uninstall->setText(QCoreApplication::translate("Dialog", "&Uninstall"));
  if (m_exit) m_exit->setText(QCoreApplication::translate("Dialog", "E&xit"));
}
