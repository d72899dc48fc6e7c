#!/usr/bin/env bash
# The Lines menu subcommands side by side with the tools a user would pick
# instead, on the same generated 100 MB text: molvek-text reads it in CR LF
# form, the peer in LF form. Before timing, each pair's results are checked
# to coincide (ours with its CRs removed against the peer's).
# usage: bench/compare_lines.sh [SIZE_MB]   (build first: ./test or cmake --build --preset default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/compare_lib.sh"
export LC_ALL=${BENCH_LOCALE:-C.UTF-8}   # the same letter case rules for both sides
mb=${1:-100}
crlf=$(bench_data "$mb" crlf lines)
lf=$(lf_copy "$crlf")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# same OURS PEER: fails unless both commands give the same lines.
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

pair "extract-lines-with kappa" "grep -iF kappa" "extract-lines-with kappa" "grep -iF kappa"
pair "extract-lines-with 'pi 77'" "grep -iF 'pi 77'" "extract-lines-with 'pi 77'" "grep -iF 'pi 77'"
pair "remove-lines-with kappa" "grep -viF kappa" "remove-lines-with kappa" "grep -viF kappa"
pair "remove-repeated-lines" "uniq" "remove-repeated-lines" "uniq"
pair "join-lines" "tr -d '\\\\r\\\\n'" "join-lines" "tr -d '\\r\\n'"
pair "interleave FILE" "paste -d '\\\\n' - FILE" "interleave $crlf" "paste -d '\\n' - $lf"
pair "prefix x" "sed 's/^/x/'" "prefix x" "sed 's/^/x/'"
pair "replace-all kappa KAPPA" "sed 's/kappa/KAPPA/g'" "replace-all kappa KAPPA" "sed 's/kappa/KAPPA/g'"
pair "replace-all --ignore-case" "sed 's/kappa/KAPPA/gI'" "replace-all --ignore-case kappa KAPPA" "sed 's/kappa/KAPPA/gI'"
# Regular expressions (molvek-text's PCRE2 against grep -E).
pair "extract-lines-matching kappa" "grep -E kappa" "extract-lines-matching kappa" "grep -E kappa"
pair "extract-lines-matching 'pi [0-9]+$'" "grep -E 'pi [0-9]+$'" "extract-lines-matching 'pi [0-9]+$'" \
  "grep -E 'pi [0-9]+$'"
pair "remove-lines-matching kappa" "grep -vE kappa" "remove-lines-matching kappa" "grep -vE kappa"

# Every repeated line removed, on words with many repeats; one column, on the
# lines with their spaces made TABs.
words_crlf=$(bench_data "$mb" crlf words)
words_lf=$(lf_copy "$words_crlf")
pair_on() {
  same "$MOLVEK_TEXT $3 < $5" "$4 < $6"
  compare "$1" "$2" "$MOLVEK_TEXT $3 < $5 > $scratch/out" "$4 < $6 > $scratch/out"
}
pair_on "remove-all-repeated-lines" "awk '!seen[\$0]++'" "remove-all-repeated-lines" "awk '!seen[\$0]++'" \
  "$words_crlf" "$words_lf"
pair_on "remove-all-repeated-lines --ignore-case" "awk '!seen[tolower(\$0)]++'" \
  "remove-all-repeated-lines --ignore-case" "awk '!seen[tolower(\$0)]++'" "$words_crlf" "$words_lf"
tr ' ' '\t' < "$crlf" > "$scratch/tab.crlf"
tr ' ' '\t' < "$lf" > "$scratch/tab.lf"
pair_on "extract-column 3" "cut -f 3" "extract-column 3" "cut -f 3" "$scratch/tab.crlf" "$scratch/tab.lf"
