// Text files as "Open" and "Save" read and write them: the codec and the
// checked save path of platform/, with the line-end rules of text_file.h.
//
// A failure gives the system's reason and changes nothing: no text is
// returned, and a file being replaced stays as it was.
#pragma once

#include "platform/files.h"
#include "workbench/text/text.h"

#include <QString>

#include <optional>

namespace molvek {

class Pane;

// What "Open" appends to a pane for the file at `path`: its lines, each
// followed by CR LF. Nothing, with the reason, when it can't be read; nothing
// with an empty reason when `progress` cancelled.
[[nodiscard]] std::optional<Text> ReadTextFile(const QString& path, QString* reason,
                                               const FileProgress& progress = {});

// Appends what ReadTextFile gives to `pane` in one change; false, with the
// reason (empty when `progress` cancelled), when the file can't be read, and
// the pane is then as it was. A file in UTF-8 goes to the pane as bytes,
// never widened to UTF-16.
[[nodiscard]] bool AppendTextFile(const QString& path, Pane& pane, QString* reason,
                                  const FileProgress& progress = {});

// Writes a pane's text to `path` as "Save" does: every line followed by CR
// LF, replacing any file of that name.
[[nodiscard]] FileResult WriteTextFile(TextView pane_text, const QString& path, const FileProgress& progress = {});

}  // namespace molvek
