/*
 * Makes the shared ProgramState on the first call and returns that same object afterwards.
 */
#include "workbench/app/ProgramState.h"

namespace molvek {

ProgramState& Program() {
  static ProgramState state;
  return state;
}

}  // namespace molvek
