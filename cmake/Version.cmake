# The version of project() as a C++ constant: generated/version.h, written into
# the build tree and reached through the include root of the interface target
# molvek_version.
#
#   #include "generated/version.h"   // molvek::kVersion, "1.5"
set(MOLVEK_VERSION_ROOT ${CMAKE_BINARY_DIR}/include/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${MOLVEK_VERSION_ROOT}/generated/version.h @ONLY)
add_library(molvek_version INTERFACE)
target_include_directories(molvek_version INTERFACE $<BUILD_INTERFACE:${MOLVEK_VERSION_ROOT}>)
