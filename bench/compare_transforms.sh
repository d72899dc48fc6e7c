#!/usr/bin/env bash
# molvek-text upper side by side with tr a-z A-Z, and number-lines with nl -ba
# (on the LF form of the same text), on one generated 100 MB CR LF file.
# usage: bench/compare_transforms.sh [SIZE_MB]   (build first: ./test or cmake --build --preset default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/compare_lib.sh"
mb=${1:-100}
data=$(bench_data "$mb" crlf lines)
lf=$(lf_copy "$data")
export LC_ALL=C.UTF-8
compare "upper" "tr a-z A-Z" \
  "$MOLVEK_TEXT upper < $data > /dev/null" \
  "tr a-z A-Z < $data > /dev/null"
compare "number-lines" "nl -ba (LF)" \
  "$MOLVEK_TEXT number-lines < $data > /dev/null" \
  "nl -ba < $lf > /dev/null"
