// The interface language of the tools editor and the About box: English,
// Catalan or Spanish, chosen by the word on the command line or, when that
// is empty, by the first item of the file Lng.txt; and the captions in each.
//
//   word "CAT"             -> Catalan       word "cat x" -> English (compared whole)
//   word "", Lng.txt esp,x -> Spanish       word "esp", Lng.txt "cat" -> Spanish
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace molvek {

inline constexpr std::int16_t kEnglish = 0;
inline constexpr std::int16_t kCatalan = 1;
inline constexpr std::int16_t kSpanish = 2;
inline constexpr char kLanguageFileName[] = "Lng.txt";

// One item of a comma-separated line, read at `*pos`, which moves past the
// comma or line end (CR LF, or a CR or LF alone) that ends it. Leading blanks
// are skipped; an item in double quotes is taken without them and whatever
// follows the closing quote up to the comma or line end is skipped; an
// unquoted item loses its trailing blanks. Nothing left to read gives nothing.
//
//   ReadItem(u"  esp , x") == "esp"      ReadItem(u"\"cat\"z,y") == "cat"
[[nodiscard]] std::optional<QString> ReadItem(QStringView text, qsizetype* pos);

// The language word of a command line: the arguments after the program's
// own name, joined by blanks.
[[nodiscard]] QString CommandLineWord(const QStringList& arguments);

struct LanguageChoice {
  std::int16_t LanguageIndex = kEnglish;
  bool NoLanguageSource = false;  // neither the word nor Lng.txt named a language
  QString problem;                // Lng.txt exists and can't be read
};

// "cat" is Catalan, "esp" Spanish, any other non-empty word English, in any
// letter case. An empty word takes the first item of the file at `lng_path`;
// without that file `current` stays. A file that names no language (empty,
// or an empty first item) gives English.
[[nodiscard]] LanguageChoice ChooseLanguage(const QString& word, std::int16_t current,
                                            const QString& lng_path = QString::fromLatin1(kLanguageFileName));

// The captions of the tools editor that follow the language; an index out
// of range gives English.
struct ToolsEditorCaptions {
  QString window;    // FTools
  QString tools;     // EtTools, the heading over the list
  QString tool;      // Ped, the frame of the fields
  QString title;     // Et(0)
  QString file;      // Et(1)
  QString work_dir;  // Et(2)
  QString params;    // Et(3)
};
[[nodiscard]] ToolsEditorCaptions ToolsEditorCaptionsFor(std::int16_t language);

// The beginning of the About box's caption, ending with a blank: "About ".
[[nodiscard]] QString AboutCaptionPrefix(std::int16_t language);

// A question before deleting a tool: its title and the beginning of its
// prompt (ending with a blank). The editor deletes without asking; the texts
// are kept with the others of each language.
struct EraseQuestion {
  QString title;
  QString prompt;
};
[[nodiscard]] EraseQuestion EraseQuestionFor(std::int16_t language);

}  // namespace molvek
