// The cancellation token of the long text operations: a cancelled call
// throws WorkCancelled at its next check (also from the sorts' worker
// threads), an uncancelled call with a token gives the result it gives
// without one, and the progress it tells never goes back and reaches the total.
#include "workbench/text/work.h"

#include "tests/text/line_texts.h"
#include "workbench/text/byte_lines.h"
#include "workbench/text/byte_sort.h"
#include "workbench/text/deferred_find.h"
#include "workbench/text/line_filters.h"
#include "workbench/text/parallel_sort.h"
#include "workbench/text/replace.h"
#include "workbench/text/search.h"
#include "workbench/text/sort_orders.h"
#include "workbench/text/sort_paragraphs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace molvek {
namespace {

// Enough lines that every loop checks many times and the sorts use threads;
// some lone CRs, which the line model counts as line breaks beyond the last
// piece.
Text BigText() {
  Text text;
  for (int i = 0; i < 120000; ++i) {
    const int n = (i * 7919) % 100003;
    const std::string number = std::to_string(n);
    text += u"key " + Text(1, static_cast<char16_t>(u'a' + n % 26)) + u"\t" + Text(number.begin(), number.end()) +
            (i % 3 ? u" apple" : u" pear");
    text += i % 11 == 0 ? u"\t\r\n" : i % 10 == 7 ? u"\r" : u"\r\n";
    if (i % 5 == 0) text += text.substr(text.size() - 14);  // repeated tails for the repeat filter
  }
  return text;
}

const Text& Sample() {
  static const Text text = BigText();
  return text;
}

// Where FindNext finds `what` in `text` read a few thousand units at a time
// (a text in pieces that is not one view), as a text.
Text FoundInPieces(TextView text, TextView what, std::size_t from, bool whole_word = false) {
  constexpr std::int64_t kUnits = 4096;
  LentPieces pieces(std::make_unique<ViewPieces>(text), kUnits);
  const auto found =
      FindNext(pieces, what, static_cast<std::int64_t>(from), {.whole_word = whole_word}, std::nullopt, kUnits);
  const std::string shown = found ? std::to_string(*found) : "none";
  return Text(shown.begin(), shown.end());
}

struct Case {
  const char* name;
  std::function<Text(TextView)> run;
};

// The byte sort of the text's UTF-8, its bytes widened one to a unit.
Text ByteSorted(TextView text, std::int64_t lines_per_block, const SortOptions& options) {
  std::string sorted;
  ByteOutput out([&](std::string_view piece) { sorted.append(piece); });
  if (!Utf8SortBlocks(text_examples::Utf8Of(text), lines_per_block, options, out)) return u"declined";
  out.Flush();
  return Text(sorted.begin(), sorted.end());
}

std::vector<Case> Cases() {
  return {
      {"exact sort", [](TextView t) { return SortParagraphs(t, 1, SortOrder::kAscending); }},
      {"exact sort of blocks descending", [](TextView t) { return SortParagraphs(t, 3, SortOrder::kDescending); }},
      {"natural sort on a key",
       [](TextView t) { return SortBlocks(t, 1, {.order = SortKind::kNatural, .key_field = 2}); }},
      {"numeric sort descending",
       [](TextView t) {
         return SortBlocks(t, 2, {.direction = SortOrder::kDescending, .order = SortKind::kNumeric});
       }},
      {"byte sort", [](TextView t) { return ByteSorted(t, 1, {}); }},
      {"byte sort of blocks on a key descending",
       [](TextView t) {
         return ByteSorted(t, 3,
                           {.direction = SortOrder::kDescending, .order = SortKind::kNatural, .key_field = 2});
       }},
      {"lines with", [](TextView t) { return CollectLinesWith(t, u"APPLE"); }},
      {"lines without", [](TextView t) { return RemoveLinesWith(t, u"pear"); }},
      {"repeated lines", [](TextView t) { return RemoveRepeatedLines(t); }},
      {"replace all", [](TextView t) { return ReplaceAll(t, u"apple", u"apples"); }},
      {"find and replace all",
       [](TextView t) { return ReplaceAllFound(t, u"PEAR", {}, {.replacement = Text(u"plum")}).text; }},
      {"find next in pieces wrapping", [](TextView t) { return FoundInPieces(t, u"PLUM", t.size() / 2); }},
      {"find next in pieces whole word", [](TextView t) { return FoundInPieces(t, u"pple", 0, true); }},
  };
}

class WorkOfOperation : public ::testing::TestWithParam<Case> {};

TEST_P(WorkOfOperation, TheSameResultWithATokenAndProgressThatReachesTheTotal) {
  const Text expected = GetParam().run(Sample());
  std::atomic<bool> stop{false};
  std::vector<std::pair<std::int64_t, std::int64_t>> told;
  const Work work(stop, [&](std::int64_t done, std::int64_t total) { told.emplace_back(done, total); });
  const WorkScope scope(work);
  EXPECT_EQ(GetParam().run(Sample()), expected);
  ASSERT_GE(told.size(), 2u);
  for (std::size_t i = 1; i < told.size(); ++i) {
    EXPECT_EQ(told[i].second, told[0].second) << "the total changed at " << i;
    EXPECT_GE(told[i].first, told[i - 1].first) << "the progress went back at " << i;
  }
  EXPECT_EQ(told.back().first, told.back().second);
}

TEST_P(WorkOfOperation, CancelledBeforeItStartsItThrows) {
  std::atomic<bool> stop{true};
  const Work work(stop);
  const WorkScope scope(work);
  EXPECT_THROW((void)GetParam().run(Sample()), WorkCancelled);
}

// Cancelled at its first progress after the start, it tells no more.
TEST_P(WorkOfOperation, CancelledWhileItRunsItStopsAtTheNextCheck) {
  std::atomic<bool> stop{false};
  int after_stop = 0;
  const Work work(stop, [&](std::int64_t done, std::int64_t) {
    if (stop) ++after_stop;
    if (done > 0) stop = true;
  });
  const WorkScope scope(work);
  EXPECT_THROW((void)GetParam().run(Sample()), WorkCancelled);
  EXPECT_EQ(after_stop, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, WorkOfOperation, ::testing::ValuesIn(Cases()), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
});

TEST(Work, WithoutAScopeTheCurrentWorkIsNone) {
  EXPECT_EQ(&Work::Current(), &Work::None());
  EXPECT_FALSE(Work::None().Cancelled());
  std::atomic<bool> stop{false};
  const Work outer(stop);
  {
    const WorkScope scope(outer);
    const Work inner;
    {
      const WorkScope nested(inner);
      EXPECT_EQ(&Work::Current(), &inner);
    }
    EXPECT_EQ(&Work::Current(), &outer);
  }
  EXPECT_EQ(&Work::Current(), &Work::None());
}

// The tasks of the sorts run on threads of their own: they see the caller's
// Work, and a task that throws does not end the program; the exception comes
// out of RunTasks once every thread has ended.
TEST(Work, TasksOnOtherThreadsShareTheWorkAndItsCancellation) {
  std::atomic<bool> stop{false};
  const Work work(stop);
  const WorkScope scope(work);
  std::vector<const Work*> seen(6, nullptr);
  std::atomic<int> ended{0};
  EXPECT_THROW(RunTasks(6,
                        [&](std::size_t i) {
                          seen[i] = &Work::Current();
                          if (i == 3) stop = true;
                          if (i == 3) Work::Current().ThrowIfCancelled();
                          ++ended;
                        }),
               WorkCancelled);
  EXPECT_EQ(ended.load(), 5);
  for (const Work* w : seen) EXPECT_EQ(w, &work);
}

}  // namespace
}  // namespace molvek
