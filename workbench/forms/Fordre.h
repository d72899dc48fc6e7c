// The sorting window "Sorting": how many lines make one paragraph (`LstNL`)
// and the direction (`OpSent`). Each click of `OkOrd` sorts the current text
// of the source pane into the result pane anew; the window stays open until
// its close box, and a new one starts again from "1" and "A - Z".
#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace molvek {

class Dialogs;
class Pane;

class Fordre : public QDialog {
  Q_OBJECT

 public:
  // Sorts `source` (the main window's Text1) into `result` (its Text2).
  Fordre(Pane& source, Pane& result, Dialogs& dialogs, QWidget* parent = nullptr);

 private:
  void buildControls();
  void Load();
  void OnOkOrd();

  Pane& source_;
  Pane& result_;
  Dialogs& dialogs_;

  // Controls, named as their objectName.
  QLabel* Label1 = nullptr;
  QComboBox* LstNL = nullptr;
  QLabel* Label2 = nullptr;
  QGroupBox* PSentit = nullptr;
  std::array<QRadioButton*, 2> OpSent{};
  QPushButton* OkOrd = nullptr;
};

}  // namespace molvek
