// The captions Lng.txt gives to the controls added after it came to name a
// language (language.h, kTranslatableControls), put on a window's controls.
#pragma once

#include "workbench/tools/language.h"

class QObject;

namespace molvek {

struct ProgramFolders;

// Each caption named "W.Control", where W is the objectName of `window`, on
// the control of `window` named Control: the text of an action, button or
// label, the title of a menu, the placeholder of a field, or, for
// "W.List(i)", item i of the list box List. Other names are passed over.
// True when a caption was put on a control.
bool TranslateCaptions(QObject& window, const CaptionTranslations& captions);

// The same with the captions of the Lng.txt the program reads (tool_files.h).
bool TranslateCaptions(QObject& window, const ProgramFolders& folders);

}  // namespace molvek
