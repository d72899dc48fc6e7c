#include "workbench/app/text_files.h"

#include "platform/codec.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneDocument.h"
#include "workbench/pane/stored_form.h"
#include "workbench/text/text_file.h"

#include <QStringList>

#include <utility>

namespace molvek {
namespace {

// The file's bytes as pane text; the bytes are let go before the line ends
// are mended, so a big file is not held twice.
Text DecodedFile(std::string bytes, LineEndRules rules = LineEndRules::kOpenAndSave) {
  Text text = DecodeText(bytes);
  std::string().swap(bytes);
  if (rules == LineEndRules::kUnix) {
    PaneTextFromUnixFileInPlace(text);
  } else {
    PaneTextFromFileInPlace(text);
  }
  return text;
}

// Told which of two halves of the work `progress` is: the halves' totals make one.
FileProgress HalfOf(const FileProgress& progress, int half) {
  if (!progress) return {};
  return
      [progress, half](std::int64_t done, std::int64_t total) { return progress(half * total + done, 2 * total); };
}

template <typename String>
void MendLineEnds(String& bytes, LineEndRules rules) {
  if (rules == LineEndRules::kUnix) {
    PaneTextFromUnixFileInPlace(bytes);
  } else {
    PaneTextFromFileInPlace(bytes);
  }
}

}  // namespace

std::optional<Text> ReadTextFile(const QString& path, QString* reason, const FileProgress& progress,
                                 LineEndRules rules) {
  std::optional<std::string> bytes = ReadFileBytes(path, reason, progress);
  if (!bytes) return std::nullopt;
  return DecodedFile(std::move(*bytes), rules);
}

QString StatusNote(const OpenedFileNotes& notes) {
  QStringList parts;
  if (notes.mostly_lone_lf) {
    parts << QStringLiteral(
        "Most line ends of this file are LF alone (Unix text): \"Open Unix text\" reads them as "
        "line breaks.");
  }
  if (notes.read_as_windows_1252) {
    parts << QStringLiteral("This file is not valid UTF-8 and was read as Windows-1252; saving writes UTF-8.");
  }
  return parts.join(QLatin1Char(' '));
}

std::optional<PaneFile> ReadPaneFile(const QString& path, QString* reason, const FileProgress& progress,
                                     LineEndRules rules) {
  std::optional<std::string> bytes = ReadFileBytes(path, reason, HalfOf(progress, 0));
  if (!bytes) return std::nullopt;
  const Encoding encoding = DetectEncoding(*bytes);
  PaneFile file;
  file.notes = {MostLineEndsAreLoneLF(CountLineEnds(*bytes)), encoding == Encoding::kWindows1252};
  if (encoding == Encoding::kUtf8) {
    // CR and LF are the bytes 13 and 10 of UTF-8, never part of another character.
    MendLineEnds(*bytes, rules);
    file.content = std::move(*bytes);
  } else if (!progress) {
    file.content = DecodedFile(std::move(*bytes), rules);
  } else {
    std::optional<Text> text = DecodeText(*bytes, HalfOf(progress, 1));
    if (!text) {
      if (reason) reason->clear();
      return std::nullopt;
    }
    std::string().swap(*bytes);
    MendLineEnds(*text, rules);
    file.content = std::move(*text);
  }
  return file;
}

void AppendPaneFile(PaneFile file, Pane& pane) {
  if (auto* utf8 = std::get_if<std::string>(&file.content)) {
    pane.appendUtf8(std::move(*utf8));
  } else {
    pane.appendText(std::get<Text>(file.content));
  }
}

// The same choices as Pane::appendUtf8 and Pane::appendText make for an empty pane.
bool LoadPaneFile(PaneFile& file, PaneDocument& document) {
  constexpr std::size_t kBig = Pane::kNewDocumentUnits;
  if (auto* utf8 = std::get_if<std::string>(&file.content)) {
    if (utf8->size() < kBig) return false;  // a text never has more units than bytes
    if (DecodedLength(*utf8, Encoding::kUtf8) >= kBig && StoreUtf8InPlace(*utf8)) {
      document.LoadStored(*utf8);
      std::string().swap(*utf8);
      return true;
    }
    std::optional<Text> text = TryDecodeUtf8(*utf8);
    if (!text) text = DecodeWindows1252(*utf8);  // not UTF-8 after all: no byte is lost
    file.content = std::move(*text);
  }
  Text& text = std::get<Text>(file.content);
  if (text.size() < kBig) return false;
  document.Load(text);
  Text().swap(text);
  return true;
}

bool AppendTextFile(const QString& path, Pane& pane, QString* reason, const FileProgress& progress,
                    LineEndRules rules, OpenedFileNotes* notes) {
  std::optional<PaneFile> file = ReadPaneFile(path, reason, progress, rules);
  if (!file) return false;
  if (notes) *notes = file->notes;
  AppendPaneFile(std::move(*file), pane);
  return true;
}

namespace {

// Writes the encoded text as "Save" does: its line ends as `rules` give
// them, and the line break Save adds where the text lacks a final one.
FileResult SaveWithLineEnds(std::string& bytes, bool adds_line_break, const QString& path,
                            const FileProgress& progress, LineEndRules rules) {
  std::string_view tail = adds_line_break ? "\r\n" : "";
  if (rules == LineEndRules::kUnix) {
    // CR and LF are the bytes 13 and 10 of every code page "Save" writes.
    UnixFileFromPaneTextInPlace(bytes);
    if (!tail.empty()) tail = "\n";
  }
  const std::string_view pieces[] = {bytes, tail};
  return SaveFileBytes(path, pieces, progress);
}

}  // namespace

FileResult WriteTextFile(TextView pane_text, const QString& path, const FileProgress& progress,
                         LineEndRules rules) {
  std::optional<std::string> encoded =
      progress ? EncodeText(pane_text, HalfOf(progress, 0)) : std::optional<std::string>(EncodeText(pane_text));
  if (!encoded) return FileResult{.ok = false, .cancelled = true, .reason = {}};
  return SaveWithLineEnds(*encoded, SaveAddsLineBreak(pane_text), path, HalfOf(progress, 1), rules);
}

FileResult WriteStoredTextFile(std::string stored, const QString& path, const FileProgress& progress,
                               LineEndRules rules) {
  StoredBreaksToBytesInPlace(stored);
  if (!RoundTripsUnchanged(stored)) {
    // Not the bytes the codec writes for the text (bytes the editor reads as
    // U+FFFD, a system code page other than UTF-8): the text itself is written.
    const Text text = FromStored(stored);
    stored = std::string();
    return WriteTextFile(text, path, progress, rules);
  }
  const bool adds_line_break = SaveAddsLineBreak(std::string_view(stored));
  return SaveWithLineEnds(stored, adds_line_break, path, progress, rules);
}

}  // namespace molvek
