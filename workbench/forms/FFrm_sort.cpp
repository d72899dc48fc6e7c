// The main window's sorting entry of the Lines menu.
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/Fordre.h"
#include "workbench/forms/center_on_screen.h"
#include "workbench/forms/translated_captions.h"
#include "workbench/pane/Pane.h"

namespace molvek {

void FFrm::OnOpLinSort() {
  // OpLin(5), once OnOpLin has given Text2 its start font back: shows the
  // sorting form modally; it sorts Text1 into Text2 at each Ok and is
  // unloaded when closed.
  auto* form = new Fordre(*Text1, *Text2, dialogs_, this, runner_);
  if (TranslateCaptions(*form, program_.Tools.folders)) {
    form->adjustSize();
    CenterOnScreen(form);
  }
  form->setAttribute(Qt::WA_DeleteOnClose);
  sort_form_ = form;
  form->exec();
}

}  // namespace molvek
