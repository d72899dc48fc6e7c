#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted as .clang-format says; lists
# the places. Skipped (77) without clang-format or outside a git checkout.
# usage: check_format.sh SOURCE
set -u
readonly SKIP=77
source_dir=${1:?source folder}

command -v clang-format >/dev/null || { echo "skipped: no clang-format (Debian package clang-format)"; exit "$SKIP"; }
cd "$source_dir" || exit 1
files=$(git ls-files -- '*.cpp' '*.h' 2>/dev/null) || { echo "skipped: $source_dir is not a git checkout"; exit "$SKIP"; }
[ -n "$files" ] || { echo "FAIL: git lists no C++ file in $source_dir"; exit 1; }

printf '%s\n' "$files" | xargs -d '\n' clang-format --dry-run -Werror
status=$?
[ "$status" -eq 0 ] && echo "ok: $(printf '%s\n' "$files" | wc -l) files formatted ($(clang-format --version))"
exit "$status"
