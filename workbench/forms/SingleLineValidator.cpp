/*
 * Repairs rather than refuses: text with a line break is cut and written back with its cursor, and
 * the answer is Acceptable either way.
 */
#include "workbench/forms/SingleLineValidator.h"

#include "platform/qt_text.h"
#include "workbench/text/single_line.h"

namespace molvek {

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
  if (!input.contains(QLatin1Char('\r')) && !input.contains(QLatin1Char('\n'))) return Acceptable;
  Text text = ToText(input);
  // A negative pos would wrap round to a huge unsigned cursor.
  std::size_t cursor = static_cast<std::size_t>(std::max(pos, 0));
  KeepFirstLineOfInsert(text, cursor);
  input = ToQString(text);
  pos = static_cast<int>(cursor);
  return Acceptable;
}

}  // namespace molvek
