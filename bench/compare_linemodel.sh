#!/usr/bin/env bash
# molvek-text count-lines side by side with wc -l on the same 100 MB CR LF file.
# usage: bench/compare_linemodel.sh [SIZE_MB]   (build first: ./test or cmake --build --preset default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/compare_lib.sh"
mb=${1:-100}
data=$(bench_data "$mb" crlf lines)
compare "count-lines" "wc -l" \
  "$MOLVEK_TEXT count-lines < $data > /dev/null" \
  "wc -l < $data > /dev/null"
