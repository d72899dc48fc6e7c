// The Windows shell: ShellExecuteA "open", and MessageBoxA when it refuses.
//
// For tests, the environment variable DIRSHOW_SHELL_STAND_IN, set to a whole
// number, puts a stand-in in place of both calls: nothing is opened and no
// box is shown; each call that would be made is written to standard output
// as one line, with its arguments as they would be passed, and the stand-in
// ShellExecuteA returns that number (33 or more: the shell opened the path).
//
//   DIRSHOW_SHELL_STAND_IN=2 Dirshow.exe C:\Docs\report.txt  writes
//   ShellExecuteA(NULL, "open", "C:\Docs\", "", NULL, SW_SHOWNORMAL)
//   MessageBoxA(NULL, "C:\Docs\", "Not found", MB_OK)
#include "dirshow/shell.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // std::min, not the min macro
#endif
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

namespace dirshow {
namespace {

// What the stand-in ShellExecuteA returns, or nothing for the real shell.
std::optional<long long> StandInResult() {
  const char* value = std::getenv("DIRSHOW_SHELL_STAND_IN");
  if (value == nullptr) return std::nullopt;
  const std::string_view text(value);
  long long result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return result;
}

void WriteCall(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

char PathSeparator() { return '\\'; }

ArgumentCharacters SystemArgumentCharacters() {
  // The C runtime gives the arguments in the ANSI code page.
  ArgumentCharacters arguments;
  if (GetACP() == CP_UTF8) {
    arguments.characters = Characters::kUtf8;
    return arguments;
  }
  CPINFO info{};
  if (GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 2) {
    arguments.characters = Characters::kDoubleByte;
    for (int b = 0; b < 256; ++b)
      arguments.lead_bytes[static_cast<std::size_t>(b)] = IsDBCSLeadByte(static_cast<BYTE>(b));
  }
  return arguments;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());  // the ANSI code page, as the argument came
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool OpenWithShell(const std::string& path) {
  if (const std::optional<long long> result = StandInResult()) {
    WriteCall("ShellExecuteA(NULL, \"open\", \"" + path + "\", \"\", NULL, SW_SHOWNORMAL)");
    return *result > 32;
  }
  // The shell may hand the path to an extension that needs COM.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const HINSTANCE result = ShellExecuteA(nullptr, "open", path.c_str(), "", nullptr, SW_SHOWNORMAL);
  if (SUCCEEDED(com)) CoUninitialize();
  return reinterpret_cast<INT_PTR>(result) > 32;
}

void ReportNotFound(const std::string& path) {
  if (StandInResult()) {
    WriteCall("MessageBoxA(NULL, \"" + path + "\", \"Not found\", MB_OK)");
    return;
  }
  MessageBoxA(nullptr, path.c_str(), "Not found", MB_OK);
}

}  // namespace dirshow
