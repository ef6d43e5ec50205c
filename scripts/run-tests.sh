#!/usr/bin/env bash
# Checks the formatting, builds everything and runs every test: the unit and end-to-end tests
# through CTest, then a short fuzzing run of the save reader. Installs what the tests need first.
#   scripts/run-tests.sh             release build in build/
#   scripts/run-tests.sh --sanitize  debug build with address and undefined sanitizers in build-asan/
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
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja "${cmake_args[@]}"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
if [ -x scripts/fuzz-nrbf.sh ]; then
  scripts/fuzz-nrbf.sh 60
fi
echo "run-tests: all passed"
