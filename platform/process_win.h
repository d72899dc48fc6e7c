// Windows only: the one CreateProcessW call behind StartDetached and the
// launches of launch_win.cpp, for a command line that is already whole.
#pragma once

#include "platform/process.h"

#include <QString>

namespace molvek {

// Starts `command_line` detached, with a console of its own for a console
// program and `mode` as the first show request. `application` is the file to
// run, or empty: then the first word of the command line is looked up as
// CreateProcess does. `folder` is its current directory (empty: ours).
[[nodiscard]] StartResult CreateDetachedProcess(const QString& application, const QString& command_line,
                                                const QString& folder, WindowMode mode);

}  // namespace molvek
