#pragma once

// The dialog's widgets, built in code the way a form file would build them.

class QDialog;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

class LauncherForm {
 public:
  QLabel* m_image = nullptr;
  QWidget* layoutWidget = nullptr;
  QVBoxLayout* m_buttonList = nullptr;
  QSpacerItem* m_topSpacer = nullptr;
  QPushButton* m_install = nullptr;
  QPushButton* m_play = nullptr;
  QPushButton* m_readme = nullptr;
  QPushButton* m_uninstall = nullptr;
  QPushButton* m_exit = nullptr;
  QSpacerItem* m_bottomSpacer = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

// Registers the embedded button font under the family the style sheet names.
void registerButtonFont();
