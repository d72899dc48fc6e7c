# Sourced by ./run and ./test: installs the Debian packages that are missing,
# then configures (once) and builds (incrementally) the default preset.
set -euo pipefail

MOLVEK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
MOLVEK_BUILD="$MOLVEK_ROOT/build"

MOLVEK_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-urw-base35
  g++-mingw-w64-x86-64-posix wine64 googletest
)

molvek_install_packages() {
  local missing=()
  local p
  for p in "${MOLVEK_PACKAGES[@]}"; do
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

molvek_build() {
  cd "$MOLVEK_ROOT"
  if [ ! -f "$MOLVEK_BUILD/build.ninja" ]; then
    cmake --preset default >&2
  fi
  cmake --build --preset default >&2
}

molvek_install_packages
molvek_build
