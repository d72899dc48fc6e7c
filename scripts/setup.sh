# Sourced by ./run and ./test: the Debian packages each needs, and the steps
# that install the missing ones, configure a build tree once and build it
# incrementally. Everything but the programs' own output goes to stderr.
set -euo pipefail

MOLVEK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
MOLVEK_BUILD="$MOLVEK_ROOT/build"
MOLVEK_WINDOWS_BUILD="$MOLVEK_ROOT/build-windows"
MOLVEK_FUZZ_BUILD="$MOLVEK_ROOT/build-fuzz"

# What building and starting the programs needs.
MOLVEK_RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config libpcre2-dev libicu-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqscintilla2-qt6-dev
  fonts-urw-base35
)
# And what the tests need: GoogleTest, Google Benchmark, clang-format, the
# manual pages' help2man, the desktop's validators, the package's dpkg-dev,
# for the Windows leg the cross compiler, GoogleTest's sources and Wine, and
# for the fuzz leg clang with libFuzzer and the sanitizers' run-time.
MOLVEK_TEST_PACKAGES=(
  "${MOLVEK_RUN_PACKAGES[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  help2man desktop-file-utils appstream dpkg-dev
  g++-mingw-w64-x86-64-posix wine64 googletest
  clang-14 libclang-rt-14-dev
)

molvek_install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Configures build/ (preset default) unless it is ready: with tests when $1 is
# ON, for the programs only when it is OFF. A tree that has the tests builds
# the programs too, so only ON ever configures a tree again.
molvek_configure() {
  local testing=$1
  cd "$MOLVEK_ROOT"
  if [ -f "$MOLVEK_BUILD/build.ninja" ]; then
    [ "$testing" = OFF ] && return 0
    grep -qx 'BUILD_TESTING:BOOL=ON' "$MOLVEK_BUILD/CMakeCache.txt" && return 0
  fi
  cmake --preset default -DBUILD_TESTING="$testing" >&2
}

# Builds build/: the given targets, or everything.
molvek_build() {
  cd "$MOLVEK_ROOT"
  cmake --build --preset default "$@" >&2
}

# The Windows leg needs the cross compiler and GoogleTest's sources.
molvek_windows_leg_missing() {
  command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    { echo "no mingw-w64 cross compiler (Debian package g++-mingw-w64-x86-64-posix)"; return 0; }
  [ -f /usr/src/googletest/CMakeLists.txt ] ||
    { echo "no GoogleTest sources in /usr/src/googletest (Debian package googletest)"; return 0; }
  return 1
}

# Configures build-windows/ (preset windows) once, then builds it. A tree made
# before the preset named Wine as its emulator is configured again.
molvek_build_windows() {
  cd "$MOLVEK_ROOT"
  if [ ! -f "$MOLVEK_WINDOWS_BUILD/build.ninja" ] ||
     ! grep -q '^CMAKE_CROSSCOMPILING_EMULATOR:' "$MOLVEK_WINDOWS_BUILD/CMakeCache.txt"; then
    cmake --preset windows >&2
  fi
  cmake --build --preset windows >&2
}

# The fuzz tree needs clang 14 and its libFuzzer.
molvek_fuzz_missing() {
  command -v clang++-14 >/dev/null || { echo "no clang++-14 (Debian package clang-14)"; return 0; }
  local runtime
  runtime=$(clang++-14 -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a
  [ -f "$runtime" ] || { echo "no libFuzzer (Debian package libclang-rt-14-dev)"; return 0; }
  return 1
}

# Configures build-fuzz/ (preset fuzz) once, then builds it.
molvek_build_fuzz() {
  cd "$MOLVEK_ROOT"
  [ -f "$MOLVEK_FUZZ_BUILD/build.ninja" ] || cmake --preset fuzz >&2
  cmake --build --preset fuzz >&2
}
