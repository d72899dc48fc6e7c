// The main window as the window tests start it.
#pragma once

#include "workbench/app/Dialogs.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"

#include <QTest>

#include <memory>

namespace molvek::testing {

// Shown and on screen, or shown and also the active window (for tests that type).
enum class Shown { kExposed, kActive };

// A main window on `dialogs` and `program`, shown; null when it never gets there.
inline std::unique_ptr<FFrm> ShowMainWindow(Dialogs& dialogs, ProgramState& program,
                                            Shown shown = Shown::kExposed) {
  auto window = std::make_unique<FFrm>(dialogs, program);
  window->show();
  if (shown == Shown::kActive) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
  } else if (!QTest::qWaitForWindowExposed(window.get())) {
    return nullptr;
  }
  return window;
}

}  // namespace molvek::testing
