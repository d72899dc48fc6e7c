// A child for the command-line tests: writes back each argument that its C
// runtime gave main, each followed by a zero byte, in binary mode.
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <io.h>

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  for (int i = 1; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, stdout);
  return 0;
}
