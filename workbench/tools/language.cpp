/*
 * Picks one of three interface languages and supplies the texts for it. ChooseLanguage tries the
 * command-line word first and falls back to the first item of the language file, while the caption
 * functions map the resulting index to fixed texts. ReadCaptionTranslations reads the same file
 * separately for captions by control name. Both readings take their items through ReadItem, whose
 * position argument carries the progress from one item to the next.
 */
#include "workbench/tools/language.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "workbench/tools/config_lines.h"

#include <QFileInfo>

namespace molvek {
namespace {

// Lng.txt is written by hand in any editor: CR LF, CR and LF all end a line.
constexpr LoneLf kLngLoneLf = LoneLf::kEndsLine;

// `pos` must be inside the text, since the character is read before LineBreakLength checks the
// range.
bool EndsItem(QStringView text, qsizetype pos) {
  return text[pos] == u',' || LineBreakLength(text, pos, kLngLoneLf) > 0;
}

// Any index but Catalan's or Spanish's becomes English, so each switch below can leave English to
// its default.
std::int16_t ValidLanguage(std::int16_t language) {
  return language == kCatalan || language == kSpanish ? language : kEnglish;
}

// An empty file gives nothing and leaves `problem` alone; a failed read gives nothing and fills
// it.
std::optional<QString> FirstItemOf(const QString& path, QString* problem) {
  QString reason;
  const std::optional<std::string> bytes = ReadFileBytes(path, &reason);
  if (!bytes) {
    *problem = QStringLiteral("The language file %1 can't be read: %2.").arg(path, reason);
    return std::nullopt;
  }
  const std::u16string text = DecodeText(*bytes);
  qsizetype pos = 0;
  return ReadItem(QStringView(text.data(), static_cast<qsizetype>(text.size())), &pos);
}

}  // namespace

std::optional<QString> ReadItem(QStringView text, qsizetype* pos) {
  const qsizetype n = text.size();
  qsizetype p = *pos;
  // Tested before the blanks are skipped, so a rest of blanks alone still gives an empty item.
  if (p >= n) return std::nullopt;
  while (p < n && text[p] == u' ') ++p;
  QString item;
  if (p < n && text[p] == u'"') {
    qsizetype close = text.indexOf(u'"', p + 1);
    // Without a closing quote the item runs to the end of the text, across commas and line ends.
    if (close < 0) close = n;
    item = text.mid(p + 1, close - p - 1).toString();
    p = std::min(close + 1, n);
    while (p < n && !EndsItem(text, p)) ++p;
  } else {
    qsizetype end = p;
    while (end < n && !EndsItem(text, end)) ++end;
    qsizetype last = end;
    while (last > p && text[last - 1] == u' ') --last;
    item = text.mid(p, last - p).toString();
    p = end;
  }
  // `p` stands on the separator or at the end; a CR LF counts 2, so its LF does not start another
  // item.
  if (p < n) p += text[p] == u',' ? 1 : LineBreakLength(text, p, kLngLoneLf);
  *pos = p;
  return item;
}

QString CommandLineWord(const QStringList& arguments) { return arguments.mid(1).join(u' '); }

LanguageChoice ChooseLanguage(const QString& word, std::int16_t current, const QString& lng_path) {
  LanguageChoice choice{current, false, QString()};
  QString w = word;
  bool file_read = false;
  // Runs at most twice: the file's item replaces the empty word and goes through the same
  // comparisons, and being non-empty it then returns.
  for (;;) {
    const QString lower = w.toLower();
    if (lower == QLatin1String("cat")) {
      choice.LanguageIndex = kCatalan;
    } else if (lower == QLatin1String("esp")) {
      choice.LanguageIndex = kSpanish;
    } else if (!lower.isEmpty()) {
      choice.LanguageIndex = kEnglish;
    } else if (!file_read && !QFileInfo::exists(lng_path)) {
      choice.NoLanguageSource = true;
    } else if (!file_read) {
      file_read = true;
      if (std::optional<QString> item = FirstItemOf(lng_path, &choice.problem); item && !item->isEmpty()) {
        w = *item;
        continue;
      }
      // A failed read ends here too, with `problem` filled in.
      choice.LanguageIndex = kEnglish;  // the file names no language
      choice.NoLanguageSource = true;
    }
    return choice;
  }
}

ToolsEditorCaptions ToolsEditorCaptionsFor(std::int16_t language) {
  switch (ValidLanguage(language)) {
    case kCatalan:
      return {QStringLiteral(u"Edició eines"), QStringLiteral(u"Eines"),  QStringLiteral(u"Eina"),
              QStringLiteral(u"Títol"),        QStringLiteral(u"Fitxer"), QStringLiteral(u"Directori de treball"),
              QStringLiteral(u"Paràmetres")};
    case kSpanish:
      return {QStringLiteral(u"Edición utilidades"),
              QStringLiteral(u"Utilidades"),
              QStringLiteral(u"Utilidad"),
              QStringLiteral(u"Título"),
              QStringLiteral(u"Fichero"),
              QStringLiteral(u"Directorio de trabajo"),
              QStringLiteral(u"Parámetros")};
    default:
      return {QStringLiteral("Tools edition"), QStringLiteral("Tools"), QStringLiteral("Tool"),
              QStringLiteral("Title"),         QStringLiteral("File"),  QStringLiteral("Work directory"),
              QStringLiteral("Parameters")};
  }
}

QString AboutCaptionPrefix(std::int16_t language) {
  switch (ValidLanguage(language)) {
    case kCatalan: return QStringLiteral("Quant a ");
    case kSpanish: return QStringLiteral("Sobre ");
    default: return QStringLiteral("About ");
  }
}

bool IsTranslatableControl(QStringView name) {
  for (const char* control : kTranslatableControls) {
    if (name == QLatin1String(control)) return true;
  }
  return false;
}

CaptionTranslations ReadCaptionTranslations(const QString& lng_path) {
  CaptionTranslations captions;
  if (!QFileInfo::exists(lng_path)) return captions;
  QString reason;
  const std::optional<std::string> bytes = ReadFileBytes(lng_path, &reason);
  if (!bytes) return captions;
  const std::u16string decoded = DecodeText(*bytes);
  // The view and the lines cut from it point into `decoded`, which must outlive them.
  const QStringView text(decoded.data(), static_cast<qsizetype>(decoded.size()));
  // The first line is the language's.
  ConfigLines lines(text, kLngLoneLf);
  for (bool first = true; !lines.AtEnd(); first = false) {
    const QStringView line = lines.Next();
    qsizetype pos = 0;
    const std::optional<QString> name = first ? std::nullopt : ReadItem(line, &pos);
    // The comma shows that a second item follows: after "FFind.OpRegex" alone, `pos` is past the
    // last letter and the line is skipped.
    if (name && IsTranslatableControl(*name) && pos > 0 && line[pos - 1] == u',') {
      const std::optional<QString> caption = ReadItem(line, &pos);
      // A later line for the same control replaces the earlier caption; an empty one changes
      // nothing.
      if (caption && !caption->isEmpty()) captions.insert(*name, *caption);
    }
  }
  return captions;
}

EraseQuestion EraseQuestionFor(std::int16_t language) {
  switch (ValidLanguage(language)) {
    case kCatalan: return {QStringLiteral(u"Confirmar eliminació"), QStringLiteral("Eliminar ")};
    case kSpanish: return {QStringLiteral(u"Confirmar eliminación"), QStringLiteral(u"¿Eliminar ")};
    default: return {QStringLiteral("Confirm erasing"), QStringLiteral("Erase ")};
  }
}

}  // namespace molvek
