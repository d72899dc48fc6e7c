// The main window's Lines menu and the key-line extraction controls: the key
// box IdClau with its echo EtClau, BtXtr, and the picture button BtInsL.
#include "workbench/forms/FFrm.h"

#include <QLabel>
#include <QLineEdit>

namespace molvek {

void FFrm::OnOpLin(int index) {
  const ops::Operation* row = ops::RowAt(ops::kLinesMenu, index);
  if (row == nullptr) return;
  setText2Family(state_.PaneFontName);  // every entry, before anything else
  if (row->input == ops::Input::kSortWindow) {
    OnOpLinSort();
    return;
  }
  runOnText1(*row);
}

void FFrm::OnBtXtr() { runOnText1(ops::kBtXtr); }

void FFrm::OnBtInsL() { runOnText1(ops::kBtInsL); }

void FFrm::OnIdClauChange() {
  EtClau->setText(IdClau->text());
  // Sized to the key, but never wider than the column: a long key is cut at
  // the column's edge rather than covering the panes beside it.
  EtClau->setMaximumWidth(IdClau->width());
  EtClau->adjustSize();
}

}  // namespace molvek
