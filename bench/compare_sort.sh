#!/usr/bin/env bash
# molvek-text sort beside GNU sort on the same 100 MB of words and short lines:
#   molvek-text sort            < words.crlf   (CR LF lines, as the panes hold them)
#   LC_ALL=C sort -s -f           words.lf     (the same lines with LF ends)
# Both are stable and fold letter case; GNU sort uses several threads, and so
# does molvek-text. Prints the median of RUNS wall times of each and their
# ratio (molvek-text / sort; at most 1.0 is the target), and checks that both
# gave the same order.
#
# usage: bench/compare_sort.sh [RUNS]   (MOLVEK_TEXT=path overrides the program,
#                                        MOLVEK_BENCH_DIR the data folder)
set -euo pipefail

runs=${1:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
program=${MOLVEK_TEXT:-$root/build/bin/molvek-text}
data=${MOLVEK_BENCH_DIR:-${TMPDIR:-/tmp}/molvek-bench}
[ -x "$program" ] || { echo "no molvek-text at $program: build first" >&2; exit 1; }
mkdir -p "$data"

# 100 MB of lines of one to three words of 1 to 9 letters of both cases, the
# same every time (fixed seed).
if [ ! -s "$data/words.crlf" ]; then
  echo "making $data/words.crlf ..." >&2
  awk -v seed=42 -v target=100000000 'BEGIN {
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
  }' > "$data/words.crlf"
  tr -d '\r' < "$data/words.crlf" > "$data/words.lf"
fi

seconds() {  # runs "$@", prints its wall time in seconds
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

molvek_times=() gnu_times=()
for ((i = 0; i < runs; i++)); do
  molvek_times+=("$(seconds sh -c '"$0" sort < "$1" > "$2"' "$program" "$data/words.crlf" "$data/molvek.out")")
  gnu_times+=("$(seconds env LC_ALL=C sort -s -f -o "$data/gnu.out" "$data/words.lf")")
done

if tr -d '\r' < "$data/molvek.out" | cmp -s - "$data/gnu.out"; then same="same order"; else same="ORDER DIFFERS"; fi
m=$(printf '%s\n' "${molvek_times[@]}" | median)
g=$(printf '%s\n' "${gnu_times[@]}" | median)
lines=$(wc -l < "$data/words.lf")
echo "sort of $(($(stat -c %s "$data/words.crlf") / 1000000)) MB, $lines lines, median of $runs runs ($same):"
echo "  molvek-text sort         ${m} s   (runs: ${molvek_times[*]})"
echo "  LC_ALL=C sort -s -f      ${g} s   (runs: ${gnu_times[*]})"
awk -v m="$m" -v g="$g" 'BEGIN { printf "  ratio molvek-text / sort  %.2f\n", m / g }'
rm -f "$data/molvek.out" "$data/gnu.out"
[ "$same" = "same order" ]
