#!/usr/bin/env bash
# Checks the formatting, builds everything and runs every test: the unit and end-to-end tests
# through CTest, then a short fuzzing run of the save reader. Installs what the tests need first.
#   scripts/run-tests.sh             release build in build/
#   scripts/run-tests.sh --sanitize  debug build with address and undefined sanitizers in build-asan/
# RAVELOCK_JOBS=N limits the build and the tests to N jobs (default: every processor). The
# fuzzer's progress goes to <build>/fuzz.log; the output keeps one line of it.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "${1:-}" in
  --sanitize) build=build-asan; cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DRAVELOCK_SANITIZE=ON -DRAVELOCK_BENCH=OFF) ;;
  "") ;;
  *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac

scripts/install-deps.sh --test
scripts/check-format.sh
jobs="${RAVELOCK_JOBS:-$(nproc)}"
case "$jobs" in
  ''|*[!0-9]*|0) echo "run-tests: RAVELOCK_JOBS must be a whole number above 0, not \"$jobs\"" >&2; exit 2 ;;
esac
cmake -S . -B "$build" -G Ninja "${cmake_args[@]}"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
# A skipped test says why in its output; show each reason, not just the count.
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $3 }
  /: Skipped$/ { getline reason; print "run-tests: skipped " name ": " reason }
' "$build/Testing/Temporary/LastTest.log" | sort -u
if [ -x scripts/fuzz-nrbf.sh ]; then
  log="$build/fuzz.log"
  if ! scripts/fuzz-nrbf.sh 60 >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "run-tests: the fuzzer failed; full log in $log" >&2
    exit 1
  fi
  runs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -n 1 || true)
  echo "run-tests: fuzzer: ${runs:-finished}, no crash (full log in $log)"
fi
echo "run-tests: all passed"
