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
//
// read-file streams the file, never mapping it, so a file cut short
// meanwhile gives a shorter text, never a crash. A first pass reads it a
// block at a time to learn how it decodes (the whole file decides) and
// where its lone CRs are; the second writes it: valid UTF-8 as the runs
// between lone CRs, copied from the file by the system where it can, with
// an LF after each lone CR; Windows-1252 read again and recoded block by
// block.
#include "cli/commands.h"
#include "platform/codec.h"
#include "platform/file_bytes.h"
#include "platform/save_file.h"
#include "workbench/text/parallel_sort.h"
#include "workbench/text/text_file.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace molvek::cli {
namespace {

// The path of the PATH argument: its bytes as given, on POSIX.
std::filesystem::path PathArgument(const Context& ctx) { return PathOfArgument(ctx.Args()[0]); }

int ReadFailure(const Context& ctx, std::string_view reason) {
  return ctx.IoFailure(CannotRead(ctx.Args()[0]), reason);
}
int WriteFailure(const Context& ctx, std::string_view reason) {
  return ctx.IoFailure(CannotWrite(ctx.Args()[0]), reason);
}

constexpr std::string_view kUnix = "--unix";

constexpr std::size_t kSlice = std::size_t{1} << 18;

// Windows-1252 recoded to UTF-8 a slice at a time into one buffer, in one
// pass each (the buffer has room for the most a slice can become): a big
// file is never recoded whole.
class RecodedSlices {
 public:
  explicit RecodedSlices(std::string_view bytes)
      : bytes_(bytes), recoded_(std::make_unique_for_overwrite<char[]>(Windows1252Utf8Room(kSlice))) {}
  // The next slice, or the empty view at the end.
  std::string_view Next() {
    const std::string_view slice = bytes_.substr(0, kSlice);
    bytes_.remove_prefix(slice.size());
    return {recoded_.get(), Windows1252ToUtf8At(slice, recoded_.get())};
  }

 private:
  std::string_view bytes_;
  std::unique_ptr<char[]> recoded_;
};

// A save's pieces are about this size: 1 MB writes went into the page cache
// fastest (see kWriteBatch below).
constexpr std::size_t kSaveBatch = std::size_t{1} << 20;

// Windows-1252 recoded to UTF-8 for a save: slices recoded one after the
// other (each in the cache while it is) into a batch of about kSaveBatch.
class RecodedBatches {
 public:
  explicit RecodedBatches(std::string_view bytes)
      : bytes_(bytes), batch_(std::make_unique_for_overwrite<char[]>(kSaveBatch + Windows1252Utf8Room(kSlice))) {}
  // The next batch, or the empty view at the end.
  std::string_view Next() {
    std::size_t used = 0;
    while (used < kSaveBatch && !bytes_.empty()) {
      const std::string_view slice = bytes_.substr(0, kSlice);
      bytes_.remove_prefix(slice.size());
      used += Windows1252ToUtf8At(slice, batch_.get() + used);
    }
    return {batch_.get(), used};
  }

 private:
  std::string_view bytes_;
  std::unique_ptr<char[]> batch_;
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

// Reads are this big: large enough to cost few calls, small enough that the
// block is still in the cache for the checks that follow the read.
constexpr std::size_t kBlock = std::size_t{64} << 10;

// What the first pass learns of a file: how it decodes (the whole file
// decides), where its lone CRs are, and how it ends.
struct FileSurvey {
  bool valid_utf8 = true;               // when false, the rest may be left unknown
  std::vector<std::uint64_t> lone_crs;  // offsets of the CRs that no LF follows, in order
  bool too_many_lone_crs = false;       // more than kMostLoneCrs: lone_crs is not complete
  std::uint64_t size = 0;
  char last = '\0';
  char before_last = '\0';
};

// Lone CRs are kept by offset up to this many (8 MB of offsets); a file
// with more is mended block by block instead.
constexpr std::size_t kMostLoneCrs = std::size_t{1} << 20;

// What a look at a part of the file tells: whether it is valid UTF-8
// (the part cut before any character that may go on past its end), and
// whether it may hold a lone CR (a CR at its end counts as one).
struct PartLook {
  bool valid_utf8 = true;
  bool lone_cr = false;
};

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The CRs of [0, n - 1) that no LF follows, thirty-two at a time; where the
// look stopped.
[[gnu::target("avx2")]] std::size_t FindLoneCrsAvx2(const unsigned char* p, std::size_t n, bool& lone) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  __m256i found = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 33 <= n; i += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
    found = _mm256_or_si256(found, _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(bytes, cr)));
  }
  lone = !_mm256_testz_si256(found, found);
  return i;
}
#define MOLVEK_LONE_CR_AVX2 1
#endif

// Whether a part may hold a lone CR (one at its end counts): sixteen bytes
// at a time (thirty-two with AVX2), each CR against the byte behind it,
// with no branch until the end.
bool MayHoldLoneCr(std::string_view part) {
  const auto* p = reinterpret_cast<const unsigned char*>(part.data());
  const std::size_t n = part.size();
  std::size_t i = 0;
  bool lone = false;
#if defined(MOLVEK_LONE_CR_AVX2)
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  if (has_avx2) i = FindLoneCrsAvx2(p, n, lone);
#endif
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  __m128i found = _mm_setzero_si128();
  for (; i + 17 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    found = _mm_or_si128(found, _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(bytes, cr)));
  }
  lone = lone || _mm_movemask_epi8(found) != 0;
#endif
  for (; i < n && !lone; ++i) lone = p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n');
  return lone;
}

// Both looks at a part, while it is in the cache.
PartLook LookAtPart(std::string_view part) { return {IsValidUtf8(part), MayHoldLoneCr(part)}; }

// Takes the file's bytes one part after the other.
class Surveyor {
 public:
  // `start`: the file offset of the first byte it is given.
  explicit Surveyor(std::uint64_t start = 0) { survey_.size = start; }
  void Take(std::string_view part) {
    if (part.empty()) return;
    const PartLook look = LookAtPart(part);
    survey_.valid_utf8 = survey_.valid_utf8 && look.valid_utf8;
    if (pending_cr_ && part[0] != '\n') AddLoneCr(survey_.size - 1);
    pending_cr_ = false;
    // Most parts have no lone CR at all: only those that may have one are
    // walked CR by CR (a CR at the end waits for the next part).
    if (look.lone_cr) FindLoneCrs(part);
    survey_.before_last = part.size() >= 2 ? part[part.size() - 2] : survey_.last;
    survey_.last = part.back();
    survey_.size += part.size();
  }
  [[nodiscard]] bool ValidUtf8() const { return survey_.valid_utf8; }
  // True when the last byte given is a CR, lone unless an LF comes next.
  [[nodiscard]] bool PendingCr() const { return pending_cr_; }
  // The survey; `size` is the offset behind the last byte given. A CR at
  // the end counts as lone unless `next_is_lf`.
  FileSurvey Finish(bool next_is_lf = false) {
    if (pending_cr_ && !next_is_lf) AddLoneCr(survey_.size - 1);
    return std::move(survey_);
  }

 private:
  void FindLoneCrs(std::string_view part) {
    for (std::size_t cr = part.find('\r'); cr != std::string_view::npos; cr = part.find('\r', cr + 1)) {
      if (cr + 1 == part.size()) {
        pending_cr_ = true;
      } else if (part[cr + 1] != '\n') {
        AddLoneCr(survey_.size + cr);
      }
    }
  }
  void AddLoneCr(std::uint64_t offset) {
    if (survey_.lone_crs.size() < kMostLoneCrs) {
      survey_.lone_crs.push_back(offset);
    } else {
      survey_.too_many_lone_crs = true;
    }
  }

  FileSurvey survey_;
  bool pending_cr_ = false;
};

std::optional<FileSurvey> SurveyFile(FileReader& file, std::string* reason) {
  std::string buffer(kBlock + 4, '\0');
  std::size_t carried = 0;
  Surveyor surveyor;
  for (;;) {
    const std::optional<std::size_t> got = file.Read(std::span(buffer.data() + carried, kBlock), reason);
    if (!got) return std::nullopt;
    const std::string_view block(buffer.data(), carried + *got);
    const std::size_t cut = *got == 0 ? block.size() : Utf8CutBeforeOpenCharacter(block);
    surveyor.Take(block.substr(0, cut));
    // Not UTF-8: the whole file is Windows-1252, whose second pass mends
    // its lone CRs block by block, so the rest need not be looked at.
    if (*got == 0 || !surveyor.ValidUtf8()) break;
    carried = block.size() - cut;
    std::copy(block.begin() + static_cast<std::ptrdiff_t>(cut), block.end(), buffer.begin());
  }
  return surveyor.Finish();
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The first pass over one part of a big file, [from, to), read on a thread
// of its own. A character may cross from one part into the next: the
// continuation bytes a part starts with (`head`) and the character its end
// cuts (`tail`) are checked together when the parts are put together.
struct PartSurvey {
  FileSurvey survey;        // the file's offsets
  bool pending_cr = false;  // ends with a CR: lone unless the next byte is an LF
  std::string head;
  std::string tail;
  char first = '\0';       // the part's first byte
  std::uint64_t read = 0;  // how many bytes were there
  bool failed = false;
  std::string reason;
};

PartSurvey SurveyPart(const std::filesystem::path& path, std::uint64_t from, std::uint64_t to,
                      const std::atomic<bool>& stop) {
  PartSurvey part;
  std::optional<FileReader> file = FileReader::Open(path, &part.reason);
  if (!file || !file->SeekTo(from, &part.reason)) {
    part.failed = true;
    return part;
  }
  std::string buffer(kBlock + 4, '\0');
  std::size_t carried = 0;
  Surveyor surveyor(from);
  while (from + part.read < to && !stop.load(std::memory_order_relaxed)) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, to - from - part.read));
    const std::optional<std::size_t> got = file->Read(std::span(buffer.data() + carried, want), &part.reason);
    if (!got) {
      part.failed = true;
      return part;
    }
    if (*got == 0) break;  // the file ends sooner
    std::string_view block(buffer.data(), carried + *got);
    if (part.read == 0) {
      part.first = block[0];
      std::size_t head = 0;
      while (from > 0 && head < 3 && head < block.size() && IsContinuation(block[head])) ++head;
      part.head.assign(block.substr(0, head));
      block.remove_prefix(head);
      surveyor = Surveyor(from + head);
    }
    part.read += *got;
    const std::size_t cut = Utf8CutBeforeOpenCharacter(block);
    surveyor.Take(block.substr(0, cut));
    carried = block.size() - cut;
    std::copy(block.begin() + static_cast<std::ptrdiff_t>(cut), block.end(), buffer.begin());
  }
  part.tail.assign(buffer.data(), carried);
  part.pending_cr = surveyor.PendingCr();
  part.survey = surveyor.Finish(true);
  return part;
}

// The parts' surveys put together in order, as one pass over the file would give.
std::optional<FileSurvey> JoinParts(std::vector<PartSurvey>& parts, std::uint64_t part_size, std::string* reason) {
  FileSurvey all;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    PartSurvey& part = parts[i];
    const bool last = i + 1 == parts.size();
    if (part.failed) {
      *reason = part.reason;
      return std::nullopt;
    }
    if (!last && part.read < part_size && parts[i + 1].read > 0) {
      *reason = "it changed while it was read";
      return std::nullopt;
    }
    const std::string seam = part.tail + (last ? std::string() : parts[i + 1].head);
    all.valid_utf8 = all.valid_utf8 && part.survey.valid_utf8 && IsValidUtf8(seam);
    if (!all.valid_utf8) return all;  // Windows-1252: the rest is not needed
    for (const std::uint64_t cr : part.survey.lone_crs) all.lone_crs.push_back(cr);
    all.too_many_lone_crs = all.too_many_lone_crs || part.survey.too_many_lone_crs;
    if (part.pending_cr) {
      // The byte behind the CR: the part's tail, the next part, or the end.
      const bool next_is_lf = part.tail.empty() && !last && parts[i + 1].read > 0 && parts[i + 1].first == '\n';
      if (!next_is_lf) all.lone_crs.push_back(part.survey.size - 1);
    }
    if (part.read == 0) continue;
    all.size += part.read;
    const std::string end = std::string(1, part.survey.before_last) + part.survey.last + part.tail;
    all.before_last = end[end.size() - 2];
    all.last = end.back();
  }
  if (all.lone_crs.size() > kMostLoneCrs) all.too_many_lone_crs = true;
  return all;
}

FileSurvey NotUtf8() {
  FileSurvey survey;
  survey.valid_utf8 = false;
  return survey;
}

// The first pass of a big file on several threads, a part each: the cores
// share reading and checking it.
std::optional<FileSurvey> SurveyInParts(const std::filesystem::path& path, std::uint64_t size,
                                        std::size_t part_count, std::string* reason) {
  const std::uint64_t part_size = (size + part_count - 1) / part_count;
  std::vector<PartSurvey> parts(part_count);
  std::atomic<bool> stop{false};
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < part_count; ++i) {
      // The last part reads to the end of the file, whatever it has become.
      const std::uint64_t to = i + 1 == part_count ? UINT64_MAX : (i + 1) * part_size;
      threads.emplace_back([&, i, to] {
        parts[i] = SurveyPart(path, i * part_size, to, stop);
        if (!parts[i].survey.valid_utf8) stop = true;
      });
    }
  }
  // A part that isn't UTF-8 settles it, whatever the others (stopped part
  // way) found.
  if (stop) return NotUtf8();
  return JoinParts(parts, part_size, reason);
}

// Parts of at least this size are worth a thread of their own.
constexpr std::uint64_t kLeastPart = std::uint64_t{16} << 20;
// At most this many threads read a file: more don't read it faster.
constexpr std::size_t kMostParts = 8;

std::size_t PartsFor(std::uint64_t size) {
  const std::size_t cores = UsableCores();  // those taskset leaves it, not the machine's
  return static_cast<std::size_t>(
      std::min<std::uint64_t>({cores, kMostParts, std::max<std::uint64_t>(1, size / kLeastPart)}));
}

// The first pass, in parts where the file is big. A file that isn't UTF-8
// mostly shows it in its first block, which then settles it with no thread.
std::optional<FileSurvey> Survey(const std::filesystem::path& path, FileReader& file, std::string* reason) {
  const std::uint64_t size = static_cast<std::uint64_t>(std::max<std::int64_t>(file.ReportedSize(), 0));
  const std::size_t parts = PartsFor(size);
  if (parts == 1) return SurveyFile(file, reason);
  std::string start(kBlock, '\0');
  const std::optional<std::size_t> got = file.Read(start, reason);
  if (!got) return std::nullopt;
  const std::string_view block(start.data(), *got);
  if (!IsValidUtf8(block.substr(0, Utf8CutBeforeOpenCharacter(block)))) return NotUtf8();
  return SurveyInParts(path, size, parts, reason);
}

// The last line gets its CR LF, as "Open" gives it (a lone CR at the end
// has had its LF already).
void EndTheLastLine(const Context& ctx, const FileSurvey& survey) {
  const bool ends_line = survey.last == '\r' || (survey.last == '\n' && survey.before_last == '\r');
  if (survey.size > 0 && !ends_line) ctx.WriteBytes("\r\n");
}

// The second pass of a file that needs no recoding: its bytes as they are,
// an LF after each lone CR the survey found. The runs between go from the
// file to the output by the system's own copy where it has one.
int CopyWithLoneCrsEnded(const Context& ctx, FileReader& file, const FileSurvey& survey) {
  std::uint64_t at = 0;
  std::string reason;
  for (const std::uint64_t cr : survey.lone_crs) {
    if (!ctx.CopyFileBytes(file, cr + 1 - at, &reason)) return ReadFailure(ctx, reason);
    ctx.WriteBytes("\n");
    at = cr + 1;
  }
  if (!ctx.CopyFileBytes(file, survey.size - at, &reason)) return ReadFailure(ctx, reason);
  EndTheLastLine(ctx, survey);
  return kRan;
}

// True where the codec takes every file as UTF-8 or, failing that,
// Windows-1252 (Linux, and a Windows whose ANSI code page is UTF-8), so that
// one pass over the bytes tells the decoding.
bool ReadsUtf8OrWindows1252() { return DetectEncoding({}) == Encoding::kUtf8; }

// The second pass reads blocks of this size (those of cat): the block and
// what it becomes stay in the cache while it is recoded.
constexpr std::size_t kRecodedBlock = std::size_t{128} << 10;
// Its output is gathered to about this size before it is written: of the
// sizes tried (256 KB to 4 MB), pieces of 1 MB gave about the best times.
constexpr std::size_t kWriteBatch = std::size_t{1} << 20;

// The buffers of the second pass, reused for every block.
class OpenedBlockWriter {
 public:
  OpenedBlockWriter(const Context& ctx, bool recode)
      : ctx_(ctx), recode_(recode), batch_(std::make_unique_for_overwrite<char[]>(kBatchRoom)) {}
  // One block of the file's bytes (at most kRecodedBlock) as "Open" appends it;
  // `next` is the byte behind it (0 at the end of the file). Most blocks
  // have no lone CR: they are recoded (or copied) straight into the batch.
  void Write(std::string_view block, char next) {
    if (MayHoldLoneCr(block)) {  // a CR at the end counts: it sees `next` there
      Flush();
      WriteMended(block, next);
      return;
    }
    if (recode_) {
      used_ += Windows1252ToUtf8At(block, batch_.get() + used_);
    } else {
      std::copy(block.begin(), block.end(), batch_.get() + used_);
      used_ += block.size();
    }
    if (used_ >= kWriteBatch) Flush();
  }
  // Writes what the batch holds.
  void Flush() {
    if (used_ > 0) ctx_.WriteBytes(std::string_view(batch_.get(), used_));
    used_ = 0;
  }

 private:
  // Below kWriteBatch before a block, so one more block always fits.
  static constexpr std::size_t kBatchRoom = kWriteBatch + Windows1252Utf8Room(kRecodedBlock);

  void WriteMended(std::string_view block, char next) {
    if (recode_) {
      Windows1252ToUtf8Into(block, recoded_);
      block = recoded_;
    }
    WriteWithLoneCrsEnded(ctx_, block, next, mended_);
  }

  const Context& ctx_;
  bool recode_;
  std::unique_ptr<char[]> batch_;
  std::size_t used_ = 0;
  std::string recoded_;
  std::string mended_;
};

// The second pass: each block as "Open" appends it, its last byte held back
// for the next so that a CR at the end of a block sees what follows it.
int WriteOpenedBlocks(const Context& ctx, FileReader& file, bool recode) {
  OpenedBlockWriter writer(ctx, recode);
  std::string buffer(kRecodedBlock + 1, '\0');
  std::size_t held = 0;  // 1 once a byte is held back at buffer[0]
  char before_last = '\0';
  std::string reason;
  for (;;) {
    const std::optional<std::size_t> got = file.Read(std::span(buffer.data() + held, kRecodedBlock), &reason);
    if (!got) {
      writer.Flush();  // what was read before the failure goes out, as it came
      return ReadFailure(ctx, reason);
    }
    if (*got == 0) break;
    const std::size_t size = held + *got;
    before_last = size >= 2 ? buffer[size - 2] : '\0';
    writer.Write(std::string_view(buffer.data(), size - 1), buffer[size - 1]);
    buffer[0] = buffer[size - 1];
    held = 1;
  }
  if (!held) return kRan;  // an empty file gives nothing
  const char last = buffer[0];
  writer.Write(std::string_view(buffer.data(), 1), '\0');
  writer.Flush();
  const bool ends_line = last == '\r' || (last == '\n' && before_last == '\r');
  if (!ends_line) ctx.WriteBytes("\r\n");
  return kRan;
}

int ReadFile(const Context& ctx) {
  if (ctx.NamesStandardStream(0)) return WriteWhatOpenAppends(ctx, ctx.ReadStandardInput());
  const std::filesystem::path path = PathArgument(ctx);
  std::string reason = NotARegularFileReason(path);
  if (!reason.empty()) return ReadFailure(ctx, reason);
  if (ctx.HasOption(kUnix) || !ReadsUtf8OrWindows1252()) {
    const std::optional<std::string> bytes = ReadFileBytes(path, &reason);
    if (!bytes) return ReadFailure(ctx, reason);
    return WriteWhatOpenAppends(ctx, *bytes);
  }
  std::optional<FileReader> file = FileReader::Open(path, &reason);
  if (!file) return ReadFailure(ctx, reason);
  const std::optional<FileSurvey> survey = Survey(path, *file, &reason);
  if (!survey) return ReadFailure(ctx, reason);
  file = FileReader::Open(path, &reason);
  if (!file) return ReadFailure(ctx, reason);
  if (survey->valid_utf8 && !survey->too_many_lone_crs) return CopyWithLoneCrsEnded(ctx, *file, *survey);
  return WriteOpenedBlocks(ctx, *file, !survey->valid_utf8);
}

// Save of a Windows-1252 source: recoded and written a batch at a time.
int WriteRecodedFile(const Context& ctx, std::string_view bytes) {
  const std::string_view tail = SaveAddsLineBreak(bytes) ? "\r\n" : "";
  RecodedBatches slices(bytes);
  if (ctx.NamesStandardStream(0)) {
    for (std::string_view slice; !(slice = slices.Next()).empty();) ctx.WriteBytes(slice);
    ctx.WriteBytes(tail);
    return kRan;
  }
  bool tail_given = false;
  const SaveResult saved = SaveFileBytes(PathArgument(ctx), [&]() -> std::string_view {
    const std::string_view slice = slices.Next();
    if (!slice.empty() || tail_given) return slice;
    tail_given = true;
    return tail;
  });
  if (!saved.ok) return WriteFailure(ctx, saved.reason);
  return kRan;
}

// write-file from a source that is a regular file, read a block at a time
// straight into the save instead of whole. The bytes are first taken for
// UTF-8 and saved as they come, each block checked; the first byte that
// can't be UTF-8 makes the whole text Windows-1252, so that save stops (the
// old file stays) and another reads the source again from its start,
// recoding each block. Mostly that byte is in the first block, which is
// looked at before any save begins.
//
// A source that changes meanwhile never gives a wrong file silently: the
// second reading must still find a byte that isn't UTF-8 (else the file
// changed, and the save fails with that reason); what it saves is then
// exactly what the whole-read path gives for the bytes it read.

// The saved pieces are about this size (see kSaveBatch).
constexpr std::size_t kStreamBlock = std::size_t{1} << 20;

// Each CR LF made one LF, a block at a time, as "Save as Unix text" writes a
// pane: a CR at a block's end waits for the first byte of the next.
class CrLfToLf {
 public:
  // `block` with its CR LFs made LFs, into `out` (replaced).
  std::string_view Map(std::string_view block, std::string& out) {
    out.clear();
    if (block.empty()) return out;
    if (held_cr_) {
      out += block[0] == '\n' ? "\n" : "\r";
      if (block[0] == '\n') block.remove_prefix(1);
      held_cr_ = false;
    }
    for (std::size_t cr = block.find('\r'); cr != std::string_view::npos; cr = block.find('\r')) {
      if (cr + 1 == block.size()) {
        out.append(block.substr(0, cr));
        held_cr_ = true;
        return out;
      }
      const bool pair = block[cr + 1] == '\n';
      out.append(block.substr(0, pair ? cr : cr + 1));
      if (pair) out += '\n';
      block.remove_prefix(pair ? cr + 2 : cr + 1);
    }
    out.append(block);
    return out;
  }
  // The CR held back at the end of the last block, if there is one.
  [[nodiscard]] std::string_view Rest() const { return held_cr_ ? "\r" : ""; }

 private:
  bool held_cr_ = false;
};

// Why a streamed save stopped before the end of its source.
enum class StreamStop { kNone, kNotUtf8, kReadFailed, kChanged };

// Gives the pieces of one save of a source file read in blocks: the bytes
// as they are (checked for UTF-8 on the way) or recoded from Windows-1252,
// with the line break "Save" adds, in the form of Unix text with `unix_text`.
class StreamedSource {
 public:
  StreamedSource(FileReader& file, bool recode, bool unix_text)
      : file_(file),
        recode_(recode),
        unix_text_(unix_text),
        block_(std::make_unique_for_overwrite<char[]>(kStreamBlock)),
        batch_(recode ? std::make_unique_for_overwrite<char[]>(kSaveBatch + Windows1252Utf8Room(kRecodedBlock))
                      : nullptr) {}

  // Reads the first block and checks it: false when it can't be UTF-8 (or
  // can't be read; Stop() tells which).
  bool StartsAsUtf8() {
    const std::optional<std::string_view> first = ReadBlock(kStreamBlock);
    if (!first) return false;
    pending_ = *first;
    has_pending_ = true;
    return Check(*first);
  }
  // The next piece, an empty one to stop the save (Stop() says why), or
  // nothing after the last.
  std::optional<std::string_view> Next() {
    if (ended_) return NextOfTheEnd();
    const std::optional<std::string_view> piece = recode_ ? NextRecoded() : NextAsIs();
    if (!piece) return std::string_view();
    if (piece->empty()) return NextOfTheEnd();
    return unix_text_ ? unix_.Map(*piece, mapped_) : *piece;
  }
  [[nodiscard]] StreamStop Stop() const { return stop_; }
  [[nodiscard]] const std::string& Reason() const { return reason_; }

 private:
  // Up to `most` bytes of the file into the block: the empty view at its
  // end, nothing when the read failed.
  std::optional<std::string_view> ReadBlock(std::size_t most) {
    const std::optional<std::size_t> got = file_.Read(std::span(block_.get(), most), &reason_);
    if (!got) {
      stop_ = StreamStop::kReadFailed;
      return std::nullopt;
    }
    const std::string_view block(block_.get(), *got);
    if (block.size() >= 2) {
      before_last_ = block[block.size() - 2];
    } else if (!block.empty()) {
      before_last_ = last_;
    }
    if (!block.empty()) last_ = block.back();
    any_ = any_ || !block.empty();
    return block;
  }
  // Takes a block into the UTF-8 check; false once the check has failed.
  bool Check(std::string_view block) {
    utf8_.Take(block);
    if (!utf8_.StillValid()) stop_ = StreamStop::kNotUtf8;
    return utf8_.StillValid();
  }
  // A block as it stands; the empty view at the end; nothing to stop.
  std::optional<std::string_view> NextAsIs() {
    if (has_pending_) {
      has_pending_ = false;
      if (!pending_.empty()) return pending_;
    } else {
      const std::optional<std::string_view> block = ReadBlock(kStreamBlock);
      if (!block) return std::nullopt;
      if (!block->empty()) {
        if (!Check(*block)) return std::nullopt;
        return block;
      }
    }
    if (!utf8_.Finish()) {  // a character cut off at the end
      stop_ = StreamStop::kNotUtf8;
      return std::nullopt;
    }
    return std::string_view();
  }
  // Blocks recoded into a batch; the empty view at the end; nothing to stop.
  std::optional<std::string_view> NextRecoded() {
    std::size_t used = 0;
    while (used < kSaveBatch && !ended_) {
      const std::optional<std::string_view> block = ReadBlock(kRecodedBlock);
      if (!block) return std::nullopt;
      ended_ = block->empty();
      if (utf8_.StillValid()) utf8_.Take(*block);
      used += Windows1252ToUtf8At(*block, batch_.get() + used);
    }
    if (ended_ && utf8_.Finish()) {
      // All of it is UTF-8 now: the file changed since its first reading.
      stop_ = StreamStop::kChanged;
      reason_ = "it changed while it was read";
      return std::nullopt;
    }
    return std::string_view(batch_.get(), used);
  }
  // After the last block: the CR a Unix text held back, the line break
  // "Save" adds (CR LF, or LF for Unix text), then nothing.
  std::optional<std::string_view> NextOfTheEnd() {
    ended_ = true;
    if (tail_given_) return std::nullopt;
    tail_given_ = true;
    tail_.clear();
    if (unix_text_) tail_ = unix_.Rest();
    const bool adds_break = any_ && !(before_last_ == '\r' && last_ == '\n');
    if (adds_break) tail_ += unix_text_ ? "\n" : "\r\n";
    if (tail_.empty()) return std::nullopt;
    return std::string_view(tail_);
  }

  FileReader& file_;
  bool recode_;
  bool unix_text_;
  std::unique_ptr<char[]> block_;
  std::unique_ptr<char[]> batch_;
  Utf8BlockCheck utf8_;
  CrLfToLf unix_;
  std::string mapped_;
  std::string tail_;
  std::string_view pending_;
  bool has_pending_ = false;
  bool ended_ = false;
  bool tail_given_ = false;
  bool any_ = false;
  char last_ = '\0';
  char before_last_ = '\0';
  StreamStop stop_ = StreamStop::kNone;
  std::string reason_;
};

// One save of the source as `source` gives it; a save stopped by the
// source is `cancelled`.
SaveResult SaveStreamed(const Context& ctx, StreamedSource& source) {
  return SavePieces(
      PathArgument(ctx), [&] { return source.Next(); }, 0,
      [&](std::int64_t, std::int64_t) { return source.Stop() == StreamStop::kNone; });
}

int SaveSourceFile(const Context& ctx, SourceFile& file) {
  const bool unix_text = ctx.HasOption(kUnix);
  StreamedSource as_is(file.reader, false, unix_text);
  SaveResult saved;
  if (as_is.StartsAsUtf8()) {
    saved = SaveStreamed(ctx, as_is);
    if (!saved.cancelled) return saved.ok ? kRan : WriteFailure(ctx, saved.reason);
  }
  if (as_is.Stop() != StreamStop::kNotUtf8) return ctx.IoFailure(file.unreadable, as_is.Reason());
  std::string reason;
  if (!file.reader.SeekTo(file.start, &reason)) return ctx.IoFailure(file.unreadable, reason);
  StreamedSource recoded(file.reader, true, unix_text);
  saved = SaveStreamed(ctx, recoded);
  if (saved.cancelled) return ctx.IoFailure(file.unreadable, recoded.Reason());
  return saved.ok ? kRan : WriteFailure(ctx, saved.reason);
}

// The source as a file to stream into the save, where that gives what the
// whole-read path gives: a codec that reads UTF-8 or else Windows-1252, a
// PATH that is not standard output, and a source that is not the file
// being saved (written in place, it would be read after it was written).
std::optional<SourceFile> StreamableSource(const Context& ctx) {
  if (ctx.NamesStandardStream(0) || !ReadsUtf8OrWindows1252()) return std::nullopt;
  std::optional<SourceFile> file = ctx.OpenSourceFile();
  if (!file || file->reader.MayBeFileAt(PathArgument(ctx))) return std::nullopt;
  return file;
}

int WriteFile(const Context& ctx) {
  if (std::optional<SourceFile> file = StreamableSource(ctx)) return SaveSourceFile(ctx, *file);
  std::string storage;
  std::string_view bytes = ctx.ReadSourceBytes();
  const bool unchanged = RoundTripsUnchanged(bytes);  // one look over 100 MB is enough
  if (!ctx.HasOption(kUnix) && !unchanged && RecodesAsWindows1252(bytes)) return WriteRecodedFile(ctx, bytes);
  if (!unchanged) {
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
  const SaveResult saved = SaveFileBytes(PathArgument(ctx), pieces);
  if (!saved.ok) return WriteFailure(ctx, saved.reason);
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
