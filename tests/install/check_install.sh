#!/usr/bin/env bash
# Installs BUILD into a fresh prefix under TREE (cmake --install --prefix) and
# checks the installed tree: the files and links of installed_files.txt and
# nothing else, the pictures' formats and sizes, programs free of the build
# tree's paths, the desktop's validators' verdicts, and the desktop entry's
# Exec program started from the prefix's bin/ with a file argument. Fails on
# the first wrong verdict of each kind; skipped (77) when a validator is
# missing and all else held.
# usage: check_install.sh BUILD TREE
set -u
readonly SKIP=77
build=$(cd "${1:?build folder}" && pwd)
tree=${2:?scratch folder}
here=$(cd "$(dirname "$0")" && pwd)
prefix=$tree/prefix
failures=0
skipped=()

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$tree" && mkdir -p "$tree" || exit 1
cmake --install "$build" --prefix "$prefix" >"$tree/install.log" 2>&1 ||
  { cat "$tree/install.log"; echo "FAIL: cmake --install"; exit 1; }

# The tree: exactly the listed files and links.
grep -v '^#' "$here/installed_files.txt" >"$tree/expected"
(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | sort | while read -r path; do
  if [ -L "$path" ]; then echo "$path -> $(readlink "$path")"; else echo "$path"; fi
done) >"$tree/installed"
diff -u "$tree/expected" "$tree/installed" >"$tree/tree.diff" || { cat "$tree/tree.diff"; fail "the installed tree"; }

for program in MOLVEK Dirshow molvek-text; do
  [ "$(readlink -f "$prefix/bin/$program")" = "$(readlink -f "$prefix/lib/molvek/$program")" ] ||
    fail "bin/$program does not reach lib/molvek/$program"
  [ -x "$prefix/lib/molvek/$program" ] || fail "lib/molvek/$program is not executable"
  # Installed programs find their libraries in the system, not in the build tree.
  if readelf -d "$prefix/lib/molvek/$program" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "lib/molvek/$program keeps a run path into the build tree"
  fi
  if ldd "$prefix/lib/molvek/$program" | grep -q 'not found'; then fail "lib/molvek/$program: a library not found"; fi
done

# The pictures: the About box's ICO, a PNG of its own size in each folder, the SVG.
[ "$(od -An -tx1 -N4 "$prefix/lib/molvek/Im/Molvek.ico" | tr -d ' ')" = 00000100 ] ||
  fail "lib/molvek/Im/Molvek.ico is no icon file"
for png in "$prefix"/share/icons/hicolor/*x*/apps/molvek.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  header=$(od -An -tx1 -j12 -N12 "$png" | tr -d ' \n')  # IHDR, width, height
  printf -v want '49484452%08x%08x' "${size%x*}" "${size#*x}"
  [ "$header" = "$want" ] || fail "$png is no PNG of $size"
done
grep -q '<svg[^>]*' "$prefix/share/icons/hicolor/scalable/apps/molvek.svg" &&
  grep -q 'viewBox="0 0 48 48"' "$prefix/share/icons/hicolor/scalable/apps/molvek.svg" ||
  fail "scalable/apps/molvek.svg is no SVG of the 48 x 48 drawing"

# The manual pages: each of its program, at the project's version.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for page in molvek-text Dirshow; do
  head -n 5 "$prefix/share/man/man1/$page.1" | grep -qi "^\.TH \"*$page\"* .*$page $version" ||
    fail "share/man/man1/$page.1 has no title line for $page $version"
done
grep -qF 'count\-lines' "$prefix/share/man/man1/molvek-text.1" || fail "molvek-text.1 lists no operation"

# The desktop's own validators.
desktop=$prefix/share/applications/org.molvek.workbench.desktop
metainfo=$prefix/share/metainfo/org.molvek.workbench.metainfo.xml
if command -v desktop-file-validate >/dev/null; then
  verdict=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$verdict" ] ||
    { echo "$verdict"; fail "desktop-file-validate"; }
else
  skipped+=("no desktop-file-validate (Debian package desktop-file-utils)")
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$tree/appstream.log" 2>&1 ||
    { cat "$tree/appstream.log"; fail "appstreamcli validate"; }
else
  skipped+=("no appstreamcli (Debian package appstream)")
fi
grep -qx 'MimeType=text/plain;' "$desktop" || fail "the desktop entry does not take text/plain"
grep -q '<launchable type="desktop-id">org.molvek.workbench.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch the desktop entry"
grep -qx "Icon=molvek" "$desktop" || fail "the desktop entry's icon is not molvek"

# The command line the desktop makes of Exec: the program from the prefix's
# bin/ (as on PATH), with a file for %F. Still running after a few seconds
# means it started; an exit before that is a failure.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "MOLVEK %F" ] || fail "Exec is '$exec_line', not 'MOLVEK %F'"
program=$prefix/bin/${exec_line%% *}
if [ -x "$program" ]; then
  mkdir -p "$tree/home/config" "$tree/home/runtime" "$tree/work" && chmod 700 "$tree/home/runtime"
  printf 'one\ntwo\n' >"$tree/work/lines.txt"
  (cd "$tree/work" && HOME=$tree/home XDG_CONFIG_HOME=$tree/home/config XDG_RUNTIME_DIR=$tree/home/runtime \
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 PATH="$prefix/bin:$PATH" \
    timeout 4 "${exec_line%% *}" "$tree/work/lines.txt" >"$tree/start.log" 2>&1)
  status=$?
  [ "$status" -eq 124 ] || { cat "$tree/start.log"; fail "$program with a file ended with status $status at start"; }
else
  fail "Exec program $program is not installed"
fi
[ "$(printf 'abc' | "$prefix/bin/molvek-text" upper)" = ABC ] || fail "bin/molvek-text upper"

[ "$failures" -eq 0 ] || exit 1
if [ ${#skipped[@]} -gt 0 ]; then
  printf 'skipped: %s\n' "${skipped[@]}"
  exit "$SKIP"
fi
echo "ok: the installed tree in $prefix"
