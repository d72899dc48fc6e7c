#include "dirshow/cut.h"

namespace dirshow {
namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view KeepCharacters(std::string_view argument, std::size_t limit, Characters characters) {
  if (characters == Characters::Bytes) return argument.substr(0, limit);
  std::size_t started = 0;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    if (i == 0 || !IsUtf8Continuation(argument[i])) {
      if (started == limit) return argument.substr(0, i);
      ++started;
    }
  }
  return argument;
}

std::string CutPath(std::string_view argument, char separator, Characters characters) {
  std::string_view path = KeepCharacters(argument, kMaxPathCharacters, characters);
  if (path.find('.') != std::string_view::npos) {
    const std::size_t last_separator = path.rfind(separator);
    if (last_separator != std::string_view::npos) path = path.substr(0, last_separator + 1);
  }
  return std::string(path);
}

}  // namespace dirshow
