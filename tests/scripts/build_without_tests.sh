#!/usr/bin/env bash
# Configures and builds SOURCE in TREE as a packager would, without tests
# (BUILD_TESTING=OFF) and with GoogleTest, Google Benchmark and QtTest hidden
# from find_package, then checks that the three programs and the files beside
# them are there and that no test was registered.
# usage: build_without_tests.sh SOURCE TREE [BUILD_TYPE]
set -u
source_dir=${1:?source folder}
tree=${2:?build folder}
build_type=${3:-Release}
programs=(MOLVEK Dirshow molvek-text)

fail() { echo "FAIL: $*"; exit 1; }

# Programs left by an earlier run must not pass for this one's.
for program in "${programs[@]}"; do rm -f "$tree/bin/$program"; done

cmake -S "$source_dir" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON >"$tree.configure.log" 2>&1 ||
  { cat "$tree.configure.log"; fail "configuring with BUILD_TESTING=OFF"; }
cmake --build "$tree" --target molvek_programs --parallel 4 || fail "building molvek_programs"

for program in "${programs[@]}"; do
  [ -x "$tree/bin/$program" ] || fail "no program $tree/bin/$program"
done
for file in Info.txt Im/Molvek.ico; do
  [ -f "$tree/bin/$file" ] || fail "no $file beside the programs"
done
tests=$(ctest --test-dir "$tree" -N | grep -c "Test *#") || true
[ "$tests" -eq 0 ] || fail "$tests tests registered with BUILD_TESTING=OFF"
echo "ok: ${programs[*]} built in $tree without tests"
