// The desktop's opener on Linux: xdg-open, found on PATH, with the path as
// its one argument. Its failure (not found, a non-zero exit) is the shell's
// refusal.
#include "dirshow/box.h"
#include "dirshow/shell.h"

#include <cerrno>
#include <cstdio>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace dirshow {

char PathSeparator() { return '/'; }

ArgumentCharacters SystemArgumentCharacters() { return {Characters::kUtf8, {}}; }

bool IsFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool OpenWithShell(const std::string& path) {
  // A relative path that begins with '-' would be read as an option of
  // xdg-open; "./" before it names the same file.
  std::string argument = path.starts_with('-') ? "./" + path : path;
  char program[] = "xdg-open";
  char* argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ReportNotFound(const std::string& path) {
  std::fprintf(stderr, "Not found: %s\n", path.c_str());
  std::fflush(stderr);
  ShowNotFoundBox(path);
}

}  // namespace dirshow
