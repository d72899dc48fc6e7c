// The find session driven as the windows drive it: a run of OKs, Find nexts
// and Replace alls with fuzzed fields on a pane whose selection the user
// moves between them. Whatever the order, the selection stays in the text,
// a find selects what was searched for, and an edit keeps the text whole
// outside what it replaced. The same run on snapshots of a twin pane, each
// step's selections and edits made on it afterwards (a big pane's find on the
// runner's worker), leaves the same text, selection and state.
#include "fuzz/fuzz_input.h"
#include "workbench/text/deferred_find.h"
#include "workbench/text/find_session.h"
#include "workbench/text/letter_case.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace molvek::fuzz {
namespace {

// A pane's text and selection, checking every span the session asks for.
class FuzzPane final : public SearchableText {
 public:
  explicit FuzzPane(Text text) : text_(std::move(text)) {}

  [[nodiscard]] std::unique_ptr<TextPieces> Pieces(std::int64_t) const override {
    return std::make_unique<ViewPieces>(text_);
  }
  [[nodiscard]] TextSpan Selection() const override { return selection_; }
  void Select(TextSpan span) override {
    Check(span.start >= 0 && span.length >= 0 && span.start <= Size() && span.length <= Size() - span.start,
          "the session selects inside the text");
    selection_ = span;
  }
  void ReplaceSelection(TextView text) override {
    text_.replace(static_cast<std::size_t>(selection_.start), static_cast<std::size_t>(selection_.length), text);
    selection_ = {selection_.start + static_cast<std::int64_t>(text.size()), 0};
  }
  // The user moves the selection (always inside the text, as a pane keeps it).
  void UserSelects(std::int64_t start, std::int64_t length) {
    start = std::clamp<std::int64_t>(start, 0, Size());
    selection_ = {start, std::clamp<std::int64_t>(length, 0, Size() - start)};
  }
  [[nodiscard]] const Text& text() const { return text_; }
  [[nodiscard]] std::int64_t Size() const { return static_cast<std::int64_t>(text_.size()); }

 private:
  Text text_;
  TextSpan selection_;
};

FindRequest DrawRequest(FuzzedDataProvider& data) {
  FindRequest request;
  request.search_text = DrawText(data, 5);
  request.options = {data.ConsumeBool(), data.ConsumeBool()};
  request.replace_mode = data.ConsumeBool();
  request.replace_fields = {DrawText(data, 3), DrawText(data, 2), DrawText(data, 2)};
  request.on_selection_only = data.ConsumeBool();
  request.regex = data.ConsumeIntegralInRange<int>(0, 3) == 0;
  return request;
}

void CheckFound(const FuzzPane& pane, const SearchState& state, const FindResult& result, bool a_find) {
  const TextSpan selection = pane.Selection();
  Check(selection.start >= 0 && selection.End() <= pane.Size(), "the selection lies in the text");
  if (!a_find || !result.found || state.ReplaceMode || state.RegexMode) return;
  // A plain find selects an occurrence of the search text.
  const TextView selected =
      TextView(pane.text())
          .substr(static_cast<std::size_t>(selection.start), static_cast<std::size_t>(selection.length));
  if (state.MatchCase) {
    CheckEqual(selected, TextView(state.SearchText), "a find selects the search text");
  } else {
    CheckEqual(ToLower(selected), ToLower(state.SearchText), "a find selects the search text, case ignored");
  }
}

// One step of the session on `twin` through a snapshot, read two units at a time.
FindResult OnSnapshot(FuzzPane& twin, SearchState& state,
                      const std::function<FindResult(FindSession&, SearchableText&)>& step) {
  DeferredText snapshot(std::make_shared<LentPieces>(twin.Pieces(0), 2), twin.Selection());
  SearchState copy = state;
  FindSession session(copy);
  const FindResult result = step(session, snapshot);
  snapshot.ApplyTo(twin);
  state = copy;
  return result;
}

void CheckSame(const FuzzPane& pane, const SearchState& state, const FindResult& result, const FuzzPane& twin,
               const SearchState& twin_state, const FindResult& twin_result) {
  CheckEqual(TextView(twin.text()), TextView(pane.text()), "the snapshot's steps leave the same text");
  Check(twin.Selection() == pane.Selection(), "the snapshot's steps leave the same selection");
  Check(twin_result.found == result.found && twin_result.message == result.message, "the same result");
  Check(twin_state.Range == state.Range && twin_state.LeftSelection == state.LeftSelection &&
            twin_state.SearchText == state.SearchText &&
            twin_state.LastReplaceFields.replacement == state.LastReplaceFields.replacement,
        "the same search state");
}

}  // namespace
}  // namespace molvek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek;
  using namespace molvek::fuzz;
  FuzzedDataProvider provider(data, size);
  FuzzPane pane(DrawText(provider, 256));
  FuzzPane twin = pane;
  SearchState state;
  SearchState twin_state;
  FindSession session(state);
  session.SearchIn(SearchPaneId::kText1);
  FindSession(twin_state).SearchIn(SearchPaneId::kText1);
  for (int step = 0; step < 12 && provider.remaining_bytes() > 0; ++step) {
    std::function<FindResult(FindSession&, SearchableText&)> run;
    const int action = provider.ConsumeIntegralInRange<int>(0, 4);
    switch (action) {
      case 0:
        run = [request = DrawRequest(provider)](FindSession& s, SearchableText& t) { return s.Ok(t, request); };
        break;
      case 1: {
        run = [fields = state.LastReplaceFields](FindSession& s, SearchableText& t) { return s.Next(t, fields); };
        break;
      }
      case 2:
        run = [request = DrawRequest(provider)](FindSession& s, SearchableText& t) {
          return s.ReplaceAll(t, request);
        };
        break;
      case 3: {
        const auto start = provider.ConsumeIntegralInRange<std::int64_t>(0, 300);
        const auto length = provider.ConsumeIntegralInRange<std::int64_t>(0, 300);
        pane.UserSelects(start, length);
        twin.UserSelects(start, length);
        break;
      }
      default: {
        const SearchPaneId other = provider.ConsumeBool() ? SearchPaneId::kText1 : SearchPaneId::kText2;
        session.SearchIn(other);
        FindSession(twin_state).SearchIn(other);
        break;
      }
    }
    FindResult result;
    if (run) {
      result = run(session, pane);
      const FindResult twin_result = OnSnapshot(twin, twin_state, run);
      CheckSame(pane, state, result, twin, twin_state, twin_result);
    }
    CheckFound(pane, state, result, action <= 1);  // OK or Find next
  }
  return 0;
}
