#!/usr/bin/env bash
# The Windows build's CMAKE_CROSSCOMPILING_EMULATOR: runs a Windows program
# under Wine, so that ctest runs the tests of build-windows/ as they are.
#
#   wine_emulator.sh PROGRAM.exe [ARGUMENTS...]   run PROGRAM under Wine
#   wine_emulator.sh --prepare                    make WINEPREFIX ready (the tests' fixture)
#   wine_emulator.sh --stop                       stop the Wine processes of WINEPREFIX
#
# Wine runs headless (no DISPLAY, so no window can wait for a click), with
# its own prefix: WINEPREFIX, by default wine-prefix/ in the build tree that
# holds PROGRAM, so that a run touches nothing of ~/.wine. Wine takes the
# ANSI code page from the locale (LANG and LC_ALL). Exit status 77 (ctest's
# SKIP_RETURN_CODE) with a "skipped: ..." line when there is no Wine or Wine
# can't start.
set -uo pipefail

readonly SKIP=77
# What --prepare found, kept in the prefix: runs skip at once where Wine can't start.
readonly READY_MARK=molvek-ready
readonly FAILED_MARK=molvek-cannot-start
readonly TIME_LIMIT=300

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="  # no Mono or Gecko installer on a new prefix
unset DISPLAY WAYLAND_DISPLAY

skip() {
  echo "skipped: $*"
  exit "$SKIP"
}

first_program() {
  local candidate
  for candidate in "$@"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

find_wine() { first_program "$(command -v wine64 || true)" /usr/lib/wine/wine64 "$(command -v wine || true)"; }
find_wineserver() { first_program "$(command -v wineserver || true)" /usr/lib/wine/wineserver; }

# The build tree that holds a program: the nearest folder above it with a CMakeCache.txt.
build_tree_of() {
  local folder
  folder=$(cd "$(dirname "$1")" && pwd) || return 1
  while [ "$folder" != / ]; do
    [ -f "$folder/CMakeCache.txt" ] && { echo "$folder"; return 0; }
    folder=$(dirname "$folder")
  done
  return 1
}

# Wine can start when a trivial Windows program runs to its end in the prefix.
prepare_prefix() {
  local wine
  wine=$(find_wine) || skip "no wine64 (Debian package wine64)"
  rm -f "$WINEPREFIX/$READY_MARK" "$WINEPREFIX/$FAILED_MARK"
  if ! timeout "$TIME_LIMIT" "$wine" cmd.exe /c exit 0 </dev/null >/dev/null 2>&1; then
    mkdir -p "$WINEPREFIX" && touch "$WINEPREFIX/$FAILED_MARK"
    skip "Wine can't start ($wine with WINEPREFIX=$WINEPREFIX)"
  fi
  touch "$WINEPREFIX/$READY_MARK"
}

stop_prefix() {
  local wineserver
  [ -d "$WINEPREFIX" ] || skip "no Wine prefix to stop ($WINEPREFIX)"
  wineserver=$(find_wineserver) || skip "no wineserver"
  # Ends the processes of this prefix only: the tests' own, and the explorer
  # that opening a folder starts.
  "$wineserver" -k >/dev/null 2>&1
  "$wineserver" -w >/dev/null 2>&1
  return 0
}

# The output goes to a file, not to ctest's pipe: a process that the program
# starts and that stays (the explorer that opening a folder starts) would
# hold the pipe open, and ctest would wait for it to close.
run_program() {
  local wine program=$1 output status
  shift
  [ -f "$program" ] || { echo "no program $program"; exit 1; }
  wine=$(find_wine) || skip "no wine64 (Debian package wine64)"
  [ -f "$WINEPREFIX/$FAILED_MARK" ] && skip "Wine can't start (see wine_emulator.sh --prepare)"
  [ -f "$WINEPREFIX/$READY_MARK" ] || (prepare_prefix) >/dev/null || skip "Wine can't start (WINEPREFIX=$WINEPREFIX)"
  output=$(mktemp "${TMPDIR:-/tmp}/wine-output.XXXXXX")
  timeout "$TIME_LIMIT" "$wine" "$program" "$@" >"$output" 2>&1 </dev/null
  status=$?
  cat "$output"
  rm -f "$output"
  [ "$status" -eq 124 ] && echo "$(basename "$program") did not end within $TIME_LIMIT s"
  return "$status"
}

case "${1:?usage: wine_emulator.sh PROGRAM [ARGUMENTS...] | --prepare | --stop}" in
  --prepare | --stop)
    [ -n "${WINEPREFIX:-}" ] || { echo "$1 needs WINEPREFIX" >&2; exit 2; }
    if [ "$1" = --prepare ]; then
      prepare_prefix
      echo "Wine ready in $WINEPREFIX"
    else
      stop_prefix
    fi
    ;;
  *)
    if [ -z "${WINEPREFIX:-}" ]; then
      tree=$(build_tree_of "$1") || { echo "no build tree holds $1; set WINEPREFIX" >&2; exit 2; }
      export WINEPREFIX="$tree/wine-prefix"
    fi
    run_program "$@"
    ;;
esac
