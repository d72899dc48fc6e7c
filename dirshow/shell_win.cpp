// The Windows shell: ShellExecuteA "open", and MessageBoxA when it refuses.
#include "dirshow/shell.h"

#include <windows.h>
#include <shellapi.h>

namespace dirshow {

char PathSeparator() { return '\\'; }

bool ArgumentsAreUtf8() { return false; }

bool OpenWithShell(const std::string& path) {
  const HINSTANCE result = ::ShellExecuteA(nullptr, "open", path.c_str(), "", nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

void ReportNotFound(const std::string& path) { ::MessageBoxA(nullptr, path.c_str(), "Not found", MB_OK); }

}  // namespace dirshow
