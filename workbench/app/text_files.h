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
#include <string>
#include <variant>

namespace molvek {

class Pane;
class PaneDocument;

// Which line ends a file has: those of "Open" and "Save" (CR LF, and a CR
// alone when reading), or those of Unix text (LF; see text_file.h).
enum class LineEndRules { kOpenAndSave, kUnix };

// What "Open" tells on the status line about the file it read.
struct OpenedFileNotes {
  bool mostly_lone_lf = false;        // a Unix text, better read by "Open Unix text"
  bool read_as_windows_1252 = false;  // not valid UTF-8, so decoded as Windows-1252
};
// The status line's note, empty when there is nothing to tell.
[[nodiscard]] QString StatusNote(const OpenedFileNotes& notes);

// What "Open" appends to a pane for the file at `path`: its lines, each
// followed by CR LF. Nothing, with the reason, when it can't be read; nothing
// with an empty reason when `progress` cancelled.
[[nodiscard]] std::optional<Text> ReadTextFile(const QString& path, QString* reason,
                                               const FileProgress& progress = {},
                                               LineEndRules rules = LineEndRules::kOpenAndSave);

// A file read for a pane and not yet appended: its UTF-8 bytes (a file in
// UTF-8, which the pane takes as they are) or its decoded text.
struct PaneFile {
  std::variant<std::string, Text> content;
  OpenedFileNotes notes;
};
// The reading half of AppendTextFile, which needs no pane (a worker thread
// may run it): the file, or nothing with the reason (empty when `progress`
// cancelled).
[[nodiscard]] std::optional<PaneFile> ReadPaneFile(const QString& path, QString* reason,
                                                   const FileProgress& progress = {},
                                                   LineEndRules rules = LineEndRules::kOpenAndSave);
// The other half: appends the file to `pane` in one change.
void AppendPaneFile(PaneFile file, Pane& pane);
// For a file to be appended to an empty pane, on any thread: when the pane
// would take it as a new document (a big text), loads it into `document`
// (Pane::makeDocument) instead, lets go of the file's text and gives true;
// then Pane::setDocument shows it, as AppendPaneFile would have.
[[nodiscard]] bool LoadPaneFile(PaneFile& file, PaneDocument& document);

// Appends what ReadTextFile gives to `pane` in one change; false, with the
// reason (empty when `progress` cancelled), when the file can't be read, and
// the pane is then as it was. A file in UTF-8 goes to the pane as bytes,
// never widened to UTF-16.
// `notes`, when given, is filled for a file that was read.
[[nodiscard]] bool AppendTextFile(const QString& path, Pane& pane, QString* reason,
                                  const FileProgress& progress = {},
                                  LineEndRules rules = LineEndRules::kOpenAndSave,
                                  OpenedFileNotes* notes = nullptr);

// Writes a pane's text to `path` as "Save" does: every line followed by CR
// LF (LF alone with `LineEndRules::kUnix`), replacing any file of that name.
[[nodiscard]] FileResult WriteTextFile(TextView pane_text, const QString& path, const FileProgress& progress = {},
                                       LineEndRules rules = LineEndRules::kOpenAndSave);
// The same for the pane text whose stored bytes (stored_form.h, Pane::storedBytes)
// these are, which it takes over: written from the bytes themselves where
// they are the file's bytes but for the lone CRs and LFs (valid UTF-8 where
// the system writes UTF-8), else through the text.
[[nodiscard]] FileResult WriteStoredTextFile(std::string stored, const QString& path,
                                             const FileProgress& progress = {},
                                             LineEndRules rules = LineEndRules::kOpenAndSave);

}  // namespace molvek
