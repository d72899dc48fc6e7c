// For the Windows tests: the built programs (molvek-text.exe, Dirshow.exe)
// run as real child processes, with their standard streams in files, an
// environment variable set for them, and a time limit.
#pragma once

#include "platform/command_line.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows_api.h"

namespace molvek::testing {

// The program folder of the build: bin\ beside the tests\ folder that holds
// the running test executable.
inline std::filesystem::path ProgramFolder() {
  std::wstring buffer(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(n);
  return std::filesystem::path(buffer).parent_path().parent_path() / "bin";
}

struct ChildResult {
  bool started = false;
  DWORD start_error = 0;  // GetLastError of the last failed CreateProcessW
  bool finished = false;  // within the time limit
  DWORD exit_code = 0;
  std::string out;
  std::string err;
};

struct ChildOptions {
  std::string input;                                              // standard input
  std::optional<std::pair<std::wstring, std::wstring>> variable;  // set for the child only
  DWORD time_limit_ms = 60000;
};

inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ScratchFolder {
 public:
  ScratchFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("molvek-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An inheritable handle on `path`, for a child's standard stream.
inline HANDLE InheritableFile(const std::filesystem::path& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs `program` with `arguments` (given as ANSI code page bytes, as the C
// runtime hands them to main) and waits for it, at most the time limit.
inline ChildResult RunChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const ChildOptions& options = {}) {
  ChildResult result;
  const ScratchFolder scratch;
  { std::ofstream(scratch.path() / "in", std::ios::binary) << options.input; }
  const HANDLE in = InheritableFile(scratch.path() / "in", false);
  const HANDLE out = InheritableFile(scratch.path() / "out", true);
  const HANDLE err = InheritableFile(scratch.path() / "err", true);

  std::vector<std::u16string> words;
  for (const std::string& a : arguments) {
    const int n = MultiByteToWideChar(CP_ACP, 0, a.data(), static_cast<int>(a.size()), nullptr, 0);
    std::u16string word(static_cast<std::size_t>(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, a.data(), static_cast<int>(a.size()), reinterpret_cast<wchar_t*>(word.data()),
                        n);
    words.push_back(word);
  }
  const std::u16string line16 = WindowsCommandLine(program.u16string(), words);
  std::wstring line(line16.begin(), line16.end());

  std::optional<std::wstring> saved;
  if (options.variable) {
    std::wstring old(32768, L'\0');
    const DWORD n =
        GetEnvironmentVariableW(options.variable->first.c_str(), old.data(), static_cast<DWORD>(old.size()));
    if (n > 0) saved = old.substr(0, n);
    SetEnvironmentVariableW(options.variable->first.c_str(), options.variable->second.c_str());
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  // Under Wine on a loaded machine, CreateProcessW now and then fails once
  // and succeeds when tried again; a real failure fails every try.
  for (int attempt = 0; attempt < 5 && !result.started; ++attempt) {
    if (attempt > 0) Sleep(200 * attempt);
    result.started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                    &startup, &process);
    if (!result.started) result.start_error = GetLastError();
  }
  if (options.variable) {
    SetEnvironmentVariableW(options.variable->first.c_str(), saved ? saved->c_str() : nullptr);
  }
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  if (result.started) {
    result.finished = WaitForSingleObject(process.hProcess, options.time_limit_ms) == WAIT_OBJECT_0;
    if (!result.finished) TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 5000);
    GetExitCodeProcess(process.hProcess, &result.exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  result.out = ReadWhole(scratch.path() / "out");
  result.err = ReadWhole(scratch.path() / "err");
  return result;
}

}  // namespace molvek::testing
