/*
 * Edits a ToolList in place, where tools fill slots 1 to ToolCount without gaps: storing appends
 * or overwrites, deleting closes the gap.
 */
#include "workbench/tools/tool_editing.h"

namespace molvek {

FileAndFolder SplitToolPath(const QString& file_field, const QString& work_dir_field, QChar separator) {
  // With no separator lastIndexOf gives -1, so `cut` is 0: the whole field is the file and the
  // folder starts empty.
  const qsizetype cut = file_field.lastIndexOf(separator) + 1;
  FileAndFolder out{file_field.mid(cut), file_field.left(cut)};
  if (out.folder.isEmpty()) out.folder = work_dir_field;
  return out;
}

FileAndFolder SplitChosenPath(const QString& path, QChar separator) {
  const qsizetype last = path.lastIndexOf(separator);
  if (last < 0) return {path, QString()};
  return {path.mid(last + 1), path.left(last)};
}

StoreOutcome StoreTool(ToolList& list, std::int16_t selected, const ToolFields& fields, QChar separator) {
  if (fields.title.isEmpty()) return StoreOutcome::kNoTitle;
  // A slot outside the list counts as a new tool.
  if (selected < 0 || selected > list.ToolCount) selected = 0;
  if (selected == 0) {
    if (list.ToolCount >= kMaxTools) return StoreOutcome::kListFull;
    selected = ++list.ToolCount;
  }
  const FileAndFolder split = SplitToolPath(fields.file, fields.work_dir, separator);
  list.ToolTable[selected] = {fields.title, split.file, split.folder, fields.params};
  return StoreOutcome::kStored;
}

bool DeleteTool(ToolList& list, std::int16_t selected) {
  if (selected < 1 || selected > list.ToolCount) return false;
  // Copies in rising order: deleting 2 of 4 moves 3 to 2, then 4 to 3.
  for (int k = selected; k < list.ToolCount; ++k) list.ToolTable[k] = list.ToolTable[k + 1];
  --list.ToolCount;
  return true;
}

}  // namespace molvek
