# GoogleTest and GoogleMock built from MOLVEK_GOOGLETEST_SOURCE with this
# build's compiler, under the names the installed package gives them.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)  # the Windows build uses Win32 threads
add_subdirectory(${MOLVEK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(library gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${library})  # GoogleTest 1.11 and later make them
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()
