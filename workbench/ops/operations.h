// The operations table: one array per control array or menu, row i for the
// control of index i. The main window builds its buttons and menu entries
// from these rows and dispatches through them; molvek-text makes its
// subcommands and their --help lines from them. See docs/operations.md.
#pragma once

#include "workbench/ops/adapters.h"
#include "workbench/ops/operation.h"
#include "workbench/text/alphabet.h"
#include "workbench/text/fragments.h"
#include "workbench/text/left_spaces.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/line_cleanup.h"
#include "workbench/text/line_filters.h"
#include "workbench/text/line_insert.h"
#include "workbench/text/line_layout.h"
#include "workbench/text/quoting.h"
#include "workbench/text/replace.h"
#include "workbench/text/selection_ops.h"
#include "workbench/text/sort_paragraphs.h"
#include "workbench/text/transforms_case.h"

#include <array>

namespace molvek::ops {

// The options of Bt(4) (the quoting style OpL(1) and the check box OpTrim)
// and of the sorting window (LstNL and OpSent(1)).
inline constexpr std::string_view kPascalOption = "--pascal";
inline constexpr std::string_view kTrimOption = "--trim";
inline constexpr std::string_view kLinesOption = "--lines";
inline constexpr std::string_view kDescendingOption = "--descending";
inline constexpr std::array<Option, 2> kConcatOptions{{{kPascalOption}, {kTrimOption}}};
inline constexpr std::array<Option, 2> kSortOptions{{{kLinesOption, true}, {kDescendingOption}}};

// Words that several rows share.
inline constexpr std::string_view kFragmentBoxCaption = "Fragment to find";
inline constexpr std::string_view kTextBoxCaption = "Text:";
inline constexpr std::string_view kNoOccurrences = "No ocurrences of...";
inline constexpr std::string_view kSwapWordPrompt = "2016";

// The column of buttons Bt(0..9).
inline constexpr std::array<Operation, 10> kButtons{{
    {.control = "Bt(0)",
     .caption = "a",
     .hint = "To lower case: good day",
     .subcommand = {"lower", "", "lower case"},
     .function = InPlace{LowerInPlace}},
    {.control = "Bt(1)",
     .caption = "A",
     .hint = "To upper case: GOOD day",
     .subcommand = {"upper", "", "upper case"},
     .function = InPlace{UpperInPlace}},
    {.control = "Bt(2)",
     .caption = "Ab cd",
     .hint = "Oration type: Good day",
     .subcommand = {"sentence-case", "", "SentenceCase: each line raised at its start, lowered after"},
     .function = WholeText{SentenceCase}},
    {.control = "Bt(3)",
     .caption = "Ab Cd",
     .hint = "Title type: Good Day",
     .subcommand = {"title-case", "", "TitleCase: raised after each word breaker"},
     .function = WholeText{TitleCase}},
    {.control = "Bt(4)",
     .caption = "concat",
     .hint = "Concatenation paragraf lines ",
     .subcommand = {"concat", "[--pascal] [--trim]", "ConcatParagraph, Basic unless --pascal", kConcatOptions},
     .function = Paragraph{ConcatParagraph}},
    {.control = "Bt(5)",
     .caption = "->| |<-",
     .hint = "Removes empty lines",
     .subcommand = {"remove-empty-lines", "", "RemoveEmptyLines"},
     .function = WholeText{RemoveEmptyLines}},
    {.control = "Bt(6)",
     .caption = " |<-",
     .hint = "Removes spaces at the end of each line",
     .subcommand = {"remove-right-spaces", "", "RemoveRightSpaces"},
     .function = WholeText{RemoveRightSpaces}},
    {.control = "Bt(7)",
     .caption = "N -----",
     .hint = "Lines numeration",
     .subcommand = {"number-lines", "", "NumberLines"},
     .function = WholeText{NumberLines}},
    {.control = "Bt(8)",
     .caption = "abcd...",
     .hint = "Alphabet letters",
     .subcommand = {"alphabet", "", "the source followed by AlphabetLetters"},
     .function = Appended{AlphabetLetters}},
    {.control = "Bt(9)",
     .caption = "a",
     .hint = "Converts to symbols",
     .result_family = "Symbol",
     .function = WholeText{SameText}},
}};

// The Lines menu OpLin(0..18).
inline constexpr std::array<Operation, 19> kLinesMenu{{
    {.control = "OpLin(0)", .caption = "Remove empty lines", .function = WholeText{RemoveEmptyLines}},
    {.control = "OpLin(1)",
     .caption = "Insert empty lines",
     .subcommand = {"insert-empty-lines", "", "InsertEmptyLines: every line break doubled"},
     .function = WholeText{InsertEmptyLines}},
    {.control = "OpLin(2)",
     .caption = "Extract odd lines",
     .subcommand = {"odd-lines", "", "ExtractAlternateLines, odd lines"},
     .function = WholeText{OddLines}},
    {.control = "OpLin(3)",
     .caption = "Extract even lines",
     .subcommand = {"even-lines", "", "ExtractAlternateLines, even lines"},
     .function = WholeText{EvenLines}},
    {.control = "OpLin(4)",
     .caption = "Extract lines with...",
     .input = Input::kAnswer,
     .box_caption = kFragmentBoxCaption,
     .not_found = kNoOccurrences,
     .subcommand =
         {"extract-lines-with", "KEY", "CollectLinesWith: the lines that hold KEY, case ignored", {}, true},
     .function = TwoTexts{CollectLinesWith}},
    {.control = "OpLin(5)",
     .caption = "Sort lines/paragraphs",
     .input = Input::kSortWindow,
     .function = Sort{SortParagraphs}},
    {.control = "OpLin(6)",
     .caption = "Remove returns",
     .subcommand = {"join-lines", "", "JoinLines: the lines concatenated", {}, true},
     .function = WholeText{JoinLines}},
    {.control = "OpLin(7)",
     .caption = "Remove left spaces",
     .subcommand = {"remove-left-spaces", "", "RemoveLeftSpaces"},
     .function = WholeText{RemoveLeftSpaces}},
    {.control = "OpLin(8)", .caption = "Remove right spaces", .function = WholeText{RemoveRightSpaces}},
    {.control = "OpLin(9)",
     .caption = "Intercalate lines from 2 texts",
     .input = Input::kSecondText,
     .subcommand = {"interleave", "FILE", "InterleaveLines of the source and the text of FILE"},
     .function = TwoTexts{InterleaveLines}},
    {.control = "OpLin(10)",
     .caption = "Insert ... at left",
     .input = Input::kAnswer,
     .prompt = "Insert in front of line",
     .box_caption = kTextBoxCaption,
     .subcommand = {"prefix", "FRAGMENT", "PrefixLines: FRAGMENT in front of every line"},
     .function = TwoTexts{PrefixLines}},
    {.control = "OpLin(11)",
     .caption = "Add ... to the end",
     .input = Input::kAnswer,
     .prompt = "Add to the end",
     .box_caption = kTextBoxCaption,
     .subcommand = {"suffix", "FRAGMENT", "SuffixLines: FRAGMENT behind every line"},
     .function = TwoTexts{SuffixLines}},
    {.control = "OpLin(12)",
     .caption = "Remove lines with...",
     .input = Input::kAnswer,
     .box_caption = kFragmentBoxCaption,
     .subcommand = {"remove-lines-with", "KEY", "RemoveLinesWith: the lines without KEY, case ignored"},
     .function = TwoTexts{RemoveLinesWith}},
    {.control = "OpLin(13)",
     .caption = "Line fragments up to...",
     .input = Input::kAnswer,
     .prompt = "Extract text in front of...",
     .box_caption = "in front of...):",
     .subcommand = {"fragments-before", "KEY", "FragmentsBefore: each line's part in front of KEY"},
     .function = TwoTexts{FragmentsBefore}},
    {.control = "OpLin(14)",
     .caption = "Line fragments from...",
     .input = Input::kAnswer,
     .prompt = "Extract text rear of...",
     .box_caption = "rear of...):",
     .subcommand = {"fragments-after", "KEY", "FragmentsAfter: each line's part behind KEY"},
     .function = TwoTexts{FragmentsAfter}},
    {.control = "OpLin(15)",
     .caption = "Extract column (first TAB)",
     .subcommand = {"column", "", "FragmentsBefore with a TAB as key"},
     .function = WholeText{FirstColumn}},
    {.control = "OpLin(16)",
     .caption = "Swap top <-> bottom",
     .input = Input::kAnswer,
     .prompt = "Interchange left - right",
     .box_caption = "According to this separator:):",
     .subcommand = {"swap-around", "SEPARATOR", "SwapAroundSeparator: the sides of SEPARATOR exchanged"},
     .function = TwoTexts{SwapAroundSeparator}},
    {.control = "OpLin(17)",
     .caption = "Remove consecutive repeated lines",
     .subcommand = {"remove-repeated-lines", "", "RemoveRepeatedLines"},
     .function = WholeText{RemoveRepeatedLines}},
    {.control = "OpLin(18)",
     .caption = "Line -> Column",
     .subcommand = {"line-to-column", "", "ReplaceAll of \"separators\" by CR LF"},
     .function = WholeText{SeparatorsToLines}},
}};

// The key-line controls beside the buttons: BtXtr takes its key from the key
// box IdClau; the picture button BtInsL does what OpLin(1) does.
inline constexpr Operation kBtXtr{.control = "BtXtr",
                                  .caption = "--v---",
                                  .hint = "Extracts lines containing...",
                                  .input = Input::kKeyBox,
                                  .not_found = kNoOccurrences,
                                  .function = TwoTexts{CollectLinesWith}};
inline constexpr Operation kBtInsL{.control = "BtInsL",
                                   .hint = "Inserts empty lines into text",
                                   .function = WholeText{InsertEmptyLines}};

// The Selection menu OpSel(0..3): on the selected text, the result in its place.
inline constexpr std::array<Operation, 4> kSelectionMenu{{
    {.control = "OpSel(0)",
     .caption = "Selection data",
     .subcommand = {"selection-data", "START LENGTH", "the EtSel text for LENGTH characters after START"},
     .function = Span{SelectionData}},
    {.control = "OpSel(1)",
     .caption = "Swap 2 words",
     .subcommand = {"swap-two-words", "", "SwapTwoWords of the whole source"},
     .function = WholeText{SwapTwoWords}},
    {.control = "OpSel(2)",
     .caption = "Invert string",
     .subcommand = {"reverse", "", "ReverseText of the whole source"},
     .function = WholeText{ReverseText}},
    {.control = "OpSel(3)",
     .caption = "Invert groups of N chars in a string",
     .input = Input::kAnswer,
     .prompt = "N:",
     .box_caption = "Invert groups of N chars",
     .default_answer = "2",
     .answer_rule = "a run of rising digits such as 2, 12 or 345",
     .subcommand = {"reverse-groups", "ANSWER",
                    "the answer check of \"Invert groups of N chars\", then ReverseGroups"},
     .function = CheckedNumber{AcceptGroupSize, ReverseGroups}},
}};

// The Edition menu OpEd(0..1).
inline constexpr std::array<Operation, 2> kEditionMenu{{
    {.control = "OpEd(0)",
     .caption = "Swap text with previous word",
     .input = Input::kAnswer,
     .prompt = kSwapWordPrompt,
     .box_caption = kTextBoxCaption,
     .subcommand = {"swap-with-previous", "FRAGMENT", "SwapWithNeighbourWord, direction 0"},
     .function = TwoTexts{SwapWithPreviousWord}},
    {.control = "OpEd(1)",
     .caption = "Swap text with next word",
     .input = Input::kAnswer,
     .prompt = kSwapWordPrompt,
     .box_caption = kTextBoxCaption,
     .subcommand = {"swap-with-next", "FRAGMENT", "SwapWithNeighbourWord, direction 1"},
     .function = TwoTexts{SwapWithNextWord}},
}};

// The sorting window's Ok button: sorts with the lines per paragraph and the
// direction the window holds.
inline constexpr Operation kOkOrd{.control = "OkOrd",
                                  .caption = "Ok",
                                  .input = Input::kSortWindow,
                                  .subcommand = {"sort", "[--lines N] [--descending]",
                                                 "SortParagraphs (N lines per paragraph, default 1)",
                                                 kSortOptions},
                                  .function = Sort{SortParagraphs}};

// Every table and single row, for lookups across them.
inline constexpr std::array<std::span<const Operation>, 7> kAllTables{
    {kButtons, kLinesMenu, {&kBtXtr, 1}, {&kBtInsL, 1}, kSelectionMenu, kEditionMenu, {&kOkOrd, 1}}};

// The row whose control is `control`, or null.
[[nodiscard]] constexpr const Operation* RowNamed(std::string_view control) {
  for (std::span<const Operation> table : kAllTables) {
    for (const Operation& row : table) {
      if (row.control == control) return &row;
    }
  }
  return nullptr;
}

// The row whose subcommand is `name`, or null.
[[nodiscard]] constexpr const Operation* RowOfSubcommand(std::string_view name) {
  if (name.empty()) return nullptr;
  for (std::span<const Operation> table : kAllTables) {
    for (const Operation& row : table) {
      if (row.subcommand.name == name) return &row;
    }
  }
  return nullptr;
}

}  // namespace molvek::ops
