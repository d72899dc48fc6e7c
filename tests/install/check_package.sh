#!/usr/bin/env bash
# Builds the Debian package of BUILD (cpack -G DEB, into TREE) and reads it:
# its name molvek_<version>_<arch>.deb, the control fields (Depends as
# dpkg-shlibdeps found them, with the Qt Widgets, QScintilla and ICU libraries),
# and its file list: the files and links of installed_files.txt under /usr,
# owned by root, and nothing else. Needs no root. Skipped (77) without
# dpkg-deb or dpkg-shlibdeps (Debian package dpkg-dev).
# usage: check_package.sh BUILD TREE CPACK
set -u
readonly SKIP=77
build=$(cd "${1:?build folder}" && pwd)
tree=${2:?scratch folder}
cpack=${3:-cpack}
here=$(cd "$(dirname "$0")" && pwd)
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in dpkg-deb dpkg-shlibdeps dpkg; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (Debian package dpkg-dev)"; exit "$SKIP"; }
done
rm -rf "$tree" && mkdir -p "$tree" || exit 1
(cd "$tree" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tree") >"$tree/cpack.log" 2>&1 ||
  { cat "$tree/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$tree/molvek_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$tree"; echo "FAIL: no $(basename "$deb")"; exit 1; }

# The control data.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = molvek ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)', not $arch"
[ "$(field Section)" = editors ] || fail "Section is '$(field Section)'"
field Maintainer | grep -qE '^[^<]+ <[^>]+>$' || fail "Maintainer '$(field Maintainer)' is no name <address>"
description=$(field Description)
[ "$(printf '%s\n' "$description" | head -n 1)" = "workbench of exact transforms for plain text" ] &&
  [ "$(printf '%s\n' "$description" | wc -l)" -gt 1 ] && ! printf '%s\n' "$description" | grep -q ';' ||
  { printf '%s\n' "$description"; fail "Description is no summary line and a long text"; }
depends=$(field Depends)
echo "Depends: $depends"
for library in libc6 'libstdc\+\+6' 'libicu[0-9]+' libqt6core6 libqt6gui6 libqt6widgets6 'libqscintilla2-qt6-[0-9]+' qt6-qpa-plugins; do
  printf '%s\n' "$depends" | tr ',' '\n' | grep -qE "^ *$library( |$)" || fail "Depends lacks $library"
done

# The file list: dpkg-deb -c shows "MODE OWNER/GROUP SIZE DATE TIME PATH [-> TARGET]".
dpkg-deb -c "$deb" >"$tree/contents"
grep -v '^#' "$here/installed_files.txt" | sed 's|^|usr/|' >"$tree/expected"
awk '$1 !~ /^d/ { path = $6; sub(/^\.\//, "", path); line = path;
                  if ($7 == "->") line = line " -> " $8; print line }' "$tree/contents" | sort >"$tree/packaged"
diff -u "$tree/expected" "$tree/packaged" >"$tree/contents.diff" || { cat "$tree/contents.diff"; fail "the package's files"; }
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$tree/contents" || fail "files not owned by root"
awk '$6 ~ /lib\/molvek\/(MOLVEK|Dirshow|molvek-text)$/ && $1 !~ /^-rwxr-xr-x/ { print; bad = 1 } END { exit bad }' \
  "$tree/contents" || fail "a program is not mode 0755"

[ "$failures" -eq 0 ] || exit 1
echo "ok: $(basename "$deb"), $(wc -l <"$tree/packaged") files"
