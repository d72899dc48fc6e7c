// read-file, write-file: a text file as "Open" appends it and as "Save" writes it;
// with --unix, as "Open Unix text" and "Save as Unix text" do.
//
// Bytes that decode and encode unchanged (valid UTF-8 on Linux) go through
// the byte form of the same line-end rules, so 100 MB is not widened to
// UTF-16 and back for nothing; a file with other bytes is recoded in one
// pass to what decoding and encoding it give, as "Open" and "Save" do. A
// file that can't be read or written is trouble, status 2, with one line on
// standard error naming the path and the system's reason, as the
// workbench's message box does.
#include "cli/commands.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "workbench/text/text_file.h"

#include <QFile>

namespace molvek::cli {
namespace {

constexpr int kFileFailed = kUsage;

QString PathArgument(const Context& ctx) { return QFile::decodeName(QByteArray::fromStdString(ctx.Args()[0])); }

int FileFailure(const Context& ctx, std::string_view what, const QString& reason) {
  ctx.WriteError("cannot " + std::string(what) + " " + ctx.Args()[0] + ": " + reason.toStdString());
  return kFileFailed;
}

constexpr std::string_view kUnix = "--unix";

constexpr std::size_t kSlice = std::size_t{1} << 18;

// Windows-1252 recoded to UTF-8 a slice at a time into one buffer: a big
// file is never recoded whole.
class RecodedSlices {
 public:
  explicit RecodedSlices(std::string_view bytes) : bytes_(bytes) {}
  // The next slice, or the empty view at the end.
  std::string_view Next() {
    const std::string_view slice = bytes_.substr(0, kSlice);
    bytes_.remove_prefix(slice.size());
    Windows1252ToUtf8Into(slice, recoded_);
    return recoded_;
  }

 private:
  std::string_view bytes_;
  std::string recoded_;
};

// True when recoding these bytes is Windows-1252 to UTF-8, slice by slice.
bool RecodesAsWindows1252(std::string_view bytes) { return DetectEncoding(bytes) == Encoding::kWindows1252; }

// The line ends of "Open" a slice at a time: an LF behind every CR that no LF
// follows (`next` is the byte behind the slice, 0 at the end of the file).
// A slice without such a CR is written as it stands.
void WriteWithLoneCrsEnded(const Context& ctx, std::string_view slice, char next, std::string& mended) {
  if (OpenTailIfUnchanged(slice)) {  // a CR at the slice's end counts as lone here
    ctx.WriteBytes(slice);
    return;
  }
  mended.clear();
  std::size_t from = 0;
  for (std::size_t cr = slice.find('\r'); cr != std::string_view::npos; cr = slice.find('\r', cr + 1)) {
    if ((cr + 1 < slice.size() ? slice[cr + 1] : next) == '\n') continue;
    mended.append(slice.substr(from, cr + 1 - from));
    mended += '\n';
    from = cr + 1;
  }
  mended.append(slice.substr(from));
  ctx.WriteBytes(mended);
}

// What "Open" appends for a file of these bytes, written a slice at a time;
// `recode` says whether they are Windows-1252 to recode to UTF-8 (which
// keeps CR and LF the bytes 13 and 10). The last line gets its CR LF.
void WriteOpenedInSlices(const Context& ctx, std::string_view bytes, bool recode) {
  std::string mended;
  RecodedSlices recoded(bytes);
  for (std::size_t from = 0; from < bytes.size(); from += kSlice) {
    const std::size_t to = std::min(bytes.size(), from + kSlice);
    const std::string_view slice = recode ? recoded.Next() : bytes.substr(from, to - from);
    WriteWithLoneCrsEnded(ctx, slice, to < bytes.size() ? bytes[to] : '\0', mended);
  }
  const bool ends_line = bytes.ends_with("\r\n") || bytes.ends_with('\r');
  if (!bytes.empty() && !ends_line) ctx.WriteBytes("\r\n");
}

// What "Open" (or "Open Unix text") appends to an empty pane from a file of these bytes.
int WriteWhatOpenAppends(const Context& ctx, std::string_view bytes) {
  const bool unchanged = RoundTripsUnchanged(bytes);
  const bool unix_text = ctx.HasOption(kUnix);
  if (!unix_text && (unchanged || RecodesAsWindows1252(bytes))) {
    WriteOpenedInSlices(ctx, bytes, !unchanged);
    return kRan;
  }
  // Lone CRs to mend, or bytes to recode: recoding keeps CR and LF the bytes
  // 13 and 10, so the byte form of the line-end rules gives what the text
  // rules give.
  std::string lines = unchanged ? std::string(bytes) : RecodeText(bytes);
  if (unix_text) {
    PaneTextFromUnixFileInPlace(lines);
  } else {
    PaneTextFromFileInPlace(lines);
  }
  ctx.WriteBytes(lines);
  return kRan;
}

int ReadFile(const Context& ctx) {
  if (ctx.NamesStandardStream(0)) return WriteWhatOpenAppends(ctx, ctx.ReadStandardInput());
  QString reason;
  // Mapped rather than read: a text file of 100 MB that needs no change
  // goes from the page cache to the output with no copy in between.
  const std::optional<MappedFile> file = MappedFile::Map(PathArgument(ctx), &reason);
  if (!file) return FileFailure(ctx, "read", reason);
  return WriteWhatOpenAppends(ctx, file->Bytes());
}

// Save of a Windows-1252 source: recoded and written a slice at a time.
int WriteRecodedFile(const Context& ctx, std::string_view bytes) {
  const std::string_view tail = SaveAddsLineBreak(bytes) ? "\r\n" : "";
  RecodedSlices slices(bytes);
  if (ctx.NamesStandardStream(0)) {
    for (std::string_view slice; !(slice = slices.Next()).empty();) ctx.WriteBytes(slice);
    ctx.WriteBytes(tail);
    return kRan;
  }
  bool tail_given = false;
  const FileResult saved = SaveFileBytes(PathArgument(ctx), [&]() -> std::string_view {
    const std::string_view slice = slices.Next();
    if (!slice.empty() || tail_given) return slice;
    tail_given = true;
    return tail;
  });
  if (!saved.ok) return FileFailure(ctx, "write", saved.reason);
  return kRan;
}

int WriteFile(const Context& ctx) {
  std::string storage;
  std::string_view bytes = ctx.ReadSourceBytes();
  if (!ctx.HasOption(kUnix) && !RoundTripsUnchanged(bytes) && RecodesAsWindows1252(bytes)) {
    return WriteRecodedFile(ctx, bytes);
  }
  if (!RoundTripsUnchanged(bytes)) {
    storage = RecodeText(bytes);
    bytes = storage;
  }
  std::string_view tail = SaveAddsLineBreak(bytes) ? "\r\n" : "";
  if (ctx.HasOption(kUnix)) {
    // Recoding keeps CR and LF the bytes 13 and 10.
    if (storage.empty()) storage = std::string(bytes);
    UnixFileFromPaneTextInPlace(storage);
    bytes = storage;
    if (!tail.empty()) tail = "\n";
  }
  const std::string_view pieces[] = {bytes, tail};
  if (ctx.NamesStandardStream(0)) {
    for (std::string_view piece : pieces) ctx.WriteBytes(piece);
    return kRan;
  }
  const FileResult saved = SaveFileBytes(PathArgument(ctx), pieces);
  if (!saved.ok) return FileFailure(ctx, "write", saved.reason);
  return kRan;
}

}  // namespace

std::vector<Command> FileCommands() {
  std::vector<Command> c;
  Command read{"read-file",
               "[--unix] PATH",
               "the text of the file at PATH as the Open command shows it in an empty source pane ('-': standard "
               "input; --unix: as Open Unix text, an LF alone also ends a line)",
               1,
               1,
               {{kUnix}},
               ReadFile};
  read.reads_source = false;
  c.push_back(std::move(read));
  c.push_back({"write-file",
               "[--unix] PATH",
               "saves the text to the file at PATH as the Save command does; prints nothing ('-': standard "
               "output; --unix: as Save as Unix text, every line ended by LF)",
               1,
               1,
               {{kUnix}},
               WriteFile});
  return c;
}

}  // namespace molvek::cli
