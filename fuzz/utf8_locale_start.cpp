// libFuzzer's start-up hook for the targets whose letter case goes beyond
// ASCII: they run in C.UTF-8, as the programs run in the user's locale.
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  molvek::fuzz::UseUtf8Locale();
  return 0;
}
