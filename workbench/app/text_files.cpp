#include "workbench/app/text_files.h"

#include "platform/codec.h"
#include "workbench/pane/Pane.h"
#include "workbench/text/text_file.h"

#include <utility>

namespace molvek {
namespace {

// The file's bytes as pane text; the bytes are let go before the line ends
// are mended, so a big file is not held twice.
Text DecodedFile(std::string bytes) {
  Text text = DecodeText(bytes);
  std::string().swap(bytes);
  PaneTextFromFileInPlace(text);
  return text;
}

}  // namespace

std::optional<Text> ReadTextFile(const QString& path, QString* reason, const FileProgress& progress) {
  std::optional<std::string> bytes = ReadFileBytes(path, reason, progress);
  if (!bytes) return std::nullopt;
  return DecodedFile(std::move(*bytes));
}

bool AppendTextFile(const QString& path, Pane& pane, QString* reason, const FileProgress& progress) {
  std::optional<std::string> bytes = ReadFileBytes(path, reason, progress);
  if (!bytes) return false;
  if (DetectEncoding(*bytes) == Encoding::kUtf8) {
    // CR and LF are the bytes 13 and 10 of UTF-8, never part of another character.
    PaneTextFromFileInPlace(*bytes);
    pane.appendUtf8(std::move(*bytes));
    return true;
  }
  pane.appendText(DecodedFile(std::move(*bytes)));
  return true;
}

FileResult WriteTextFile(TextView pane_text, const QString& path, const FileProgress& progress) {
  const std::string bytes = EncodeText(pane_text);
  const std::string_view pieces[] = {bytes, SaveAddsLineBreak(pane_text) ? "\r\n" : ""};
  return SaveFileBytes(path, pieces, progress);
}

}  // namespace molvek
