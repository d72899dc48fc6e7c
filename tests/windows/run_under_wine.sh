#!/usr/bin/env bash
# The Windows build and its tests under Wine, for the Linux build's ctest.
#
#   run_under_wine.sh build SOURCE BUILD             configure (once) and build the windows preset,
#                                                    then make BUILD/wine-prefix ready
#   run_under_wine.sh run SOURCE BUILD TEST LOCALE [FILTER]
#                                                    run BUILD/tests/TEST.exe under Wine in LOCALE,
#                                                    its GoogleTest cases that match FILTER
#   run_under_wine.sh stop SOURCE BUILD              stop the Wine processes of BUILD/wine-prefix
#   run_under_wine.sh compile SOURCE BUILD QT_INCLUDES...
#                                                    compile platform/'s Qt and Windows sources for
#                                                    Windows against these Qt headers, without linking
#
# Wine runs headless (no DISPLAY, so no window can wait for a click), with
# its own prefix inside the build tree, so a run starts clean and touches
# nothing of ~/.wine, and within a time limit. Exit status 77 (ctest's
# SKIP_RETURN_CODE) with a "skipped: ..." line when the cross compiler or
# Wine is missing, or Wine can't start.
set -uo pipefail

readonly SKIP=77
mode=${1:?mode: build, run, stop or compile}
source_dir=${2:?source folder}
build_dir=${3:?build folder}

export WINEPREFIX="$build_dir/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="  # no Mono or Gecko installer on a new prefix
unset DISPLAY WAYLAND_DISPLAY

skip() {
  echo "skipped: $*"
  exit "$SKIP"
}

find_wine() {
  local candidate
  for candidate in "$(command -v wine64 || true)" /usr/lib/wine/wine64 "$(command -v wine || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

find_wineserver() {
  local candidate
  for candidate in "$(command -v wineserver || true)" /usr/lib/wine/wineserver; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

# Wine can start when a trivial Windows program runs to its end.
wine_can_start() {
  timeout 300 "$wine" cmd.exe /c exit 0 >/dev/null 2>&1
}

case "$mode" in
  build)
    command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
      skip "no mingw-w64 cross compiler (Debian package g++-mingw-w64-x86-64-posix)"
    [ -f /usr/src/googletest/CMakeLists.txt ] || skip "no GoogleTest sources in /usr/src/googletest (package googletest)"
    cd "$source_dir" || exit 1
    if [ ! -f "$build_dir/build.ninja" ]; then
      cmake --preset windows || exit 1
    fi
    cmake --build --preset windows || exit 1
    rm -f "$build_dir/wine-ready"
    wine=$(find_wine) || skip "Wine can't start: no wine64 (Debian package wine64)"
    wine_can_start </dev/null || skip "Wine can't start ($wine with WINEPREFIX=$WINEPREFIX)"
    touch "$build_dir/wine-ready"
    echo "built $build_dir; Wine ready in $WINEPREFIX"
    ;;
  run)
    test_name=${4:?test executable}
    locale=${5:-en_US.UTF-8}
    filter=${6:-*}
    executable="$build_dir/tests/$test_name.exe"
    [ -f "$executable" ] || skip "the Windows build is not there ($executable)"
    [ -f "$build_dir/wine-ready" ] || skip "Wine can't start (see the windows.build test)"
    wine=$(find_wine) || skip "Wine can't start: no wine64"
    # Wine takes the ANSI code page from the locale. The output goes to a
    # file, not to ctest's pipe: a process that a test starts and that stays
    # (the explorer that opening a folder starts) would hold the pipe open,
    # and ctest would wait for it to close.
    output=$(mktemp "$build_dir/tests/$test_name.XXXXXX.log")
    LANG=$locale LC_ALL=$locale timeout 300 "$wine" "$executable" "--gtest_filter=$filter" >"$output" 2>&1 </dev/null
    status=$?
    cat "$output"
    rm -f "$output"
    [ "$status" -eq 124 ] && echo "$test_name.exe did not end within 300 s"
    exit "$status"
    ;;
  stop)
    [ -d "$WINEPREFIX" ] || skip "no Wine prefix to stop"
    wineserver=$(find_wineserver) || skip "no wineserver"
    # Ends the processes of this prefix only: the tests' own, and the
    # explorer that opening a folder starts.
    "$wineserver" -k >/dev/null 2>&1
    "$wineserver" -w >/dev/null 2>&1
    exit 0
    ;;
  compile)
    # Qt for Windows can't be built here, so the sources that need it are
    # only compiled (-fsyntax-only) against the host's Qt headers, which are
    # the same for every system but for their configuration.
    shift 3
    compiler=x86_64-w64-mingw32-g++-posix
    command -v "$compiler" >/dev/null || skip "no mingw-w64 cross compiler (Debian package g++-mingw-w64-x86-64-posix)"
    includes=(-I"$source_dir")
    for folder in "$@"; do includes+=(-I"$folder"); done
    status=0
    for source in "$source_dir"/platform/*_qt.cpp "$source_dir"/platform/*_win.cpp; do
      echo "compiling ${source#"$source_dir"/} for Windows"
      # -Wno-attributes: the host's Qt configuration declares nothing dllimport.
      "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Wno-attributes -DUNICODE -D_UNICODE \
        "${includes[@]}" "$source" || status=1
    done
    exit "$status"
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
