#include "platform/console.h"

#include "platform/console_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace molvek {
namespace {

void PrepareOnce() {
  static const bool prepared = (console_system::PrepareStandardStreams(), true);
  (void)prepared;
}

// Standard input as read, or why it could not be.
struct StandardInput {
  std::string_view bytes;
  std::optional<std::string> failure;
};

// One buffer for the rest of the program, of the system's memory
// (console_system::GrowInputBuffer): nothing is zeroed first, as
// std::string's resize would.
class InputBuffer {
 public:
  [[nodiscard]] bool Grow(std::size_t capacity) {
    char* grown = console_system::GrowInputBuffer(data_, size_, capacity_, capacity);
    if (!grown) return false;
    data_ = grown;
    capacity_ = capacity;
    return true;
  }
  [[nodiscard]] char* End() { return data_ + size_; }
  [[nodiscard]] std::size_t Room() const { return capacity_ - size_; }
  void Add(std::size_t count) { size_ += count; }
  [[nodiscard]] std::string_view Bytes() const { return {data_, size_}; }
  void Release() {
    console_system::FreeInputBuffer(data_, capacity_);
    data_ = nullptr;
    size_ = capacity_ = 0;
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

std::string ReasonOf(int error) { return std::generic_category().message(error); }

// Standard input read in large blocks, never mapped: a file mapped and then
// cut short by another program would end this one with SIGBUS. A read that
// fails is a failure, whatever came before it; an interrupted one is tried
// again.
InputBuffer& TheInputBuffer() {
  static InputBuffer buffer;
  return buffer;
}

StandardInput ReadAllOfStandardInput() {
  // Reads of up to 16 MB: fewer calls than that gain nothing.
  constexpr std::size_t kBlock = std::size_t{1} << 24;
  InputBuffer& buffer = TheInputBuffer();
  // One byte beyond a regular file's size, so that its end comes in the
  // same pass rather than after a doubling.
  if (!buffer.Grow(std::max<std::size_t>(console_system::StandardInputSizeHint() + 1, 1 << 16)))
    return {{}, ReasonOf(ENOMEM)};
  for (;;) {
    if (buffer.Room() == 0 && !buffer.Grow(2 * (buffer.Bytes().size()))) return {{}, ReasonOf(ENOMEM)};
    const std::int64_t got = console_system::ReadStandardInputSome(buffer.End(), std::min(kBlock, buffer.Room()));
    if (got > 0) {
      buffer.Add(static_cast<std::size_t>(got));
    } else if (got == 0) {
      return {buffer.Bytes(), std::nullopt};
    } else if (errno != EINTR) {
      return {{}, ReasonOf(errno)};
    }
  }
}

// Standard input once read whole, or why it could not be.
std::optional<StandardInput>& WholeInput() {
  static std::optional<StandardInput> input;
  return input;
}

// Where the first read in blocks found standard input: a regular file's
// offset, -1 for a stream that can't be read again, nothing before it.
std::optional<std::int64_t>& BlockReadStart() {
  static std::optional<std::int64_t> start;
  return start;
}

}  // namespace

std::optional<std::string_view> ReadStandardInput(std::string* reason) {
  PrepareOnce();
  std::optional<StandardInput>& input = WholeInput();
  if (!input) {
    // After a read in blocks, only a regular file can be read again.
    const std::optional<std::int64_t>& start = BlockReadStart();
    const bool gone = start && (*start < 0 || !console_system::SeekStandardInput(*start));
    input = gone ? StandardInput{{}, "it was read already"} : ReadAllOfStandardInput();
  }
  if (!input->failure) return input->bytes;
  if (reason) *reason = *input->failure;
  return std::nullopt;
}

void ReleaseStandardInput() {
  TheInputBuffer().Release();
  // Its bytes are gone: a read after this is a failure, never a dangling view.
  WholeInput() = StandardInput{{}, "it was let go of"};
}

bool CanReadStandardInputAgain() {
  if (WholeInput()) return !WholeInput()->failure;
  const std::optional<std::int64_t>& start = BlockReadStart();
  return start ? *start >= 0 : console_system::StandardInputOffset() >= 0;
}

bool ReadStandardInputInBlocks(const std::function<void(std::string_view)>& take, std::string* reason) {
  PrepareOnce();
  const auto fail = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  std::optional<StandardInput>& input = WholeInput();
  if (input) {
    if (input->failure) return fail(*input->failure);
    take(input->bytes);
    return true;
  }
  std::optional<std::int64_t>& start = BlockReadStart();
  if (!start) {
    start = console_system::StandardInputOffset();
  } else if (*start < 0) {
    return fail("it was read already");
  } else if (!console_system::SeekStandardInput(*start)) {
    return fail(ReasonOf(errno));
  }
  // Small enough to stay in the cache between the read and the caller's
  // look; on this kind of machine 64 KB copied faster than 128 KB and more.
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  const std::unique_ptr<char[]> block(new char[kBlock]);
  for (;;) {
    const std::int64_t got = console_system::ReadStandardInputSome(block.get(), kBlock);
    if (got > 0) {
      take(std::string_view(block.get(), static_cast<std::size_t>(got)));
    } else if (got == 0) {
      return true;
    } else if (errno != EINTR) {
      return fail(ReasonOf(errno));
    }
  }
}

bool WriteStandardOutput(std::string_view bytes) {
  PrepareOnce();
  // In pieces of 1 MB: Linux copies one huge write() into a file's page
  // cache several times slower than the same bytes in pieces.
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t n = std::min(kPiece, bytes.size() - done);
    if (std::fwrite(bytes.data() + done, 1, n, stdout) != n) return false;
    done += n;
  }
  return true;
}

void WriteStandardError(std::string_view bytes) {
  PrepareOnce();
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

bool FlushStandardOutput() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

void ConnectStandardOutputToConsole() { console_system::ConnectStandardOutputToConsole(); }

}  // namespace molvek
