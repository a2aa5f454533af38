#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds twice side by side and runs every
# test of both builds. Exits non-zero on any failure.
#  - build/sanitize: GCC with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors;
#  - build/clang: Clang 16 with the same sanitizers and warnings, plus the libFuzzer harnesses,
#    each of which fuzzes for a few seconds from its committed corpus as a test of its own.
# SNOWSLING_JOBS caps the cores used (default: all), for machines shared with others.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# Formatting first: it takes a second and names the files to fix.
bash scripts/format.sh

gcc_dir=build/sanitize
clang_dir=build/clang
cmake -S . -B "$gcc_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DSNOWSLING_SANITIZE=ON \
  -DWARNINGS_AS_ERRORS=ON \
  -DSNOWSLING_BUILD_BENCH=OFF
cmake -S . -B "$clang_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_C_COMPILER=clang-16 \
  -DSNOWSLING_SANITIZE=ON \
  -DSNOWSLING_FUZZ=ON \
  -DWARNINGS_AS_ERRORS=ON \
  -DSNOWSLING_BUILD_BENCH=OFF

# Both builds at once, each with half the cores; each build's output goes to its log, shown
# when it fails.
cores="${SNOWSLING_JOBS:-$(nproc)}"
jobs=$(( (cores + 1) / 2 ))
cmake --build "$gcc_dir" --parallel "$jobs" >"$gcc_dir/build.log" 2>&1 &
gcc_build=$!
cmake --build "$clang_dir" --parallel "$jobs" >"$clang_dir/build.log" 2>&1 &
clang_build=$!
failed=0
for build in "$gcc_build:$gcc_dir" "$clang_build:$clang_dir"; do
  if ! wait "${build%%:*}"; then
    cat "${build#*:}/build.log"
    echo "test: the build in ${build#*:} failed (log above: ${build#*:}/build.log)" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$gcc_dir" --output-on-failure --parallel "$cores" --timeout 600
ctest --test-dir "$clang_dir" --output-on-failure --parallel "$cores" --timeout 600
