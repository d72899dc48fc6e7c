// The stored form beside the codec's UTF-8: on generated texts of every kind
// of unit, the stored bytes are the file bytes of the same text with the
// units the editor can't hold as U+FFFD and the lone CRs and LFs as 0xFE and
// 0xFF, and read back as that text.
#include "platform/codec.h"
#include "workbench/pane/stored_form.h"
#include "workbench/text/utf16.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace molvek {
namespace {

// Units that make every case: ASCII, CR and LF, two- and three-byte
// characters, U+FFFD itself, halves of pairs (which the generator also
// leaves lone), BMP noncharacters and the halves of U+1FFFF.
constexpr char16_t kUnits[] = {u'a',   u' ',   u'\r',  u'\n',  0x00E9, 0x07FF, 0x0800, 0x20AC,
                               0xFFFD, 0xD83D, 0xDE00, 0xD83F, 0xDFFF, 0xFFFE, 0xFFFF, 0xFDD0};

Text GeneratedText(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kUnits) - 1);
  std::uniform_int_distribution<int> ascii_run(0, 40);
  Text text;
  while (text.size() < size) {
    // Long ASCII runs, so the block paths are taken as well.
    text.append(static_cast<std::size_t>(ascii_run(random)), u'x');
    text += kUnits[pick(random)];
  }
  return text;
}

// The text with every unit of a noncharacter as U+FFFD, and lone surrogates too.
Text HoldableByTheEditor(TextView text) {
  auto noncharacter = [](char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; };
  Text out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      const char16_t pair[] = {u, text[i + 1]};
      out += noncharacter(CodePoint(u, text[i + 1])) ? Text(u"\uFFFD\uFFFD") : Text(pair, 2);
      ++i;
      continue;
    }
    out += IsSurrogate(u) || noncharacter(u) ? u'\uFFFD' : u;
  }
  return out;
}

// UTF-8 bytes with each lone CR as 0xFE and each lone LF as 0xFF.
std::string WithLoneBreaksMarked(std::string bytes) {
  std::string out = bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) out[i] = char(kStoredLoneCR);
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out[i] = char(kStoredLoneLF);
  }
  return out;
}

TEST(StoredForm, IsTheFileBytesOfWhatTheEditorHolds) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const Text text = GeneratedText(seed, 2000 + seed * 37);
    const Text holdable = HoldableByTheEditor(text);
    const std::string stored = ToStored(text);
    ASSERT_EQ(stored, WithLoneBreaksMarked(EncodeUtf8(holdable))) << "seed " << seed;
    ASSERT_EQ(StoredSize(text), stored.size()) << "seed " << seed;
    ASSERT_EQ(FromStored(stored), holdable) << "seed " << seed;
    ASSERT_EQ(CountStored(stored).units, static_cast<std::int64_t>(holdable.size())) << "seed " << seed;
  }
}

TEST(StoredForm, ReadsValidUtf8AsTheCodecDoes) {
  // Without CR, LF and noncharacters the stored bytes are plain UTF-8.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Text text = HoldableByTheEditor(GeneratedText(seed, 3000));
    std::erase_if(text, [](char16_t u) { return u == u'\r' || u == u'\n'; });
    const std::string bytes = EncodeUtf8(text);
    ASSERT_EQ(FromStored(bytes), *TryDecodeUtf8(bytes)) << "seed " << seed;
    ASSERT_EQ(ToStored(text), bytes) << "seed " << seed;
  }
}

TEST(StoredForm, PiecesGiveTheBytesOfTheWhole) {
  const Text text = GeneratedText(7, 5000);
  for (const std::size_t piece : {1u, 2u, 31u, 32u, 33u, 100u}) {
    std::string joined;
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t to = PieceEnd(text, from, piece);
      AppendStored(text, from, to, joined);
      from = to;
    }
    EXPECT_EQ(joined, ToStored(text)) << "pieces of " << piece;
  }
}

}  // namespace
}  // namespace molvek
