# Shared by bench/compare_*.sh: generated data, and timing two commands side
# by side, alternating, so that both see the same machine load.
MOLVEK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
MOLVEK_TEXT=${MOLVEK_TEXT:-$MOLVEK_ROOT/build/bin/molvek-text}
BENCH_DATA_DIR=${BENCH_DATA_DIR:-${TMPDIR:-/tmp}/molvek-bench}
BENCH_ROUNDS=${BENCH_ROUNDS:-5}
if [ ! -x "$MOLVEK_TEXT" ]; then
  echo "no $MOLVEK_TEXT: build first (./test or cmake --build --preset default)" >&2
  exit 1
fi

# bench_data SIZE_MB crlf|lf lines|words -> path of a cached generated file
bench_data() {
  mkdir -p "$BENCH_DATA_DIR"
  local f="$BENCH_DATA_DIR/text-$1-$2-$3.txt"
  if [ ! -s "$f" ]; then
    command -v python3 > /dev/null || { echo "generating the data needs python3 (Debian package python3)" >&2; return 1; }
    python3 "$MOLVEK_ROOT/bench/gen_text.py" "$1" "$2" "$3" > "$f.part" && mv "$f.part" "$f"
  fi
  echo "$f"
}

# lf_copy FILE -> the same text with LF line ends
lf_copy() {
  local f="${1%.txt}.lf.txt"
  [ -s "$f" ] || { tr -d '\r' < "$1" > "$f.part" && mv "$f.part" "$f"; }
  echo "$f"
}

_nanoseconds() {
  local start end
  start=$(date +%s%N)
  bash -c "$1"
  end=$(date +%s%N)
  echo $((end - start))
}

# compare NAME PEER_NAME OUR_COMMAND PEER_COMMAND: best of BENCH_ROUNDS each,
# run alternately; prints both times and the ratio ours / peer.
compare() {
  local best_ours=0 best_peer=0 t i
  bash -c "$3"; bash -c "$4"   # warm the page cache
  for ((i = 0; i < BENCH_ROUNDS; i++)); do
    t=$(_nanoseconds "$3"); { [ "$best_ours" -eq 0 ] || [ "$t" -lt "$best_ours" ]; } && best_ours=$t
    t=$(_nanoseconds "$4"); { [ "$best_peer" -eq 0 ] || [ "$t" -lt "$best_peer" ]; } && best_peer=$t
  done
  awk -v a="$best_ours" -v b="$best_peer" -v n="molvek-text $1" -v p="$2" \
    'BEGIN { printf "%-30s %8.3f s   %-24s %8.3f s   ratio %5.2f\n", n, a / 1e9, p, b / 1e9, a / b }'
}
