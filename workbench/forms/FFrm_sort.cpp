// The main window's sorting entry of the Lines menu.
#include "workbench/Pane.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/Fordre.h"

namespace molvek {

void FFrm::OnOpLinSort() {
  // OpLin(5): like every Lines-menu entry, gives Text2 its start font back,
  // then shows the sorting form modally; it sorts Text1 into Text2 at each Ok
  // and is unloaded when closed.
  QFont font = Text2->paneFont();
  font.setFamily(state_.PaneFontName);
  Text2->setPaneFont(font);

  auto* form = new Fordre(*Text1, *Text2, dialogs_, this);
  form->setAttribute(Qt::WA_DeleteOnClose);
  sort_form_ = form;
  form->exec();
}

}  // namespace molvek
