// Program-wide state: what outlives the windows that use it. main() makes the
// one of the run and gives it to the main window, which passes it on to the
// windows it opens; each test makes its own.
#pragma once

#include "workbench/app/recent_files.h"
#include "workbench/text/find_session.h"
#include "workbench/tools/tools_state.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace molvek {

struct ProgramState {
  // The interface language of the tools editor and the About box:
  // 0 English, 1 Catalan, 2 Spanish. The main window sets it to 0 at start.
  std::int16_t LanguageIndex = 0;
  // The description the About box shows; set by the main window at start.
  QString AboutDescription;
  // The program's arguments after its own name, joined by blanks: the word
  // that chooses the interface language.
  QString CommandLineWord;
  // The tools list of Tools.rel.
  ToolsState Tools;
  // What "Find word" and "Find next" search for, and where.
  SearchState Search;
  // Where the File menu's recent files are kept between runs: main() gives
  // the user's settings; without one the list lasts as long as the window.
  std::shared_ptr<RecentFilesStore> RecentStore;
};

}  // namespace molvek
