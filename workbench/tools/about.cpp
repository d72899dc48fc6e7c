/*
 * Derives the About box's texts from plain strings, and places its frame by halving the spare
 * width.
 */
#include "workbench/tools/about.h"

#include "workbench/tools/language.h"

#include <QFileInfo>

namespace molvek {

QString VersionText(const QString& version) { return QStringLiteral(" V") + version; }

// Only the last suffix goes: "a.b.exe" gives "a.b".
QString ProgramNameOf(const QString& executable_path) { return QFileInfo(executable_path).completeBaseName(); }

QString AboutCaption(std::int16_t language, const QString& name, const QString& version_text) {
  return AboutCaptionPrefix(language) + name + version_text;
}

double CenteredLeft(double inner_width, double width) { return (inner_width - width) / 2; }

}  // namespace molvek
