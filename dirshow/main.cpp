// Dirshow PATH: asks the shell to open PATH when it is a folder, else the
// folder of PATH (see cut.h); when the shell refuses, says so. The exit code is 0 in every case.
#include "dirshow/cut.h"
#include "dirshow/shell.h"

int main(int argc, char** argv) {
  const dirshow::ArgumentCharacters arguments = dirshow::SystemArgumentCharacters();
  const std::string path = dirshow::PathToOpen(argc > 1 ? argv[1] : "", dirshow::PathSeparator(),
                                               arguments.characters, arguments.lead_bytes, dirshow::IsFolder);
  if (!dirshow::OpenWithShell(path)) dirshow::ReportNotFound(path);
  return 0;
}
