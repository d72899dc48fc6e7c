// The Find window, "Find (/Replace)": the search text, the replace fields and
// the options. It is modeless; the main window opens it ("Find word"), keeps
// a pointer to it and closes it when it closes itself.
//
// The window only keeps the controls, their colours and enabling, and the
// search state it writes; the search itself is the main window's
// `FindAndReplace`, which OK asks for through `okClicked`.
#pragma once

#include "workbench/app/SearchState.h"

#include <QColor>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace molvek {

class FFind : public QWidget {
  Q_OBJECT

 public:
  // Loads the form: the options from `state`, the fields empty. `parent` is
  // the main window, which it stays above.
  explicit FFind(SearchState& state, QWidget* parent = nullptr);

  // The replace fields as they stand now (`EdRpl`, `IdFi`, `IdRF`).
  [[nodiscard]] ReplaceFields replaceFields() const;
  // "On selection only" is checked.
  [[nodiscard]] bool onSelectionOnly() const;

  QLabel* Label1 = nullptr;
  QLineEdit* IdMot = nullptr;
  QPushButton* OkCerc = nullptr;
  QCheckBox* OpRpl = nullptr;
  QLineEdit* EdRpl = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* IdFi = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* IdRF = nullptr;
  QGroupBox* Pops = nullptr;
  QCheckBox* OpWord = nullptr;
  QCheckBox* OpMjMn = nullptr;
  QCheckBox* OpSelec = nullptr;

 signals:
  // OK was clicked and the search state has taken the form's fields.
  void okClicked();

 private:
  void BuildControls();
  void Load();
  void OnOpRplClick();
  void OnOkCercClick();

  SearchState& state_;
  QColor op_rpl_text_colour_;  // remembered at load
};

}  // namespace molvek
