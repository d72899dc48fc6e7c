/*
 * Splits a text into views of its lines, with LineBreakLength as the one judge of where a line
 * ends.
 */
#include "workbench/tools/config_lines.h"

namespace molvek {

qsizetype LineBreakLength(QStringView text, qsizetype pos, LoneLf lone_lf) {
  if (pos >= text.size()) return 0;
  if (text[pos] == u'\r') return pos + 1 < text.size() && text[pos + 1] == u'\n' ? 2 : 1;
  return text[pos] == u'\n' && lone_lf == LoneLf::kEndsLine ? 1 : 0;
}

LoneLf LoneLfRuleOf(QStringView text) { return text.contains(u'\r') ? LoneLf::kCharacter : LoneLf::kEndsLine; }

QStringView ConfigLines::Next() {
  const qsizetype start = pos_;
  qsizetype end = start;
  while (end < text_.size() && LineBreakLength(text_, end, lone_lf_) == 0) ++end;
  // At the end of the text this adds 0, so AtEnd turns true; "a\r\n" gives one line, not two.
  pos_ = end + LineBreakLength(text_, end, lone_lf_);
  return text_.mid(start, end - start);
}

}  // namespace molvek
