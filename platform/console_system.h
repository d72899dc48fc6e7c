// What each system gives the standard streams of console.h; the rest is
// shared in console.cpp.
#pragma once

#include <string_view>

namespace molvek::console_system {

// Puts the three standard streams in binary mode where the system has
// another (Windows); called once, before the first read or write.
void PrepareStandardStreams();

// A regular file on standard input, at its start, mapped read-only for the
// rest of the program; empty if it isn't one.
std::string_view MapStandardInput();

// Standard input read to its end into a buffer that lives until the program ends.
std::string_view ReadStandardInputStream();

}  // namespace molvek::console_system
