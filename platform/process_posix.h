// Starting a program on POSIX and watching its first moment, for the starts
// whose failure shows only in the status of what was started: /bin/sh with a
// batch file ("not found" is its status 127) and the desktop's opener.
#pragma once

#include "platform/process.h"

#include <chrono>

namespace molvek {

// How long a started program is watched.
inline constexpr std::chrono::milliseconds kStartMoment{300};

// Starts `program` (a path) with `arguments` in `folder` (empty: the current
// directory), in a session of its own with standard input from /dev/null,
// and watches it for `moment`. Ending within it with a status other than 0,
// or by a signal, is a failed start whose reason names the status; ending
// with 0 is a start. A program still running then goes on alone; a thread of
// its own collects its status when it ends, so it leaves no zombie.
[[nodiscard]] StartResult StartWatched(const QString& program, const QStringList& arguments,
                                       const QString& folder = QString(),
                                       std::chrono::milliseconds moment = kStartMoment);

}  // namespace molvek
