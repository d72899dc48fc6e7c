// The Find window, "Find (/Replace)": the search text, the replace fields and
// the options. It is modeless; the main window opens it ("Find word"), keeps
// a pointer to it and closes it when it closes itself.
//
// The window only keeps the controls, their colours and enabling, and the
// options it writes to the search state as they are clicked; OK asks the main
// window through `okClicked` to run the find session (find_session.h) with
// the fields of `request()`, and "Replace all" through `replaceAllClicked`.
#pragma once

#include "workbench/text/find_session.h"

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
  // Every field and option as it stands now, for an OK.
  [[nodiscard]] FindRequest request() const;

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
  // "Regular expression", in `Pops` right of `OpSelec`: the search text is a pattern.
  // "Whole word only" is greyed while it is checked (a pattern writes \b);
  // greyed itself in a build without regular expressions.
  QCheckBox* OpRegex = nullptr;
  // "Replace all", right of `EdRpl`; enabled with the replace fields.
  QPushButton* BtRplAll = nullptr;

 signals:
  // OK was clicked (or Enter pressed in `IdMot`).
  void okClicked();
  // "Replace all" was clicked.
  void replaceAllClicked();

 private:
  void buildControls();
  void Load();
  void OnOpRplClick();
  void OnOpRegexClick(bool checked);

  SearchState& state_;
  QColor op_rpl_text_colour_;  // remembered at load
};

}  // namespace molvek
