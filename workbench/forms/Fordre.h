// The sorting window "Sorting": how many lines make one paragraph (`LstNL`),
// the direction (`OpSent`), the order (`LstOrdre`: exact, natural, numeric,
// the locale's collation)
// and a key field (`TxtCamp`, empty for the whole first line) cut at a
// separator (`TxtSep`, empty for TAB). Each click of `OkOrd` sorts the current text
// of the source pane into the result pane anew; the window stays open until
// its close box, and a new one starts again from "1" and "A - Z".
#pragma once

#include <QDialog>

#include "workbench/text/sort_orders.h"

#include <array>
#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace molvek {

class Dialogs;
class OperationRunner;
class Pane;

class Fordre : public QDialog {
  Q_OBJECT

 public:
  // Sorts `source` (the main window's Text1) into `result` (its Text2),
  // through `runner` when given (a big text off the GUI thread), else at once.
  Fordre(Pane& source, Pane& result, Dialogs& dialogs, QWidget* parent = nullptr,
         OperationRunner* runner = nullptr);

 protected:
  // Escape (or the close box) while a sort runs cancels the sort; the window stays.
  void reject() override;

 private:
  void lockForWork(bool busy);
  void buildControls();
  void Load();
  void OnOkOrd();
  // The order, key and separator as chosen, or a message and nothing for a bad key field.
  std::optional<SortOptions> chosenOptions(SortOrder direction);

  Pane& source_;
  Pane& result_;
  Dialogs& dialogs_;
  OperationRunner* runner_;

  // Controls, named as their objectName.
  QLabel* Label1 = nullptr;
  QComboBox* LstNL = nullptr;
  QLabel* Label2 = nullptr;
  QGroupBox* PSentit = nullptr;
  std::array<QRadioButton*, 2> OpSent{};
  QPushButton* OkOrd = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* LstOrdre = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* TxtCamp = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* TxtSep = nullptr;
  Text separator_;      // what options.separator points into while a sort runs
  std::string locale_;  // and options.locale
};

}  // namespace molvek
