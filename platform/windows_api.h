// <windows.h> as the Windows sources of this project include it: the lean
// set of declarations, and no min/max macros in the way of std::min.
#pragma once

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
