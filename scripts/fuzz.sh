#!/usr/bin/env bash
# Builds the libFuzzer harnesses (Clang 16, ASan + UBSan + libFuzzer, in build/fuzz) and fuzzes
# one harness, or all of them one after another, for a long time.
#
#   bash scripts/fuzz.sh                      # every harness, 60 s each
#   bash scripts/fuzz.sh fuzz_nrbf_timers 600 # one harness, 10 minutes
#
# Each run starts from the committed corpus (tests/fuzz/corpus/<name>/, read only) and keeps
# what it finds in a scratch corpus outside the repository ($FUZZ_SCRATCH, default
# ${TMPDIR:-/tmp}/snowsling-fuzz/<name>), so long runs build on each other. A crash leaves its
# input in that folder as crash-*; copy it into the corpus folder with a telling name once the
# fault is mended, so the test command replays it. Extra arguments after the seconds go to
# libFuzzer (-jobs=4, -dict=..., -max_len=...). SNOWSLING_JOBS caps the cores the build uses.
set -euo pipefail
cd "$(dirname "$0")/.."

target="${1:-all}"
seconds="${2:-60}"
shift $(( $# < 2 ? $# : 2 ))

bash scripts/install-deps.sh

build_dir=build/fuzz
cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_C_COMPILER=clang-16 \
  -DSNOWSLING_SANITIZE=ON \
  -DSNOWSLING_FUZZ=ON \
  -DSNOWSLING_BUILD_TESTS=OFF \
  -DSNOWSLING_BUILD_BENCH=OFF >/dev/null

mapfile -t harnesses < <(cd tests/fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
if [ "$target" != "all" ]; then
  if [[ ! " ${harnesses[*]} " =~ " $target " ]]; then
    echo "fuzz: no harness $target; harnesses: ${harnesses[*]}" >&2
    exit 2
  fi
  harnesses=("$target")
fi
cmake --build "$build_dir" --parallel "${SNOWSLING_JOBS:-$(nproc)}" --target "${harnesses[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
scratch_root="${FUZZ_SCRATCH:-${TMPDIR:-/tmp}/snowsling-fuzz}"
for harness in "${harnesses[@]}"; do
  corpus="${harness#fuzz_}"
  scratch="$scratch_root/$corpus"
  mkdir -p "$scratch"
  echo "fuzz: $harness for ${seconds}s (new inputs and crashes in $scratch)"
  "$build_dir/tests/fuzz/$harness" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix="$scratch/" "$@" "$scratch" "tests/fuzz/corpus/$corpus"
done
