// The rules of the file dialog that need no window: the filter patterns of
// the file list, paths built from a folder and a name, and the folders
// visited, which Back steps through.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace molvek {

// The patterns of a filter text, separated by semicolons; blanks around a
// pattern are dropped and empty ones skipped. Nothing when the text holds no
// pattern or one the file list can't take (a path separator, an unclosed
// bracket): the list then keeps its listing.
//
//   ParseFilePatterns("*.txt; *.rtf;")  gives the patterns *.txt and *.rtf
//   ParseFilePatterns("*.t[")           == nullopt
[[nodiscard]] std::optional<std::vector<QRegularExpression>> ParseFilePatterns(const QString& filter);

// Whether a file name matches one of the patterns, ignoring case. As on
// Windows, a pattern ending in ".*" also takes the name without a dot, so
// "*.*" lists every file.
[[nodiscard]] bool MatchesFilePatterns(const QString& name, const std::vector<QRegularExpression>& patterns);

// `folder`, the platform's separator and `name`; no second separator after
// a folder that ends with one (the root).
[[nodiscard]] QString JoinPath(const QString& folder, const QString& name);

// Whether `name`, typed for a new folder, names one folder inside the
// dialog's folder: not empty, not "." or "..", and without a separator ('/'
// everywhere, and '\\' on Windows), which would reach another folder.
//
//   IsFolderName("Nova carpeta") == true     IsFolderName("../x") == false
[[nodiscard]] bool IsFolderName(const QString& name);

// The path the File box's `text` stands for when the dialog last put `path`
// there, shown (ShownPath, platform/path_text.h) with U+FFFD for each byte
// of a name that isn't UTF-8: as far as the text is still what was shown,
// the path's own units, so those bytes come back; what was typed after that
// is taken as it stands (UTF-8).
//
//   path "/tmp/d\xFEir" (shown "/tmp/d\uFFFDir"), text "/tmp/d\uFFFDir/new.txt"
//     gives "/tmp/d\xFEir/new.txt"
[[nodiscard]] QString PathOfFileBoxText(const QString& text, const QString& path);

// The folders the dialog has visited, numbered from 1, and the position Back
// steps back from. A visit is stored after the last entry even after Backs,
// so entries that Back passed over stay reachable.
//
//   Restart(A); Visit(B); Visit(C); Back() == B; Visit(D);   // A B C D, at D
//   Back() == C; Back() == B; Back() == A; Back() == nullopt
class VisitedFolders {
 public:
  // One entry, the start folder, at position 1.
  void Restart(const QString& start);
  // Stores `folder` after the last entry and moves to it.
  void Visit(const QString& folder);
  // Steps back one entry and gives its folder; nothing at position 1.
  [[nodiscard]] std::optional<QString> Back();
  // Whether Back has an entry to go to: shown after a visit when true.
  [[nodiscard]] bool CanGoBack() const { return position_ > 1; }

 private:
  std::vector<QString> folders_;
  std::int64_t position_ = 0;
};

}  // namespace molvek
