#!/usr/bin/env bash
# Regular-expression extraction side by side with grep -E, on the same
# generated text: molvek-text reads it in CR LF form, grep in LF form. Before
# timing, each pair's results are checked to coincide (ours with its CRs
# removed against grep's).
# usage: bench/compare_regex.sh [SIZE_MB]   (build first: ./test or cmake --build --preset default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/compare_lib.sh"
export LC_ALL=${BENCH_LOCALE:-C.UTF-8}
mb=${1:-100}
crlf=$(bench_data "$mb" crlf lines)
lf=$(lf_copy "$crlf")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

same() {
  bash -c "$1" | tr -d '\r' > "$scratch/ours"
  bash -c "$2" > "$scratch/peer"
  if ! cmp -s "$scratch/ours" "$scratch/peer"; then
    echo "results differ: $1 / $2" >&2
    exit 1
  fi
}

# pair NAME PEER_NAME OUR_ARGS PEER_COMMAND_ON_LF_INPUT
pair() {
  same "$MOLVEK_TEXT $3 < $crlf" "$4 < $lf"
  compare "$1" "$2" "$MOLVEK_TEXT $3 < $crlf > $scratch/out" "$4 < $lf > $scratch/out"
}

pair "extract-lines-matching kappa" "grep -E kappa" "extract-lines-matching kappa" "grep -E kappa"
pair "extract-lines-matching 'pi [0-9]+$'" "grep -E 'pi [0-9]+$'" "extract-lines-matching 'pi [0-9]+$'" \
  "grep -E 'pi [0-9]+$'"
pair "remove-lines-matching kappa" "grep -vE kappa" "remove-lines-matching kappa" "grep -vE kappa"
