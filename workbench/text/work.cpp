/*
 * Holds a per-thread pointer to the Work in force, which scopes save and restore, so they must end
 * in reverse order.
 */
#include "workbench/text/work.h"

namespace molvek {
namespace {

thread_local const Work* current_work = nullptr;

}  // namespace

const Work& Work::None() {
  static const Work none;
  return none;
}

const Work& Work::Current() { return current_work != nullptr ? *current_work : None(); }

WorkScope::WorkScope(const Work& work) : previous_(current_work) { current_work = &work; }

WorkScope::~WorkScope() { current_work = previous_; }

}  // namespace molvek
