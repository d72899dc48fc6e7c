#!/usr/bin/env bash
# molvek-text sort beside LC_ALL=C sort -s -f on a given set of cores: the
# words file of compare_sort.sh and the `lines` and `long` texts of
# compare_speed.sh (BENCH_MB, 100 by default; the words file only at 100),
# and the lines text sorted in blocks of three lines (`--lines 3`, beside the
# same GNU sort of its lines: GNU sort has no blocks), both pinned with
# taskset to one core (2), four (0-3) and all, outputs to files; the median
# of BENCH_ROUNDS runs of each, run alternately, and the peak memory of each
# per byte of text (GNU time). With MOLVEK_BEFORE=path/to/an/older/molvek-text
# it times that one too and checks that both wrote the same bytes.
# usage: bench/compare_sort_cores.sh [CORES...]   (default: 2 0-3 0-<last>)
#        BENCH_MB=1000 BENCH_ROUNDS=1 bench/compare_sort_cores.sh 0-3
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BENCH_ROUNDS=${BENCH_ROUNDS:-3}
source "$here/compare_lib.sh"
export LC_ALL=C.UTF-8
before=${MOLVEK_BEFORE:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mb=${BENCH_MB:-100}
kinds=(lines blocks long)
if [ "$mb" = 100 ]; then
  [ -s "$BENCH_DATA_DIR/sort-words-100.txt" ] || { echo "run bench/compare_sort.sh first (it makes the words file)" >&2; exit 1; }
  kinds=(words "${kinds[@]}")
fi
cores=("$@")
[ ${#cores[@]} -gt 0 ] || cores=(2 0-3 "0-$(($(nproc) - 1))")

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ms() { local start; start=$(date +%s%N); taskset -c "$1" bash -c "$2" > /dev/null 2>&1; echo $((($(date +%s%N) - start) / 1000000)); }
peak() { /usr/bin/time -o "$scratch/peak" -f "%M" taskset -c "$1" bash -c "$2" > /dev/null 2>&1; cat "$scratch/peak"; }

for cpus in "${cores[@]}"; do
  for kind in "${kinds[@]}"; do
    options=""
    case $kind in
      words) crlf=$BENCH_DATA_DIR/sort-words-100.txt ;;
      blocks) crlf=$(bench_data "$mb" crlf lines) options="--lines 3" ;;
      *) crlf=$(bench_data "$mb" crlf $kind) ;;
    esac
    lf=$(lf_copy "$crlf")
    ours="$MOLVEK_TEXT sort $options < $crlf > $scratch/ours"
    peer="LC_ALL=C sort -s -f $lf > $scratch/peer"
    old="$before sort $options < $crlf > $scratch/before"
    a=() b=() c=()
    for ((i = 0; i < BENCH_ROUNDS; i++)); do
      a+=("$(ms "$cpus" "$ours")")
      c+=("$(ms "$cpus" "$peer")")
      [ -z "$before" ] || b+=("$(ms "$cpus" "$old")")
    done
    size=$(stat -c %s "$crlf")
    line=$(awk -v k=$kind -v c="$cpus" -v a="$(median "${a[@]}")" -v p="$(median "${c[@]}")" \
      -v m="$(peak "$cpus" "$ours")" -v g="$(peak "$cpus" "$peer")" -v s="$size" \
      'BEGIN { printf "%-6s cores %-6s ours %5d ms  sort %5d ms  ratio %.2f  peak B/B ours %.2f sort %.2f", k, c, a, p, a / p, m * 1024 / s, g * 1024 / s }')
    if [ -n "$before" ]; then
      cmp -s "$scratch/ours" "$scratch/before" && same="same bytes" || same="THE OUTPUTS DIFFER"
      line+=$(awk -v b="$(median "${b[@]}")" -v p="$(median "${c[@]}")" -v m="$(peak "$cpus" "$old")" -v s="$size" \
        'BEGIN { printf "  before %5d ms ratio %.2f peak %.2f", b, b / p, m * 1024 / s }')
      line+="  $same"
    fi
    echo "$line"
  done
done
echo "load: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) cores"
