// find: the occurrence that "Find next" accepts.
#include "cli/commands.h"
#include "platform/codec.h"
#include "workbench/text/search.h"
#include "workbench/text/utf8_search.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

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

// Reads of a source file for the first look are this big, as for standard input.
constexpr std::size_t kFindBlock = std::size_t{64} << 10;

// The search for a fixed string in a text given a piece after the other
// (each of whole characters), lowered first without "Case sensitive"; the
// last bytes of what came before are kept for an occurrence across the cut.
class PieceSearch {
 public:
  PieceSearch(std::string_view key, bool ignore_case) : ignore_case_(ignore_case) {
    if (ignore_case) {
      mapper_.Map(key, key_);
    } else {
      key_ = key;
    }
    finder_.emplace(key_);
  }
  // Takes the next piece; true when the key is in the text so far.
  bool Take(std::string_view piece) {
    if (ignore_case_) {
      mapper_.Map(piece, lowered_);
      piece = lowered_;
    }
    const std::size_t keep = key_.size() - 1;  // an occurrence across the cut has at most this much on each side
    if (!tail_.empty()) {
      seam_.assign(tail_).append(piece.substr(0, keep));
      if (finder_->Find(seam_) != std::string_view::npos) return true;
    }
    if (finder_->Find(piece) != std::string_view::npos) return true;
    if (piece.size() >= keep) {
      tail_.assign(piece.substr(piece.size() - keep));
    } else {
      tail_.append(piece);
      if (tail_.size() > keep) tail_.erase(0, tail_.size() - keep);
    }
    return false;
  }

 private:
  bool ignore_case_;
  Utf8CaseMapper mapper_;
  std::string key_;
  std::optional<ByteFinder> finder_;  // over key_
  std::string lowered_;
  std::string tail_;
  std::string seam_;
};

// Whether a source file of valid UTF-8 holds `key` (UTF-8) at all, as
// Utf8Holds answers, read a block at a time: nothing when it is not all
// UTF-8 or a read failed, which the whole read then answers (or reports).
std::optional<bool> Utf8FileHolds(FileReader& file, std::string_view key, bool ignore_case) {
  std::string buffer(kFindBlock + 4, '\0');
  std::size_t carried = 0;  // the start of a character cut by the last block
  Utf8BlockCheck utf8;
  PieceSearch search(key, ignore_case);
  for (;;) {
    const std::optional<std::size_t> got = file.Read(std::span(buffer.data() + carried, kFindBlock), nullptr);
    if (!got) return std::nullopt;
    utf8.Take(std::string_view(buffer.data() + carried, *got));
    if (!utf8.StillValid() || (*got == 0 && !utf8.Finish())) return std::nullopt;
    const std::string_view block(buffer.data(), carried + *got);
    const std::size_t cut = *got == 0 ? block.size() : Utf8CutBeforeOpenCharacter(block);
    if (search.Take(block.substr(0, cut))) return true;
    if (*got == 0) return false;
    carried = block.size() - cut;
    std::copy(block.begin() + static_cast<std::ptrdiff_t>(cut), block.end(), buffer.begin());
  }
}

// Whether the source is a file of valid UTF-8 that holds the key, looked at
// a block at a time, never read whole; nothing when that can't tell (a
// pipe, bytes that aren't UTF-8, a read that failed). A file is left where
// it starts, for the whole read that follows unless it holds none.
std::optional<bool> SourceFileHolds(const Context& ctx, std::string_view key, bool ignore_case) {
  if (EncodingOfBytes(true) != Encoding::kUtf8) return std::nullopt;
  std::optional<SourceFile> file = ctx.OpenSourceFile();
  if (!file) return std::nullopt;
  const std::optional<bool> holds = Utf8FileHolds(file->reader, key, ignore_case);
  // Standard input shares this reader's offset.
  if (holds != false && !file->reader.SeekTo(file->start, nullptr)) {
    throw UsageError(file->unreadable + ": it can't be read again");
  }
  return holds;
}

int Find(const Context& ctx) {
  const Text what = ctx.ArgFragment(0, "TEXT");
  const std::int64_t from = SelectionEnd(ctx);
  if (ctx.HasOption("--regex")) return FindRegex(ctx, what, from);
  const SearchOptions options{.match_case = ctx.HasOption("--match-case"),
                              .whole_word = ctx.HasOption("--whole-word")};
  // A source of valid UTF-8 that holds no occurrence at all is answered
  // without decoding it (a file without reading it whole); one that holds
  // some is decoded and searched.
  const std::string key = EncodeUtf8(what);
  const std::optional<bool> file_holds = SourceFileHolds(ctx, key, !options.match_case);
  bool absent = file_holds == false;
  if (!file_holds) {
    const std::string_view bytes = ctx.ReadSourceBytes();
    absent = DetectEncoding(bytes) == Encoding::kUtf8 && !Utf8Holds(bytes, key, !options.match_case);
  }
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
