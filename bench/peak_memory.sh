#!/usr/bin/env bash
# The peak memory of each molvek-text operation per byte of its text: GNU
# time's maximum resident set size of the whole process (the program, its
# buffers and the text as read included) over the size of the source file,
# for each size given (the generated text of short CR LF lines, as
# bench/compare_speed.sh uses), the output written to a file.
#
# usage: bench/peak_memory.sh [OPERATION...]      (default: every operation of cli_operations.sh)
#        BENCH_SIZES="100 1000" bench/peak_memory.sh sort
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/compare_lib.sh"
source "$here/cli_operations.sh"
[ $# -gt 0 ] && operations=("$@")
sizes=(${BENCH_SIZES:-100 1000})
out="$BENCH_DATA_DIR/peak-out"

texts=()
for size in "${sizes[@]}"; do texts+=("$(bench_data "$size" crlf lines)"); done

printf "%-44s" "operation"
for size in "${sizes[@]}"; do printf " %10s" "${size} MB"; done
printf "\n"
for op in "${operations[@]}"; do
  printf "%-44s" "$op"
  for text in "${texts[@]}"; do
    cmd=${op//FILE/$text}
    case "$cmd" in
      read-file*) cmd="$MOLVEK_TEXT ${cmd//PATH/$text} > $out" ;;
      write-file*) cmd="$MOLVEK_TEXT ${cmd//OUT/$out} < $text" ;;
      *) cmd="$MOLVEK_TEXT $cmd $text > $out" ;;
    esac
    kb=$( { /usr/bin/time -f "%M" bash -c "$cmd 2> /dev/null || [ \$? -eq 1 ]"; } 2>&1 | tail -1)
    awk -v kb="$kb" -v bytes="$(stat -c %s "$text")" 'BEGIN { printf " %10.2f", kb * 1024 / bytes }'
  done
  printf "\n"
done
rm -f "$out"
