// The interface language of the tools editor and the About box: English,
// Catalan or Spanish, chosen by the word on the command line or, when that
// is empty, by the first item of the file Lng.txt; and the captions in each.
//
//   word "CAT"             -> Catalan       word "cat x" -> English (compared whole)
//   word "", Lng.txt esp,x -> Spanish       word "esp", Lng.txt "cat" -> Spanish
#pragma once

#include <QHash>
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

// Captions for the controls added after Lng.txt came to name a language,
// which the program shows in English otherwise. Lng.txt's first line keeps
// its meaning (its first item is the language word, read by ChooseLanguage);
// each later line that starts with the name of one of these controls, as
// Window.Control (the objectNames), gives it a caption as its second item
// (items as ReadItem reads them):
//
//   cat
//   FFind.OpRegex,"Expressió regular"
//   Fordre.LstOrdre(3),Local          <- item 3 of the list LstOrdre
//
// Any other line is left alone, as the program always left it.
inline constexpr const char* kTranslatableControls[] = {
    // the main window's Lines, File and Edition menus
    "FFrm.OpLin(19)", "FFrm.OpLin(20)", "FFrm.OpLin(21)", "FFrm.OpLin(22)", "FFrm.OpLin(23)", "FFrm.OpFtx(4)",
    "FFrm.OpFtx(5)", "FFrm.OpFtx(6)", "FFrm.OpRecent", "FFrm.OpUseResult",
    // the Find window
    "FFind.BtRplAll", "FFind.OpRegex",
    // the Sorting window
    "Fordre.Label3", "Fordre.Label4", "Fordre.Label5", "Fordre.TxtCamp", "Fordre.TxtSep", "Fordre.LstOrdre(0)",
    "Fordre.LstOrdre(1)", "Fordre.LstOrdre(2)", "Fordre.LstOrdre(3)"};
[[nodiscard]] bool IsTranslatableControl(QStringView name);

// The captions Lng.txt at `lng_path` gives, by control name; none when there
// is no such file or it can't be read.
using CaptionTranslations = QHash<QString, QString>;
[[nodiscard]] CaptionTranslations ReadCaptionTranslations(const QString& lng_path);

}  // namespace molvek
