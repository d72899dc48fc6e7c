/*
 * Turns what is typed in a file dialog into patterns, checked names and paths, and keeps the trail
 * of folders for Back. ParseFilePatterns compiles a filter once, and MatchesFilePatterns then
 * tests names against the result. VisitedFolders alone holds state, and needs Restart before the
 * first Visit for position 1 to be the start folder.
 */
#include "workbench/app/file_dialog_rules.h"

#include "platform/path_text.h"
#include "platform/process.h"

namespace molvek {

std::optional<std::vector<QRegularExpression>> ParseFilePatterns(const QString& filter) {
  std::vector<QRegularExpression> patterns;
  for (const QString& part : filter.split(QLatin1Char(';'))) {
    QString pattern = part;
    while (pattern.startsWith(QLatin1Char(' '))) pattern.remove(0, 1);
    while (pattern.endsWith(QLatin1Char(' '))) pattern.chop(1);
    if (pattern.isEmpty()) continue;
    if (pattern.contains(QLatin1Char('/')) || pattern.contains(PathSeparator())) return std::nullopt;
    QRegularExpression re = QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
    if (!re.isValid()) return std::nullopt;
    patterns.push_back(std::move(re));
    // fromWildcard anchors a pattern to the whole name, so "*.*" alone would miss "README"; the
    // added "*" takes it.
    if (pattern.endsWith(QLatin1String(".*"))) {
      patterns.push_back(QRegularExpression::fromWildcard(pattern.chopped(2), Qt::CaseInsensitive));
    }
  }
  if (patterns.empty()) return std::nullopt;
  return patterns;
}

bool MatchesFilePatterns(const QString& name, const std::vector<QRegularExpression>& patterns) {
  for (const QRegularExpression& re : patterns) {
    if (re.match(name).hasMatch()) return true;
  }
  return false;
}

QString JoinPath(const QString& folder, const QString& name) {
  const QChar separator = PathSeparator();
  if (folder.endsWith(separator) || folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + separator + name;
}

bool IsFolderName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return !name.contains(u'/') && !name.contains(PathSeparator());
}

QString PathOfFileBoxText(const QString& text, const QString& path) {
  const QString shown = ShownPath(path);
  // The count is made on the shown text but cuts `path`, so ShownPath must give one unit for each
  // unit of the path.
  qsizetype same = 0;
  while (same < text.size() && same < shown.size() && text[same] == shown[same]) ++same;
  return path.left(same) + text.mid(same);
}

void VisitedFolders::Restart(const QString& start) {
  folders_.assign(1, start);
  position_ = 1;
}

void VisitedFolders::Visit(const QString& folder) {
  folders_.push_back(folder);
  position_ = static_cast<std::int64_t>(folders_.size());
}

std::optional<QString> VisitedFolders::Back() {
  if (position_ <= 1) return std::nullopt;
  --position_;
  // Positions count from 1: at C in A B C, position_ goes from 3 to 2, and index 1 gives B.
  return folders_.at(static_cast<std::size_t>(position_ - 1));
}

}  // namespace molvek
