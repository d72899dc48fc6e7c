#!/usr/bin/env bash
# molvek-text read-file and write-file side by side with cat doing the same
# copy, on the same 100 MB CR LF file, in UTF-8 and in Windows-1252.
# usage: bench/compare_files.sh [SIZE_MB]   (build first: ./test or cmake --build --preset default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/compare_lib.sh"
mb=${1:-100}
utf8=$(bench_data "$mb" crlf lines)
# The same text as an old file from Windows holds it: é in one byte.
cp1252="${utf8%.txt}.cp1252.txt"
[ -s "$cp1252" ] || { sed 's/\xc3\xa9/\xe9/g' "$utf8" > "$cp1252.part" && mv "$cp1252.part" "$cp1252"; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT

for data in "$utf8" "$cp1252"; do
  kind=$([ "$data" = "$utf8" ] && echo utf8 || echo cp1252)
  compare "read-file ($kind)" "cat FILE > OUT" "$MOLVEK_TEXT read-file $data > $out" "cat $data > $out"
  compare "write-file ($kind)" "cat < FILE > OUT" "$MOLVEK_TEXT write-file $out < $data" "cat < $data > $out"
done

# An unchanged CR LF text comes back as it was.
"$MOLVEK_TEXT" read-file "$utf8" | cmp -s - "$utf8" || { echo "read-file changed the text" >&2; exit 1; }
"$MOLVEK_TEXT" write-file "$out" < "$utf8" && cmp -s "$out" "$utf8" || { echo "write-file changed the text" >&2; exit 1; }
