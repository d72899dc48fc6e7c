// Dirshow PATH: asks the shell to open the folder of PATH (see cut.h); when
// the shell refuses, says so. The exit code is 0 in every case.
#include "dirshow/cut.h"
#include "dirshow/shell.h"

int main(int argc, char** argv) {
  const dirshow::Characters characters =
      dirshow::ArgumentsAreUtf8() ? dirshow::Characters::Utf8 : dirshow::Characters::Bytes;
  const std::string path = dirshow::CutPath(argc > 1 ? argv[1] : "", dirshow::PathSeparator(), characters);
  if (!dirshow::OpenWithShell(path)) dirshow::ReportNotFound(path);
  return 0;
}
