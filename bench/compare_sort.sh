#!/usr/bin/env bash
# molvek-text sort side by side with GNU sort on the same 100 MB of words and
# short lines (one to three words of 1 to 9 letters of both cases a line):
#   molvek-text sort           on the CR LF file, as the panes hold it
#   LC_ALL=C sort -s -f        on its LF copy
# Both are stable and fold letter case, and both use several threads. Then the
# other orders, each on its own 100 MB of lower-case lines (where GNU sort
# defines the same order as ours):
#   sort --order natural      against  LC_ALL=C sort -s -V        (words and numbers)
#   sort --order numeric      against  LC_ALL=C sort -s -n        (signed decimal numbers first)
#   sort --key 2              against  LC_ALL=C sort -s -t TAB -k 2,2   (three TAB fields)
# Each run checks that the two give the same order. Last, the locale order on
# the words file:
#   sort --order locale       against  sort -s in the same locale
# with LC_ALL=en_US.UTF-8 where the C library has that locale, else C.UTF-8
# (then ours collates by ICU's root order, GNU sort by code point: the same
# work for us, less for it). The orders of ICU and of the C library differ in
# details, so this row checks nothing but times.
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

# same_order NAME: the CR LF result of ours and the LF result of the peer hold the same lines in the same order.
same_order() {
  if tr -d '\r' < "$out.molvek" | cmp -s - "$out.gnu"; then
    echo "same order ($1)"
  else
    echo "the orders differ ($1)" >&2
    exit 1
  fi
  rm -f "$out.molvek" "$out.gnu"
}

compare "sort" "LC_ALL=C sort -s -f" \
  "$MOLVEK_TEXT sort < $data > $out.molvek" \
  "LC_ALL=C sort -s -f $lf > $out.gnu"
same_order exact

# generated KIND: 100 MB of CR LF lines of one kind, cached.
generated() {
  local f="$BENCH_DATA_DIR/sort-$1-$mb.txt"
  if [ ! -s "$f" ]; then
    awk -v seed=7 -v kind="$1" -v target=$((mb * 1000000)) '
      function word(n,   w, j) { w = ""; for (j = 0; j < n; j++) w = w substr("abcdefghijklmnopqrstuvwxyz", int(rand() * 26) + 1, 1); return w }
      # no 0: GNU sort -V counts a missing number as 0, so "a" and "a0" tie there
      function number() { return 1 + int(rand() * (rand() < 0.5 ? 100 : 1000000)) }
      BEGIN {
        srand(seed); n = 0
        while (n < target) {
          if (kind == "natural") line = word(int(rand() * 3) + 1) number() word(int(rand() * 2)) (rand() < 0.5 ? number() : "")
          else if (kind == "numeric") line = (rand() < 0.3 ? "-" : "") number() (rand() < 0.5 ? "." number() : "") " " word(5)
          else line = word(int(rand() * 4) + 1) "\t" word(int(rand() * 3) + 1) (rand() < 0.9 ? "\t" word(8) : "")
          printf "%s\r\n", line; n += length(line) + 2
        }
      }' > "$f.part" && mv "$f.part" "$f"
  fi
  echo "$f"
}

for kind in natural numeric key; do
  data=$(generated $kind)
  lf=$(lf_copy "$data")
  case $kind in
    natural) ours="sort --order natural"; peer="sort -s -V" ;;
    numeric) ours="sort --order numeric"; peer="sort -s -n" ;;
    key) ours="sort --key 2"; peer="sort -s -t \$'\\t' -k 2,2" ;;  # bash -c reads the TAB
  esac
  compare "$ours" "LC_ALL=C $peer" \
    "$MOLVEK_TEXT $ours < $data > $out.molvek" \
    "LC_ALL=C $peer $lf > $out.gnu"
  same_order $kind
done

locale_name=C.UTF-8
locale -a 2>/dev/null | grep -qixE 'en_US\.utf-?8' && locale_name=en_US.UTF-8
echo "locale order in $locale_name"
data="$BENCH_DATA_DIR/sort-words-$mb.txt"
lf=$(lf_copy "$data")
compare "sort --order locale" "sort -s ($locale_name)" \
  "LC_ALL=$locale_name $MOLVEK_TEXT sort --order locale < $data > $out.molvek" \
  "LC_ALL=$locale_name sort -s $lf > $out.gnu"
rm -f "$out.molvek" "$out.gnu"
