#!/usr/bin/env bash
# molvek-text sort side by side with GNU sort on the same 100 MB of words and
# short lines (one to three words of 1 to 9 letters of both cases a line):
#   molvek-text sort           on the CR LF file, as the panes hold it
#   LC_ALL=C sort -s -f        on its LF copy
# Both are stable and fold letter case, and both use several threads. Also
# checks that the two give the same order.
# usage: bench/compare_sort.sh [SIZE_MB]   (build first: ./test or cmake --build --preset default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/compare_lib.sh"
mb=${1:-100}

mkdir -p "$BENCH_DATA_DIR"
data="$BENCH_DATA_DIR/sort-words-$mb.txt"
if [ ! -s "$data" ]; then
  awk -v seed=42 -v target=$((mb * 1000000)) 'BEGIN {
    srand(seed); letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"; n = 0
    while (n < target) {
      words = int(rand() * 3) + 1; line = ""
      for (i = 0; i < words; i++) {
        len = int(rand() * 9) + 1; w = ""
        for (j = 0; j < len; j++) w = w substr(letters, int(rand() * 52) + 1, 1)
        line = (i ? line " " : "") w
      }
      printf "%s\r\n", line; n += length(line) + 2
    }
  }' > "$data.part" && mv "$data.part" "$data"
fi
lf=$(lf_copy "$data")

out="$BENCH_DATA_DIR/sort-out"
compare "sort" "LC_ALL=C sort -s -f" \
  "$MOLVEK_TEXT sort < $data > $out.molvek" \
  "LC_ALL=C sort -s -f $lf > $out.gnu"
if tr -d '\r' < "$out.molvek" | cmp -s - "$out.gnu"; then
  echo "same order"
else
  echo "the orders differ" >&2
  exit 1
fi
rm -f "$out.molvek" "$out.gnu"
