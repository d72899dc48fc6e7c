// The lines of the files a user writes by hand for the workbench, Tools.rel
// and Lng.txt: where a line ends, and the reader of one line after another.
//
// A line ends at CR LF or at a CR alone. Whether an LF alone ends a line too
// is the file's own rule: Lng.txt always takes it as a line end; Tools.rel
// does when the file holds no CR at all (as Linux editors write it), and
// otherwise keeps it as a character of its field, as it always has.
//
//   LineBreakLength(u"a\r\nb", 1, LoneLf::kEndsLine)  == 2
//   LineBreakLength(u"a\nb", 1, LoneLf::kCharacter)   == 0
//   LoneLfRuleOf(u"a\nb")    == LoneLf::kEndsLine
//   LoneLfRuleOf(u"a\nb\r\n") == LoneLf::kCharacter
#pragma once

#include <QString>
#include <QStringView>

namespace molvek {

enum class LoneLf { kEndsLine, kCharacter };

// The length of the line break at `pos` of `text` (2 for CR LF, 1 for a CR or,
// under kEndsLine, an LF alone), or 0 when none starts there.
[[nodiscard]] qsizetype LineBreakLength(QStringView text, qsizetype pos, LoneLf lone_lf);

// Tools.rel's rule: an LF alone ends a line only in a text without any CR.
[[nodiscard]] LoneLf LoneLfRuleOf(QStringView text);

// Reads the lines of a text one by one; the last one may lack its break.
class ConfigLines {
 public:
  ConfigLines(QStringView text, LoneLf lone_lf) : text_(text), lone_lf_(lone_lf) {}

  [[nodiscard]] bool AtEnd() const { return pos_ >= text_.size(); }

  // The next line, without its break.
  QStringView Next();

 private:
  QStringView text_;
  LoneLf lone_lf_;
  qsizetype pos_ = 0;
};

}  // namespace molvek
