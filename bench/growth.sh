#!/usr/bin/env bash
# How the time of each molvek-text operation grows with its text: the input
# doubled from 25 to 400 MB (CR LF lines of 0 to 8 words, cut at a line end
# from one generated file), each size timed best of BENCH_ROUNDS (2 by
# default), the output written to a file. Prints, for each operation, the
# time at the smallest size and the ratio of each doubling: about 2.0 for a
# linear cost, and for sort about 2.0 to 2.2 (n log n: 2 (log 2n) / (log n)).
# The last column is the peak memory of the largest run per byte of its
# text (GNU time's maximum resident set size).
#
# usage: bench/growth.sh [OPERATION...]   (default: every operation below)
#        BENCH_SIZES="25 50 100 200 400" BENCH_ROUNDS=2 bench/growth.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BENCH_ROUNDS=${BENCH_ROUNDS:-2}
source "$here/compare_lib.sh"
sizes=(${BENCH_SIZES:-25 50 100 200 400})
largest=${sizes[${#sizes[@]} - 1]}

source "$here/cli_operations.sh"
[ $# -gt 0 ] && operations=("$@")

mkdir -p "$BENCH_DATA_DIR"
whole=$(bench_data "$largest" crlf lines)
# The text of SIZE MB: the first SIZE MB of the whole, cut after the last CR LF.
piece() {
  local f="$BENCH_DATA_DIR/growth-$1.txt"
  if [ ! -s "$f" ]; then
    head -c $(($1 * 1000000)) "$whole" | python3 -c '
import sys
data = sys.stdin.buffer.read()
sys.stdout.buffer.write(data[: data.rfind(b"\r\n") + 2])' > "$f.part" && mv "$f.part" "$f"
  fi
  echo "$f"
}

out="$BENCH_DATA_DIR/growth-out"
# best_time COMMAND -> the best of BENCH_ROUNDS in nanoseconds
best_time() {
  local best=0 t i
  for ((i = 0; i < BENCH_ROUNDS; i++)); do
    t=$(_nanoseconds "$1")
    { [ "$best" -eq 0 ] || [ "$t" -lt "$best" ]; } && best=$t
  done
  echo "$best"
}

# command_for OPERATION SIZE -> the shell command that runs it on the text of SIZE MB
command_for() {
  local op=$1 text
  text=$(piece "$2")
  op=${op//FILE/$text}
  case "$op" in
    read-file*) echo "$MOLVEK_TEXT ${op//PATH/$text} > $out 2> $out.err" ;;
    write-file*) echo "$MOLVEK_TEXT ${op//OUT/$out} < $text 2> $out.err" ;;
    *) echo "$MOLVEK_TEXT $op $text > $out 2> $out.err" ;;
  esac
}

header="operation"
printf "%-44s %9s" "$header" "${sizes[0]} MB"
for ((i = 1; i < ${#sizes[@]}; i++)); do printf " %9s" "x${sizes[$i]}/${sizes[$((i - 1))]}"; done
printf " %12s\n" "B/B at ${largest}"
for op in "${operations[@]}"; do
  previous=0
  printf "%-44s" "$op"
  for size in "${sizes[@]}"; do
    cmd=$(command_for "$op" "$size")
    bash -c "$cmd" || [ $? -eq 1 ]  # warm the cache; 1 is "nothing found"
    t=$(best_time "$cmd || [ \$? -eq 1 ]")
    if [ "$previous" -eq 0 ]; then
      awk -v t="$t" 'BEGIN { printf " %8.3fs", t / 1e9 }'
    else
      awk -v t="$t" -v p="$previous" 'BEGIN { printf " %9.2f", t / p }'
    fi
    previous=$t
  done
  text=$(piece "$largest")
  kb=$( { /usr/bin/time -f "%M" bash -c "$(command_for "$op" "$largest") || [ \$? -eq 1 ]" ; } 2>&1 >/dev/null | tail -1)
  awk -v kb="$kb" -v bytes="$(stat -c %s "$text")" 'BEGIN { printf " %12.2f\n", kb * 1024 / bytes }'
done
rm -f "$out" "$out.err"
