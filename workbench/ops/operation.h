// What one operation of the workbench is: the control that starts it, the
// words the window shows for it, the molvek-text subcommand that runs it, and
// the function that does it. The windows and molvek-text read the same row;
// they differ only in where the inputs come from (a pane, the answer of a
// box, argv and standard input). See docs/operations.md.
#pragma once

#include "workbench/text/byte_lines.h"
#include "workbench/text/line_repeats.h"
#include "workbench/text/quoting.h"
#include "workbench/text/regex.h"
#include "workbench/text/sort_orders.h"
#include "workbench/text/text.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace molvek::ops {

// The shapes of the functions behind the rows.
using WholeText = Text (*)(TextView text);                 // the text in, the result out
using InPlace = void (*)(Text& text);                      // each character changed alone, in place
using TwoTexts = Text (*)(TextView text, TextView other);  // the text and an answer or a second text
using Appended = TextView (*)();                           // what is added behind the text
// A paragraph quoted as one string; `write` gives the same result in pieces
// (for molvek-text, which never holds it whole).
struct Paragraph {
  Text (*run)(TextView text, const QuoteTables& tables, QuotingStyle style, bool trim);
  void (*write)(TextView text, const QuoteTables& tables, QuotingStyle style, bool trim,
                const std::function<void(TextView)>& write) = nullptr;
  friend constexpr bool operator==(const Paragraph&, const Paragraph&) = default;
};
using Span = Text (*)(std::int64_t start, std::int64_t length);  // a report on a selection
using Sort = Text (*)(TextView text, std::int64_t lines_per_block, const SortOptions& options);
// An answer that must pass a check before the operation takes it.
struct CheckedNumber {
  std::optional<std::int64_t> (*accept)(TextView answer);
  Text (*run)(TextView text, std::int64_t number);
  friend constexpr bool operator==(const CheckedNumber&, const CheckedNumber&) = default;
};
// Lines removed with a count for the status line; the window's letter case
// rule is the row's, molvek-text's is the row's or --ignore-case.
struct CountedRemoval {
  LinesKept (*run)(TextView text, bool ignore_case);
  bool ignore_case = false;
  // The same on valid UTF-8, for molvek-text: the kept lines to `out`, the count returned.
  std::int64_t (*on_utf8)(std::string_view text, bool ignore_case, ByteOutput& out) = nullptr;
  friend constexpr bool operator==(const CountedRemoval&, const CountedRemoval&) = default;
};
// A field of every line: the row's box asks for the column number (checked
// by `accept`), a second box for the separator (the empty answer: TAB).
struct Column {
  std::optional<std::int64_t> (*accept)(TextView answer);
  Text (*run)(TextView text, std::int64_t column, TextView separator);
  std::string_view separator_prompt{};
  friend constexpr bool operator==(const Column&, const Column&) = default;
};
// The text and a pattern the operation may refuse while it runs: the result,
// or the message why there is none.
using WithPattern = PatternOutcome (*)(TextView text, TextView pattern);
using Function = std::variant<WholeText, InPlace, TwoTexts, Appended, Paragraph, Span, Sort, CheckedNumber,
                              CountedRemoval, Column, WithPattern>;
// The same operation on the UTF-8 bytes of the text (byte_lines.h), which
// molvek-text takes for a source of valid UTF-8: `other` is the answer or
// the second text in UTF-8. It writes what encoding the function's result
// gives, or returns false having written nothing.
using OnUtf8 = bool (*)(std::string_view text, std::string_view other, ByteOutput& out);

// Where the operation's second input comes from.
enum class Input {
  kNone,        // the text alone
  kAnswer,      // a box asks for it (prompt, box caption, default answer)
  kKeyBox,      // the key box IdClau beside the button
  kSecondText,  // the result pane Text2 (molvek-text: a file)
  kSortWindow,  // the sorting window asks for the lines per paragraph, the order, the key and the direction
};

// A molvek-text option of a subcommand.
struct Option {
  std::string_view name{};   // "--lines"
  bool takes_value = false;  // "--lines N" takes one, "--descending" none
};

// How molvek-text runs the operation; an empty name means the control has no
// subcommand of its own (its twin row, with the same function, has it).
struct Subcommand {
  std::string_view name{};       // "remove-lines-with"
  std::string_view arguments{};  // for --help and the usage errors: "KEY", "[--lines N] [--descending]"
  std::string_view help{};       // the one line --help shows
  std::span<const Option> options{};
  // True when the result of a text is the results of its pieces cut behind
  // line breaks put together (with an answer: one that holds no line break),
  // so that a big source need not be held whole.
  bool by_lines = false;
};

struct Operation {
  std::string_view control{};  // the objectName: "Bt(4)", "OpLin(12)"
  std::string_view caption{};  // the button's or menu entry's text
  std::string_view hint{};     // the status-line text while the pointer is over it, if any
  Input input = Input::kNone;
  std::string_view prompt{};          // the box's prompt (Input::kAnswer)
  std::string_view box_caption{};     // the box's caption (Input::kAnswer)
  std::string_view default_answer{};  // what the box holds when it opens
  // When the result is empty, a box with this caption shows the answer
  // instead (molvek-text: the message and the answer on standard error, status 1).
  std::string_view not_found{};
  // The typeface of the result pane for this operation; empty: the one it had at start.
  std::string_view result_family{};
  // What an answer refused by a CheckedNumber must be, for molvek-text's usage error.
  std::string_view answer_rule{};
  Subcommand subcommand{};
  Function function{};
  OnUtf8 on_utf8 = nullptr;  // null: molvek-text decodes the text and runs `function`
};

// The row of `index` in `table`, or null when there is none: a handler
// given an index without a row does nothing.
[[nodiscard]] constexpr const Operation* RowAt(std::span<const Operation> table, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return nullptr;
  return &table[static_cast<std::size_t>(index)];
}

// The function of `row` if it has the shape F, or null.
template <typename F>
[[nodiscard]] constexpr const F* FunctionAs(const Operation& row) {
  return std::get_if<F>(&row.function);
}

}  // namespace molvek::ops
