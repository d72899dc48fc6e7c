// The operations table: one array per control array or menu, row i for the
// control of index i. The main window builds its buttons and menu entries
// from these rows and dispatches through them; molvek-text makes its
// subcommands and their --help lines from them. See docs/operations.md.
#pragma once

#include "workbench/ops/adapters.h"
#include "workbench/ops/operation.h"
#include "workbench/text/alphabet.h"
#include "workbench/text/columns.h"
#include "workbench/text/fragments.h"
#include "workbench/text/left_spaces.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/line_cleanup.h"
#include "workbench/text/line_filters.h"
#include "workbench/text/line_insert.h"
#include "workbench/text/line_layout.h"
#include "workbench/text/quoting.h"
#include "workbench/text/regex.h"
#include "workbench/text/replace.h"
#include "workbench/text/selection_ops.h"
#include "workbench/text/sort_paragraphs.h"
#include "workbench/text/transforms_case.h"

#include <array>

namespace molvek::ops {

// The options of Bt(4) (the quoting style OpL(1) and the check box OpTrim)
// and of the sorting window (LstNL and OpSent(1)).
inline constexpr std::string_view kPascalOption = "--pascal";
// A flag without a value. The Bt(4) row spells the name again in its argument and help texts, so a
// new spelling must be made there too, or --help shows the old one.
inline constexpr std::string_view kTrimOption = "--trim";
inline constexpr std::string_view kLinesOption = "--lines";
// Its presence is the whole setting: without it the order is A to Z, so there is no option for
// ascending.
inline constexpr std::string_view kDescendingOption = "--descending";
// Subcommand::options is a span, which holds only a pointer and a length, so the options need an
// array that lives as long as the rows; at namespace scope it does. Each entry gives a name alone
// and so keeps takes_value at its default, false. The outer double braces are for std::array and
// the plain array inside it.
inline constexpr std::array<Option, 2> kConcatOptions{{{kPascalOption}, {kTrimOption}}};
// Takes one of the words natural, numeric or locale. An Option only records that a value follows,
// not which values are allowed; those stand in the argument text of kOkOrd.
inline constexpr std::string_view kOrderOption = "--order";
// Takes a field number. Not to be confused with kKeyArgument, the word shown for a positional
// argument that holds text to look for.
inline constexpr std::string_view kKeyOption = "--key";
// The separator of the sort key and of OpLin(21); the letter case rule of OpLin(19..20).
inline constexpr std::string_view kSeparatorOption = "--separator";
// OpLin(19) has ignore_case false and offers this flag; OpLin(20) has it true and no subcommand.
// So on the command line the any-case removal is the OpLin(19) row with the flag given: false or
// true makes true.
inline constexpr std::string_view kIgnoreCaseOption = "--ignore-case";
inline constexpr std::array<Option, 5> kSortOptions{{{kLinesOption, true},
                                                     {kDescendingOption},
                                                     {kOrderOption, true},
                                                     {kKeyOption, true},
                                                     {kSeparatorOption, true}}};
// An array even for a single flag, because the row takes a span. A row that names no options keeps
// the default span, which is empty.
inline constexpr std::array<Option, 1> kAllRepeatsOptions{{{kIgnoreCaseOption}}};
// Only the separator is an option here; the column number N is the positional argument, as it is
// the answer of the first box in the window. The row writes true behind this array for by_lines,
// the fifth member of Subcommand. A row that sets by_lines but has no options puts {} in the
// fourth place, as OpLin(4) and OpLin(6) do.
inline constexpr std::array<Option, 1> kColumnOptions{{{kSeparatorOption, true}}};

// Words that several rows share.
inline constexpr std::string_view kFragmentBoxCaption = "Fragment to find";
// Shared by OpLin(10), OpLin(11) and both rows of the Edition menu, so a change shows in four
// boxes. It is their caption; what the user is asked for is in each row's prompt.
inline constexpr std::string_view kTextBoxCaption = "Text:";
// The argument of the subcommands that look for a key within each line.
inline constexpr std::string_view kKeyArgument = "KEY";
// For the not_found member of OpLin(4) and BtXtr, which both run CollectLinesWith. Setting that
// member is what turns an empty result into a message. OpLin(12) leaves it unset, because there an
// empty result is a proper one: removing the lines with "a" from the single line "ab" leaves
// nothing.
inline constexpr std::string_view kNoOccurrences = "No ocurrences of...";
inline constexpr std::string_view kSwapWordPrompt = "2016";
// Used by OpLin(22) and OpLin(23). Their rows have no answer_rule, since the pattern isn't checked
// before the run as a CheckedNumber's answer is: the function itself refuses a bad one and returns
// the message in its PatternOutcome.
inline constexpr std::string_view kPatternPrompt = "Regular expression:";
// Worded so that it fits both rows that use it, the one that keeps the matching lines and the one
// that removes them; the menu entry tells which of the two is running.
inline constexpr std::string_view kPatternBoxCaption = "Lines matching";

// The column of buttons Bt(0..9).
inline constexpr std::array<Operation, 10> kButtons{{
    {.control = "Bt(0)",
     .caption = "a",
     .hint = "To lower case: good day",
     .subcommand = {"lower", "", "every letter in lower case"},
     .function = InPlace{LowerInPlace},
     .on_utf8 = Utf8Lower},
    {.control = "Bt(1)",
     .caption = "A",
     .hint = "To upper case: GOOD day",
     .subcommand = {"upper", "", "every letter in upper case"},
     .function = InPlace{UpperInPlace},
     .on_utf8 = Utf8Upper},
    {.control = "Bt(2)",
     .caption = "Ab cd",
     .hint = "Oration type: Good day",
     .subcommand = {"sentence-case", "",
                    "each line with its first character in upper case, the others in lower case"},
     .function = WholeText{SentenceCase}},
    {.control = "Bt(3)",
     .caption = "Ab Cd",
     .hint = "Title type: Good Day",
     .subcommand = {"title-case", "",
                    "the first character of the text and of every word in upper case; nothing lowered"},
     .function = WholeText{TitleCase}},
    {.control = "Bt(4)",
     .caption = "concat",
     .hint = "Concatenation paragraf lines ",
     .subcommand = {"concat", "[--pascal] [--trim]",
                    "the lines as one quoted string of Basic (of Pascal with --pascal; --trim: without the blanks "
                    "at the line starts)",
                    kConcatOptions},
     .function = Paragraph{ConcatParagraph, WriteConcatParagraph}},
    {.control = "Bt(5)",
     .caption = "->| |<-",
     .hint = "Removes empty lines",
     .subcommand = {"remove-empty-lines", "", "fewer empty lines: every two line breaks in a row made one"},
     .function = WholeText{RemoveEmptyLines},
     .on_utf8 = Utf8RemoveEmptyLines},
    {.control = "Bt(6)",
     .caption = " |<-",
     .hint = "Removes spaces at the end of each line",
     .subcommand = {"remove-right-spaces", "", "the spaces at the end of every line removed"},
     .function = WholeText{RemoveRightSpaces},
     .on_utf8 = Utf8RemoveRightSpaces},
    {.control = "Bt(7)",
     .caption = "N -----",
     .hint = "Lines numeration",
     .subcommand = {"number-lines", "", "every line behind its number, counted from 1"},
     .function = WholeText{NumberLines},
     .on_utf8 = Utf8NumberLines},
    {.control = "Bt(8)",
     .caption = "abcd...",
     .hint = "Alphabet letters",
     .subcommand = {"alphabet", "", "the text followed by the letters AaBbCc ... Zz"},
     .function = Appended{AlphabetLetters}},
    {.control = "Bt(9)",
     .caption = "a",
     .hint = "Converts to symbols",
     .result_family = "Symbol",
     .function = WholeText{SameText}},
}};

// The Lines menu OpLin(0..23).
inline constexpr std::array<Operation, 24> kLinesMenu{{
    {.control = "OpLin(0)", .caption = "Remove empty lines", .function = WholeText{RemoveEmptyLines}},
    {.control = "OpLin(1)",
     .caption = "Insert empty lines",
     .subcommand = {"insert-empty-lines", "", "an empty line behind every line: every line break doubled"},
     .function = WholeText{InsertEmptyLines},
     .on_utf8 = Utf8InsertEmptyLines},
    {.control = "OpLin(2)",
     .caption = "Extract odd lines",
     .subcommand = {"odd-lines", "", "the odd lines: lines 1, 3, 5, ..."},
     .function = WholeText{OddLines},
     .on_utf8 = Utf8OddLines},
    {.control = "OpLin(3)",
     .caption = "Extract even lines",
     .subcommand = {"even-lines", "", "the even lines: lines 2, 4, 6, ..."},
     .function = WholeText{EvenLines},
     .on_utf8 = Utf8EvenLines},
    {.control = "OpLin(4)",
     .caption = "Extract lines with...",
     .input = Input::kAnswer,
     .box_caption = kFragmentBoxCaption,
     .not_found = kNoOccurrences,
     .subcommand = {"extract-lines-with", kKeyArgument, "the lines that hold KEY, letter case ignored", {}, true},
     .function = TwoTexts{CollectLinesWith},
     .on_utf8 = Utf8CollectLinesWith},
    {.control = "OpLin(5)",
     .caption = "Sort lines/paragraphs",
     .input = Input::kSortWindow,
     .function = Sort{SortBlocks}},
    {.control = "OpLin(6)",
     .caption = "Remove returns",
     .subcommand = {"join-lines", "", "the lines joined into one, with nothing between them", {}, true},
     .function = WholeText{JoinLines},
     .on_utf8 = Utf8JoinLines},
    {.control = "OpLin(7)",
     .caption = "Remove left spaces",
     .subcommand = {"remove-left-spaces", "", "the spaces and tabs at the start of every line removed"},
     .function = WholeText{RemoveLeftSpaces},
     .on_utf8 = Utf8RemoveLeftSpaces},
    {.control = "OpLin(8)", .caption = "Remove right spaces", .function = WholeText{RemoveRightSpaces}},
    {.control = "OpLin(9)",
     .caption = "Intercalate lines from 2 texts",
     .input = Input::kSecondText,
     .subcommand = {"interleave", "FILE",
                    "the lines of the text and of FILE in turn: the first of each, then the second of each, ..."},
     .function = TwoTexts{InterleaveLines},
     .on_utf8 = Utf8InterleaveLines},
    {.control = "OpLin(10)",
     .caption = "Insert ... at left",
     .input = Input::kAnswer,
     .prompt = "Insert in front of line",
     .box_caption = kTextBoxCaption,
     .subcommand = {"prefix", "FRAGMENT", "FRAGMENT in front of every line"},
     .function = TwoTexts{PrefixLines},
     .on_utf8 = Utf8PrefixLines},
    {.control = "OpLin(11)",
     .caption = "Add ... to the end",
     .input = Input::kAnswer,
     .prompt = "Add to the end",
     .box_caption = kTextBoxCaption,
     .subcommand = {"suffix", "FRAGMENT", "FRAGMENT at the end of every line"},
     .function = TwoTexts{SuffixLines},
     .on_utf8 = Utf8SuffixLines},
    {.control = "OpLin(12)",
     .caption = "Remove lines with...",
     .input = Input::kAnswer,
     .box_caption = kFragmentBoxCaption,
     .subcommand = {"remove-lines-with", kKeyArgument, "the lines that don't hold KEY, letter case ignored"},
     .function = TwoTexts{RemoveLinesWith},
     .on_utf8 = Utf8RemoveLinesWith},
    {.control = "OpLin(13)",
     .caption = "Line fragments up to...",
     .input = Input::kAnswer,
     .prompt = "Extract text in front of...",
     .box_caption = "in front of...):",
     .subcommand = {"fragments-before", kKeyArgument,
                    "of every line that holds KEY, the part in front of it (letter case ignored)"},
     .function = TwoTexts{FragmentsBefore}},
    {.control = "OpLin(14)",
     .caption = "Line fragments from...",
     .input = Input::kAnswer,
     .prompt = "Extract text rear of...",
     .box_caption = "rear of...):",
     .subcommand = {"fragments-after", kKeyArgument,
                    "of every line that holds KEY, the part behind it (letter case ignored)"},
     .function = TwoTexts{FragmentsAfter}},
    {.control = "OpLin(15)",
     .caption = "Extract column (first TAB)",
     .subcommand = {"column", "", "the first column of a text whose columns are separated by tabs"},
     .function = WholeText{FirstColumn}},
    {.control = "OpLin(16)",
     .caption = "Swap top <-> bottom",
     .input = Input::kAnswer,
     .prompt = "Interchange left - right",
     .box_caption = "According to this separator:):",
     .subcommand = {"swap-around", "SEPARATOR",
                    "every line that holds SEPARATOR with the parts in front of it and behind it exchanged"},
     .function = TwoTexts{SwapAroundSeparator}},
    {.control = "OpLin(17)",
     .caption = "Remove consecutive repeated lines",
     .subcommand = {"remove-repeated-lines", "", "every run of equal lines in a row made one line"},
     .function = WholeText{RemoveRepeatedLines},
     .on_utf8 = Utf8RemoveRepeatedLines},
    {.control = "OpLin(18)",
     .caption = "Line -> Column",
     .subcommand = {"line-to-column", "", "every word \"separators\" made a line break"},
     .function = WholeText{SeparatorsToLines},
     .on_utf8 = Utf8SeparatorsToLines},
    {.control = "OpLin(19)",
     .caption = "Remove all repeated lines",
     .subcommand =
         {"remove-all-repeated-lines", "[--ignore-case]",
          "every line equal to one before it removed, the first of each kept (--ignore-case: letter case ignored)",
          kAllRepeatsOptions},
     .function = CountedRemoval{RemoveAllRepeatedLines, false, Utf8RemoveAllRepeatedLines}},
    {.control = "OpLin(20)",
     .caption = "Remove all repeated lines (any case)",
     .function = CountedRemoval{RemoveAllRepeatedLines, true, Utf8RemoveAllRepeatedLines}},
    {.control = "OpLin(21)",
     .caption = "Extract column...",
     .input = Input::kAnswer,
     .prompt = "Column number (1, 2, ...):",
     .box_caption = "Extract column",
     .default_answer = "1",
     .answer_rule = "a whole number of at least 1",
     .subcommand = {"extract-column", "N [--separator S]",
                    "field N of every line, the fields cut at S (TAB by default); empty where a line has fewer",
                    kColumnOptions, true},
     .function = Column{ParseColumnNumber, ExtractColumn, "Separator (empty: TAB):"}},
    {.control = "OpLin(22)",
     .caption = "Extract lines matching...",
     .input = Input::kAnswer,
     .prompt = kPatternPrompt,
     .box_caption = kPatternBoxCaption,
     .subcommand = {"extract-lines-matching", "PATTERN",
                    "the lines that hold a match of the regular expression PATTERN"},
     .function = WithPattern{ExtractLinesMatching}},
    {.control = "OpLin(23)",
     .caption = "Remove lines matching...",
     .input = Input::kAnswer,
     .prompt = kPatternPrompt,
     .box_caption = kPatternBoxCaption,
     .subcommand = {"remove-lines-matching", "PATTERN",
                    "the lines that hold no match of the regular expression PATTERN"},
     .function = WithPattern{RemoveLinesMatching}},
}};

// The key-line controls beside the buttons: BtXtr takes its key from the key
// box IdClau; the picture button BtInsL does what OpLin(1) does.
inline constexpr Operation kBtXtr{.control = "BtXtr",
                                  .caption = "--v---",
                                  .hint = "Extracts lines containing...",
                                  .input = Input::kKeyBox,
                                  .not_found = kNoOccurrences,
                                  .function = TwoTexts{CollectLinesWith}};
// It has no subcommand and no on_utf8, because molvek-text reaches this operation through the
// OpLin(1) row, which has both. Nothing ties the two rows together, so another function for one
// must be set in the other as well. It is a single object and no array, so kAllTables takes it as
// a span of length 1 made from its address.
inline constexpr Operation kBtInsL{.control = "BtInsL",
                                   .hint = "Inserts empty lines into text",
                                   .function = WholeText{InsertEmptyLines}};

// The Selection menu OpSel(0..3): on the selected text, the result in its place.
inline constexpr std::array<Operation, 4> kSelectionMenu{{
    {.control = "OpSel(0)",
     .caption = "Selection data",
     .subcommand =
         {"selection-data", "START LENGTH",
          "the line the Selection data command shows for LENGTH characters selected after the first START"},
     .function = Span{SelectionData}},
    {.control = "OpSel(1)",
     .caption = "Swap 2 words",
     .subcommand = {"swap-two-words", "", "a text of exactly two words with the words exchanged"},
     .function = WholeText{SwapTwoWords}},
    {.control = "OpSel(2)",
     .caption = "Invert string",
     .subcommand = {"reverse", "", "the characters of the text from the last to the first"},
     .function = WholeText{ReverseText}},
    {.control = "OpSel(3)",
     .caption = "Invert groups of N chars in a string",
     .input = Input::kAnswer,
     .prompt = "N:",
     .box_caption = "Invert groups of N chars",
     .default_answer = "2",
     .answer_rule = "a run of rising digits such as 2, 12 or 345",
     .subcommand = {"reverse-groups", "ANSWER",
                    "the text cut into groups of ANSWER characters, the groups from the last to the first (ANSWER "
                    "as the box takes it: 2, 12, 345, ...)"},
     .function = CheckedNumber{AcceptGroupSize, ReverseGroups}},
}};

// The Edition menu OpEd(0..1).
inline constexpr std::array<Operation, 2> kEditionMenu{{
    {.control = "OpEd(0)",
     .caption = "Swap text with previous word",
     .input = Input::kAnswer,
     .prompt = kSwapWordPrompt,
     .box_caption = kTextBoxCaption,
     .subcommand = {"swap-with-previous", "FRAGMENT",
                    "on every line, FRAGMENT exchanged with the word in front of it"},
     .function = TwoTexts{SwapWithPreviousWord}},
    {.control = "OpEd(1)",
     .caption = "Swap text with next word",
     .input = Input::kAnswer,
     .prompt = kSwapWordPrompt,
     .box_caption = kTextBoxCaption,
     .subcommand = {"swap-with-next", "FRAGMENT", "on every line, FRAGMENT exchanged with the word behind it"},
     .function = TwoTexts{SwapWithNextWord}},
}};

// The sorting window's Ok button: sorts with the lines per paragraph, the
// order, the key field and the direction the window holds.
inline constexpr Operation kOkOrd{
    .control = "OkOrd",
    .caption = "Ok",
    .input = Input::kSortWindow,
    .subcommand =
        {"sort", "[--lines N] [--descending] [--order natural|numeric|locale] [--key N] [--separator S]",
         "the lines sorted A to Z (--descending: Z to A; --lines N: blocks of N lines sorted as wholes; "
         "--order natural: digits by value, numeric: by leading number, locale: as the locale of LC_ALL, "
         "LC_COLLATE or LANG collates; --key N: on field N, cut at "
         "TAB or --separator S)",
         kSortOptions},
    .function = Sort{SortBlocks}};

// Every table and single row, for lookups across them.
inline constexpr std::array<std::span<const Operation>, 7> kAllTables{
    {kButtons, kLinesMenu, {&kBtXtr, 1}, {&kBtInsL, 1}, kSelectionMenu, kEditionMenu, {&kOkOrd, 1}}};

// The row whose control is `control`, or null.
[[nodiscard]] constexpr const Operation* RowNamed(std::string_view control) {
  // Goes through the tables in the order of kAllTables. A new table is found only once it is
  // listed there, with the array's count raised to match. For "OpSel(2)" the search passes the 10
  // buttons, the 24 Lines entries and the two single rows, then stops at the third row of the
  // Selection menu.
  for (std::span<const Operation> table : kAllTables) {
    // By reference, since the address of the row is returned: a copy made by the loop would be
    // gone once the function returns, and the pointer would dangle.
    for (const Operation& row : table) {
      // The whole name must be equal, letter case and brackets included, so "bt(1)" finds nothing.
      // The control names differ across all the tables, so the order of the search doesn't change
      // the answer. The pointer leads into a constant table and stays valid as long as the program
      // runs.
      if (row.control == control) return &row;
    }
  }
  // Reached for an unknown name such as "Bt(10)", and for an empty one, since every row has a
  // control name. Callers must test for null before they read the row.
  return nullptr;
}

// The row whose subcommand is `name`, or null.
[[nodiscard]] constexpr const Operation* RowOfSubcommand(std::string_view name) {
  // Rows without a subcommand of their own have an empty name, so an empty `name` would match the
  // first of them, Bt(9), and return it as if it had been asked for.
  if (name.empty()) return nullptr;
  // Subcommands are spread over the tables, so all are searched. "sort" is on kOkOrd, the last
  // one, while OpLin(5) with the same function has no name; "remove-empty-lines" gives Bt(5) and
  // not its twin OpLin(0).
  for (std::span<const Operation> table : kAllTables) {
    // Again by reference, for the returned address. It matters that the named row itself is
    // returned and not its twin: Bt(5) has an on_utf8, OpLin(0) has none.
    for (const Operation& row : table) {
      // A full comparison, no prefix: "remove-lines" doesn't find "remove-lines-with". The first
      // match wins, so a name given to two rows would make the later one unreachable from here.
      // The names are all different now, but nothing in this header checks that, so look through
      // the tables before adding one.
      if (row.subcommand.name == name) return &row;
    }
  }
  // Null for any word that is no subcommand, option names such as "--trim" included, which are
  // kept in the rows' options and aren't looked at here. The caller can't tell this from the null
  // for an empty name.
  return nullptr;
}

}  // namespace molvek::ops
