// find: the occurrence that "Find next" accepts.
#include "cli/commands.h"
#include "platform/codec.h"
#include "workbench/text/search.h"
#include "workbench/text/utf8_search.h"

namespace molvek::cli {
namespace {

// --from F: where the pane's selection ends; a caret past the text stands at its end.
std::int64_t SelectionEnd(const Context& ctx) {
  const auto option = ctx.Option("--from");
  if (!option) return 0;
  const auto value = ParseInteger(*option);
  if (!value || *value < 0) throw UsageError("--from must be a whole number of at least 0: '" + *option + "'");
  return *value;
}

int Find(const Context& ctx) {
  const Text what = ctx.ArgFragment(0, "TEXT");
  const std::int64_t from = SelectionEnd(ctx);
  if (ctx.HasOption("--regex")) return FindRegex(ctx, what, from);
  const SearchOptions options{.match_case = ctx.HasOption("--match-case"),
                              .whole_word = ctx.HasOption("--whole-word")};
  // A source of valid UTF-8 that holds no occurrence at all is answered
  // without decoding it; one that holds some is decoded and searched.
  const std::string_view bytes = ctx.ReadSourceBytes();
  const bool absent =
      DetectEncoding(bytes) == Encoding::kUtf8 && !Utf8Holds(bytes, EncodeUtf8(what), !options.match_case);
  const auto found = absent ? std::nullopt : FindNext(ctx.ReadSource(), what, from, options);
  if (!found) {
    ctx.WriteError(EncodeText(NotFoundMessage(what, options.match_case)));
    return kNotFound;
  }
  ctx.WriteLine(std::to_string(*found));
  return kRan;
}

}  // namespace

std::vector<Command> FindCommands() {
  std::vector<Command> c;
  c.push_back({"find",
               "TEXT",
               "where Find next finds TEXT after the first N characters (--from N, else 0), counted from 0; wraps "
               "to the start; --match-case, --whole-word; --regex: TEXT a regular expression",
               1,
               1,
               {{"--from", true}, {"--match-case", false}, {"--whole-word", false}, {"--regex", false}},
               Find});
  return c;
}

}  // namespace molvek::cli
