#!/usr/bin/env bash
# Compiles platform/'s sources that need Qt or Windows for Windows, against
# the host's Qt headers, without linking: Qt for Windows can't be built here,
# and the headers are the same for every system but for their configuration.
# Exit status 77 (skipped) without the cross compiler or the Qt headers.
# usage: compile_qt_sources.sh COMPILER SOURCE QT_INCLUDE_FOLDERS...
set -uo pipefail
readonly SKIP=77
compiler=${1:?cross compiler}
source_dir=${2:?source folder}
shift 2

command -v "$compiler" >/dev/null || { echo "skipped: no cross compiler $compiler"; exit "$SKIP"; }
includes=(-I"$source_dir")
qt_found=no
for folder in "$@"; do
  includes+=(-I"$folder")
  [ -f "$folder/QtCore/qglobal.h" ] && qt_found=yes
done
[ "$qt_found" = yes ] || { echo "skipped: no Qt 6 headers (Debian package qt6-base-dev)"; exit "$SKIP"; }

status=0
for source in "$source_dir"/platform/*_qt.cpp "$source_dir"/platform/*_win.cpp; do
  echo "compiling ${source#"$source_dir"/} for Windows"
  # -Wno-attributes: the host's Qt configuration declares nothing dllimport.
  "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Wno-attributes -DUNICODE -D_UNICODE \
    "${includes[@]}" "$source" || status=1
done
exit "$status"
