// Prints Dirshow's help, from which the build writes its manual page.
// Dirshow itself takes every first argument as the path, "--help" too, so
// this text has a program of its own.
#include "dirshow/cut.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[1]) != "--help") {
    std::fprintf(stderr, "usage: dirshow_help --help\n");
    return 2;
  }
  std::printf(
      "Usage: Dirshow PATH\n"
      "Opens the folder of PATH in the desktop's file manager (xdg-open).\n"
      "\n"
      "PATH is the first argument, whatever it starts with (a leading dash is no\n"
      "option); further arguments are ignored, and no argument is the empty path.\n"
      "It is kept to its first %zu characters. What is left is opened as it is\n"
      "when it is a folder that exists. Otherwise, when it holds a dot (a file's\n"
      "path, or a path through a folder with a dot in its name), the folder before\n"
      "its last separator is opened; any other PATH is opened as it is.\n"
      "When the file manager refuses, Dirshow shows \"Not found\" with the path in\n"
      "a message box (on standard error without a display).\n"
      "\n"
      "Exit status:\n"
      "  0 in every case.\n",
      dirshow::kMaxPathCharacters);
  return 0;
}
