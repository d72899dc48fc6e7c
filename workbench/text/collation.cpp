#include "workbench/text/collation.h"

#include "workbench/text/parallel_sort.h"

#include <unicode/ucol.h>

#include <exception>
#include <memory>
#include <stdexcept>

namespace molvek {
namespace {

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

Collator OpenCollator(const std::string& icu_locale) {
  UErrorCode status = U_ZERO_ERROR;
  Collator collator(ucol_open(icu_locale.c_str(), &status));
  if (U_FAILURE(status)) {
    throw std::runtime_error("no collation for the locale '" + icu_locale + "': " + u_errorName(status));
  }
  return collator;
}

// Appends the sort key of `text` to `out` without its closing zero byte
// (no key holds a zero byte before it, so a prefix still compares smaller).
void AppendSortKey(const UCollator* collator, TextView text, std::string& out) {
  const std::size_t at = out.size();
  const auto length = static_cast<std::int32_t>(text.size());
  std::size_t room = text.size() * 4 + 16;
  for (;;) {
    out.resize(at + room);
    const std::int32_t needed =
        ucol_getSortKey(collator, text.data(), length, reinterpret_cast<std::uint8_t*>(out.data() + at),
                        static_cast<std::int32_t>(room));
    if (needed <= 0) throw std::runtime_error("ICU made no sort key");
    if (static_cast<std::size_t>(needed) <= room) {
      out.resize(at + static_cast<std::size_t>(needed) - 1);
      return;
    }
    room = static_cast<std::size_t>(needed);
  }
}

// The keys of texts[begin, end), each thread with a collator of its own
// (ICU's collators may not be shared between threads).
CollationKeys KeysOfRange(const std::vector<TextView>& texts, std::size_t begin, std::size_t end,
                          const std::string& icu_locale) {
  const Collator collator = OpenCollator(icu_locale);
  CollationKeys keys;
  keys.starts.reserve(end - begin + 1);
  keys.starts.push_back(0);
  for (std::size_t i = begin; i < end; ++i) {
    AppendSortKey(collator.get(), texts[i], keys.bytes);
    keys.starts.push_back(keys.bytes.size());
  }
  return keys;
}

}  // namespace

bool LocaleOrderAvailable() { return true; }

CollationKeys MakeCollationKeys(const std::vector<TextView>& texts, const std::string& icu_locale) {
  OpenCollator(icu_locale);  // a locale ICU refuses fails here, before any thread
  const std::size_t n = texts.size();
  const std::size_t parts = ThreadsFor(n);
  std::vector<CollationKeys> pieces(parts);
  std::vector<std::exception_ptr> failures(parts);
  RunTasks(parts, [&](std::size_t p) {
    try {
      pieces[p] = KeysOfRange(texts, n * p / parts, n * (p + 1) / parts, icu_locale);
    } catch (...) {
      failures[p] = std::current_exception();
    }
  });
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  if (parts == 1) return std::move(pieces[0]);
  CollationKeys keys;
  std::size_t total = 0;
  for (const auto& piece : pieces) total += piece.bytes.size();
  keys.bytes.reserve(total);
  keys.starts.reserve(n + 1);
  keys.starts.push_back(0);
  for (const auto& piece : pieces) {
    const std::size_t base = keys.bytes.size();
    keys.bytes.append(piece.bytes);
    for (std::size_t i = 1; i < piece.starts.size(); ++i) keys.starts.push_back(base + piece.starts[i]);
  }
  return keys;
}

}  // namespace molvek
