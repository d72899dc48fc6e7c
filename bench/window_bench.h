// What the benchmarks of the main window share: dialogs that answer every
// file choice with one path, and the process's resident memory.
#pragma once

#include "workbench/app/Dialogs.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace molvek::bench {

// Answers every file choice with `path`; a message ends the run, since a
// benchmark that meets one measures something else.
class OnePathDialogs : public Dialogs {
 public:
  QString path;
  QString AskInput(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  void ShowMessage(QWidget*, const QString& message, const QString&) override {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(message));
    std::abort();
  }
  QString ChooseFile(QWidget*, FileDialogMode, const QString&) override { return path; }
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1 (Linux only).
inline long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

// Writes at least `size` bytes (whole megabytes) of CR LF lines of words,
// one in five "café", a megabyte at a time.
inline void WriteWordsFile(const QString& path, std::size_t size) {
  std::ofstream out(path.toStdString(), std::ios::binary);
  const char* words[] = {"alpha", "beta", "caf\xC3\xA9", "delta", "12345"};
  std::string block;
  std::size_t written = 0;
  for (std::size_t i = 0; written < size;) {
    block.clear();
    for (; block.size() < (std::size_t{1} << 20); ++i) {
      block += words[i % 5];
      block += (i % 7 == 6) ? "\r\n" : " ";
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += block.size();
  }
  if (!out.flush()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
}

// Makes the peak resident size the current one again (VmHWM).
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace molvek::bench
