// The operations table holds together: names and subcommands are unique,
// every control array is covered row by row, a row's inputs fit its
// function, and an index without a row is refused.
#include "workbench/ops/operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace molvek::ops {
namespace {

std::vector<const Operation*> AllRows() {
  std::vector<const Operation*> rows;
  for (std::span<const Operation> table : kAllTables) {
    for (const Operation& row : table) rows.push_back(&row);
  }
  return rows;
}

TEST(OperationsTable, ControlNamesAreUnique) {
  std::set<std::string_view> seen;
  for (const Operation* row : AllRows()) {
    EXPECT_FALSE(row->control.empty());
    EXPECT_TRUE(seen.insert(row->control).second) << row->control;
  }
}

TEST(OperationsTable, SubcommandsAreUnique) {
  std::set<std::string_view> seen;
  for (const Operation* row : AllRows()) {
    if (row->subcommand.name.empty()) continue;
    EXPECT_TRUE(seen.insert(row->subcommand.name).second) << row->subcommand.name;
    EXPECT_FALSE(row->subcommand.help.empty()) << row->subcommand.name;
    EXPECT_EQ(RowOfSubcommand(row->subcommand.name), row);
  }
  EXPECT_EQ(RowOfSubcommand(""), nullptr);
  EXPECT_EQ(RowOfSubcommand("no-such-operation"), nullptr);
}

// True when molvek-text's `named` does what `row` does: the same function, or
// the same removal with --ignore-case where `row` ignores letter case.
bool SameOperation(const Operation& named, const Operation& row) {
  if (named.function == row.function) return true;
  const auto* named_removal = FunctionAs<CountedRemoval>(named);
  const auto* removal = FunctionAs<CountedRemoval>(row);
  if (named_removal == nullptr || removal == nullptr || named_removal->run != removal->run) return false;
  return std::ranges::any_of(named.subcommand.options,
                             [](const Option& option) { return option.name == kIgnoreCaseOption; });
}

// A control without a subcommand of its own is reached in molvek-text
// through a row that does the same thing.
TEST(OperationsTable, EveryRowWithoutASubcommandHasATwinWithOne) {
  const std::vector<const Operation*> rows = AllRows();
  for (const Operation* row : rows) {
    if (!row->subcommand.name.empty() || row == &kButtons[9]) continue;  // Bt(9) only changes the typeface
    bool has_twin = false;
    for (const Operation* other : rows) {
      has_twin = has_twin || (!other->subcommand.name.empty() && SameOperation(*other, *row));
    }
    EXPECT_TRUE(has_twin) << row->control;
  }
}

struct ControlArray {
  const char* name;
  std::span<const Operation> table;
  std::size_t size;  // how many controls the window has
};

class ControlArrayCoverage : public ::testing::TestWithParam<ControlArray> {};

TEST_P(ControlArrayCoverage, RowIIsControlI) {
  const ControlArray& array = GetParam();
  ASSERT_EQ(array.table.size(), array.size);
  for (std::size_t i = 0; i < array.table.size(); ++i) {
    EXPECT_EQ(array.table[i].control, std::string(array.name) + "(" + std::to_string(i) + ")");
    EXPECT_FALSE(array.table[i].caption.empty()) << array.table[i].control;
  }
}

INSTANTIATE_TEST_SUITE_P(Arrays, ControlArrayCoverage,
                         ::testing::Values(ControlArray{"Bt", kButtons, 10}, ControlArray{"OpLin", kLinesMenu, 24},
                                           ControlArray{"OpSel", kSelectionMenu, 4},
                                           ControlArray{"OpEd", kEditionMenu, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OperationsTable, EveryButtonHasAHint) {
  for (const Operation& row : kButtons) EXPECT_FALSE(row.hint.empty()) << row.control;
}

// A box is asked only by a row that asks, and that row gives it a caption;
// molvek-text names the answer in its usage errors.
TEST(OperationsTable, EveryRowThatAsksHasABoxCaption) {
  for (const Operation* row : AllRows()) {
    if (row->input == Input::kAnswer) {
      EXPECT_FALSE(row->box_caption.empty()) << row->control;
      if (!row->subcommand.name.empty()) {
        EXPECT_FALSE(row->subcommand.arguments.empty()) << row->control;
      }
    } else {
      EXPECT_TRUE(row->prompt.empty() && row->box_caption.empty() && row->default_answer.empty()) << row->control;
    }
  }
}

// The windows and molvek-text feed a function from the row's input: a
// mismatch would leave the control doing nothing.
TEST(OperationsTable, EveryRowsInputFeedsItsFunction) {
  for (const Operation* row : AllRows()) {
    const bool two_texts = FunctionAs<TwoTexts>(*row) != nullptr;
    const bool checked = FunctionAs<CheckedNumber>(*row) != nullptr;
    const bool sort = FunctionAs<Sort>(*row) != nullptr;
    const bool column = FunctionAs<Column>(*row) != nullptr;
    const bool pattern = FunctionAs<WithPattern>(*row) != nullptr;
    switch (row->input) {
      case Input::kAnswer: EXPECT_TRUE(two_texts || checked || column || pattern) << row->control; break;
      case Input::kKeyBox:
      case Input::kSecondText: EXPECT_TRUE(two_texts) << row->control; break;
      case Input::kSortWindow: EXPECT_TRUE(sort) << row->control; break;
      case Input::kNone: EXPECT_FALSE(two_texts || checked || sort || column || pattern) << row->control; break;
    }
    if (checked || column) {
      EXPECT_FALSE(row->answer_rule.empty()) << row->control;
    }
    if (!row->not_found.empty()) {
      EXPECT_TRUE(two_texts && row->input != Input::kSecondText) << row->control;
    }
  }
}

TEST(OperationsTable, AnIndexWithoutARowIsRefused) {
  for (std::span<const Operation> table :
       {std::span<const Operation>(kButtons), std::span<const Operation>(kLinesMenu),
        std::span<const Operation>(kSelectionMenu), std::span<const Operation>(kEditionMenu)}) {
    EXPECT_EQ(RowAt(table, -1), nullptr);
    EXPECT_EQ(RowAt(table, static_cast<int>(table.size())), nullptr);
    EXPECT_EQ(RowAt(table, static_cast<int>(table.size()) - 1), &table.back());
    EXPECT_EQ(RowAt(table, 0), &table.front());
  }
  EXPECT_EQ(RowNamed("OpLin(" + std::to_string(kLinesMenu.size()) + ")"), nullptr);
  EXPECT_EQ(RowNamed("OpLin(12)"), &kLinesMenu[12]);
}

// A row marked by lines gives, on a text cut behind its line breaks, the
// pieces' results put together; molvek-text relies on it for big sources.
TEST(OperationsTable, ByLinesRowsWorkPieceByPiece) {
  const Text pieces[] = {u"Apple pie\r\n", u"kiwi\r\n\r\n", u"APPLE\tjam"};
  Text whole;
  for (const Text& piece : pieces) whole += piece;
  int by_lines_rows = 0;
  for (const Operation* row : AllRows()) {
    if (!row->subcommand.by_lines) continue;
    ++by_lines_rows;
    Text joined;
    Text at_once;
    if (const auto* op = FunctionAs<WholeText>(*row)) {
      for (const Text& piece : pieces) joined += (*op)(piece);
      at_once = (*op)(whole);
    } else if (const auto* op = FunctionAs<TwoTexts>(*row)) {
      for (const Text& piece : pieces) joined += (*op)(piece, u"apple");
      at_once = (*op)(whole, u"apple");
    } else if (const auto* op = FunctionAs<Column>(*row)) {
      for (const Text& piece : pieces) joined += op->run(piece, 2, u"p");
      at_once = op->run(whole, 2, u"p");
    } else {
      ADD_FAILURE() << row->control << ": by lines with a function that takes no single text";
    }
    EXPECT_EQ(joined, at_once) << row->control;
  }
  EXPECT_GT(by_lines_rows, 0);
}

}  // namespace
}  // namespace molvek::ops
