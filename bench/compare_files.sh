#!/usr/bin/env bash
# molvek-text read-file and write-file on a generated 100 MB text, side by
# side with cat doing the same copy, in the same run. Prints the median time
# of each and the ratio (target: at most 3).
#
#   bench/compare_files.sh [BUILD_DIR]      SIZE_MB=100 RUNS=7 by default
set -euo pipefail

build=${1:-"$(dirname "$0")/../build"}
tool="$build/bin/molvek-text"
size_mb=${SIZE_MB:-100}
runs=${RUNS:-7}
[ -x "$tool" ] || { echo "no $tool: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CR LF lines of words, some with accented letters: UTF-8, and the same
# text in Windows-1252 (the bytes that Linux files from Windows hold).
awk -v bytes=$((size_mb * 1024 * 1024)) 'BEGIN {
  srand(7); split("alpha beta gamma delta caf\303\251 na\303\257ve 12345 xxxxxxxxxxxx", w, " ");
  n = 0;
  while (n < bytes) {
    line = ""; k = 1 + int(rand() * 12);
    for (i = 0; i < k; i++) line = line (i ? " " : "") w[1 + int(rand() * 8)];
    printf "%s\r\n", line; n += length(line) + 2;
  }
}' > "$work/utf8.txt"
sed 's/\xc3\xa9/\xe9/g; s/\xc3\xaf/\xef/g' "$work/utf8.txt" > "$work/cp1252.txt"

# Median wall time of a command, in seconds.
median() {
  local times=() t0 t1
  for ((r = 0; r < runs; r++)); do
    t0=$EPOCHREALTIME
    "$@"
    t1=$EPOCHREALTIME
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

cat_copy() { cat "$1" > "$work/out"; }
cat_stdin() { cat < "$1" > "$work/out"; }
read_file() { "$tool" read-file "$1" > "$work/out"; }
write_file() { "$tool" write-file "$work/out" < "$1"; }

report() {  # name, peer time, our time
  awk -v name="$1" -v peer="$2" -v ours="$3" \
    'BEGIN { printf "%-34s cat %.3f s   molvek-text %.3f s   ratio %.2f\n", name, peer, ours, ours / peer }'
}

echo "$(du -m "$work/utf8.txt" | cut -f1) MB, median of $runs runs"
for file in utf8 cp1252; do
  peer=$(median cat_copy "$work/$file.txt")
  ours=$(median read_file "$work/$file.txt")
  report "read-file ($file)" "$peer" "$ours"
  peer=$(median cat_stdin "$work/$file.txt")
  ours=$(median write_file "$work/$file.txt")
  report "write-file ($file)" "$peer" "$ours"
done

# The results are what they should be: an unchanged CR LF text comes back as it was.
"$tool" read-file "$work/utf8.txt" | cmp -s - "$work/utf8.txt" || { echo "read-file changed the text" >&2; exit 1; }
"$tool" write-file "$work/out" < "$work/utf8.txt" && cmp -s "$work/out" "$work/utf8.txt" ||
  { echo "write-file changed the text" >&2; exit 1; }
