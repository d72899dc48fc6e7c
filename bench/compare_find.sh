#!/usr/bin/env bash
# molvek-text find side by side with grep -F on the same 100 MB CR LF file, for a
# word that isn't there (the whole text is searched), case-sensitive and not.
# usage: bench/compare_find.sh [SIZE_MB]   (build first: ./test or cmake --build --preset default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/compare_lib.sh"
mb=${1:-100}
data=$(bench_data "$mb" crlf lines)
compare "find --match-case" "grep -F -c" \
  "$MOLVEK_TEXT find Omega --match-case < $data > /dev/null 2>&1 || true" \
  "grep -F -c Omega < $data > /dev/null || true"
compare "find" "grep -i -F -c" \
  "$MOLVEK_TEXT find Omega < $data > /dev/null 2>&1 || true" \
  "grep -i -F -c Omega < $data > /dev/null || true"
