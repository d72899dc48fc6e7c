#!/usr/bin/env bash
# molvek-text's line operations, letter case, sort, find and files side by side
# with their peers, each pair pinned to the same cores with taskset: one
# core, then all of them. Two texts of SIZE_MB: short lines of 1 to 12 words
# ("lines") and lines of 0 to 120 characters with about one word in twenty
# accented ("long"). molvek-text reads the CR LF form, a line peer the LF
# form; both write to files. Each pair runs BENCH_ROUNDS times alternately
# (default 3); the table shows the ratio of the medians, ours / peer (below 1:
# molvek-text was faster), and molvek-text's peak resident memory per byte of
# text (from /usr/bin/time, one core).
# usage: bench/compare_speed.sh [SIZE_MB]   (build first: ./test or cmake --build --preset default)
#        BENCH_ONLY='read-file|count' bench/compare_speed.sh   # only the rows whose command matches
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BENCH_ROUNDS=${BENCH_ROUNDS:-3}
source "$here/compare_lib.sh"
export LC_ALL=${BENCH_LOCALE:-C.UTF-8}   # the same letter case rules for both sides
mb=${1:-100}
cores=$(nproc)
one_core=${BENCH_CORE:-$((cores - 1))}
all_cores="0-$((cores - 1))"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# cp1252_copy FILE -> the same text as an old file from Windows holds it
cp1252_copy() {
  local f="${1%.txt}.cp1252.txt"
  [ -s "$f" ] || { iconv -f UTF-8 -t CP1252 "$1" > "$f.part" && mv "$f.part" "$f"; }
  echo "$f"
}

# median_ms CPUS COMMAND...: the median of BENCH_ROUNDS wall times; the
# commands given are run in turn each round, so both see the same load.
declare -a times_ours times_peer
time_pair() {
  local cpus=$1 ours=$2 peer=$3 i start
  times_ours=() times_peer=()
  taskset -c "$cpus" bash -c "$ours" > /dev/null 2>&1 || true   # warm the page cache
  taskset -c "$cpus" bash -c "$peer" > /dev/null 2>&1 || true
  for ((i = 0; i < BENCH_ROUNDS; i++)); do
    start=$(date +%s%N); taskset -c "$cpus" bash -c "$ours" > /dev/null 2>&1 || true
    times_ours+=($(($(date +%s%N) - start)))
    start=$(date +%s%N); taskset -c "$cpus" bash -c "$peer" > /dev/null 2>&1 || true
    times_peer+=($(($(date +%s%N) - start)))
  done
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() {
  time_pair "$1" "$2" "$3"
  awk -v a="$(median "${times_ours[@]}")" -v b="$(median "${times_peer[@]}")" \
    'BEGIN { printf "%5.2f (%4.0f / %4.0f ms)", a / b, a / 1e6, b / 1e6 }'
}
# peak_per_byte COMMAND SIZE: molvek-text's peak resident bytes per byte of text
peak_per_byte() {
  local kb
  /usr/bin/time -o "$scratch/peak" -f "%M" taskset -c "$one_core" bash -c "$1" > /dev/null 2>&1 || true
  kb=$(tail -1 "$scratch/peak")
  awk -v k="$kb" -v s="$2" 'BEGIN { printf "%4.2f", k * 1024 / s }'
}

# row TEXT_NAME COMMAND PEER OUR_SHELL PEER_SHELL
row() {
  local size
  [[ -z ${BENCH_ONLY:-} || $2 =~ $BENCH_ONLY ]] || return 0
  size=$(stat -c %s "$crlf")
  printf '| %-5s | %-38s | %-30s | %s | %s | %s |\n' "$1" "$2" "$3" \
    "$(ratio "$one_core" "$4" "$5")" "$(ratio "$all_cores" "$4" "$5")" "$(peak_per_byte "$4" "$size")"
}

echo "molvek-text: $MOLVEK_TEXT; $cores cores (one core: $one_core); load: $(cut -d ' ' -f 1-3 /proc/loadavg)"
printf '| %-5s | %-38s | %-30s | %-24s | %-24s | %s |\n' text command peer "1 core" "all cores" "peak B/B"
for kind in lines long; do
  crlf=$(bench_data "$mb" crlf "$kind")
  lf=$(lf_copy "$crlf")
  cp1252=$(cp1252_copy "$crlf")
  out="$scratch/out" peer_out="$scratch/peer"
  m=$MOLVEK_TEXT
  row "$kind" "count-lines" "wc -l" "$m count-lines < $crlf > $out" "wc -l < $crlf > $peer_out"
  row "$kind" "remove-repeated-lines" "uniq" "$m remove-repeated-lines < $crlf > $out" "uniq < $lf > $peer_out"
  row "$kind" "prefix x" "sed 's/^/x/'" "$m prefix x < $crlf > $out" "sed 's/^/x/' < $lf > $peer_out"
  row "$kind" "number-lines" "nl -ba" "$m number-lines < $crlf > $out" "nl -ba < $lf > $peer_out"
  row "$kind" "remove-lines-with kappa" "grep -viF kappa" "$m remove-lines-with kappa < $crlf > $out" \
    "grep -viF kappa < $lf > $peer_out"
  row "$kind" "interleave FILE" "paste -d '\\n' - FILE" "$m interleave $crlf < $crlf > $out" \
    "paste -d '\\n' - $lf < $lf > $peer_out"
  row "$kind" "odd-lines" "sed -n 'p;n'" "$m odd-lines < $crlf > $out" "sed -n 'p;n' < $lf > $peer_out"
  row "$kind" "remove-empty-lines" "cat -s" "$m remove-empty-lines < $crlf > $out" "cat -s < $lf > $peer_out"
  row "$kind" "line-to-column" "sed 's/separators/\\n/g'" "$m line-to-column < $crlf > $out" \
    "sed 's/separators/\\n/g' < $lf > $peer_out"
  row "$kind" "upper" "tr a-z A-Z" "$m upper < $crlf > $out" "tr a-z A-Z < $crlf > $peer_out"
  row "$kind" "lower" "tr A-Z a-z" "$m lower < $crlf > $out" "tr A-Z a-z < $crlf > $peer_out"
  row "$kind" "find Omega (absent)" "grep -Fbo -m1 Omega" "$m find Omega < $crlf > $out" \
    "grep -Fbo -m1 Omega < $crlf > $peer_out"
  row "$kind" "sort" "LC_ALL=C sort -s -f" "$m sort < $crlf > $out" "LC_ALL=C sort -s -f < $lf > $peer_out"
  row "$kind" "read-file (UTF-8)" "cat FILE" "$m read-file $crlf > $out" "cat $crlf > $peer_out"
  row "$kind" "write-file (UTF-8)" "cat, sync FILE" "$m write-file $out < $crlf" \
    "cat < $crlf > $peer_out; sync $peer_out"
  row "$kind" "read-file (Windows-1252)" "cat FILE" "$m read-file $cp1252 > $out" "cat $cp1252 > $peer_out"
  row "$kind" "write-file (Windows-1252)" "cat, sync FILE" "$m write-file $out < $cp1252" \
    "cat < $cp1252 > $peer_out; sync $peer_out"
done
