#!/usr/bin/env bash
# Builds the NRBF reader's libFuzzer target with clang (address and undefined-behaviour
# sanitizers), seeds it with the game's save records written by our own writer, and fuzzes for
# SECONDS (default 60). Exits non-zero when the fuzzer finds a crash; the input is kept under
# build-fuzz/artifacts/. FUZZ_FORK=N runs N worker processes.
#   scripts/fuzz-nrbf.sh 60
set -euo pipefail

secs="${1:-60}"
case "$secs" in
  ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${FUZZ_DIR:-$root/build-fuzz}"
command -v clang++ >/dev/null || { echo "fuzz-nrbf: clang++ is missing (scripts/install-deps.sh --test)" >&2; exit 1; }
mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts"
# Binaries of this run only: another run sharing the corpus must not swap them under our workers.
bin="$(mktemp -d "$out/bin.XXXXXX")"
trap 'rm -rf "$bin"' EXIT

srcs=()
for f in "$root"/nrbf/*.cpp; do
  case "$f" in *_test.cpp) ;; *) srcs+=("$f") ;; esac
done

echo "fuzz-nrbf: building in $out"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "${srcs[@]}" "$root/nrbf/fuzz/nrbf_reader_fuzz.cpp" -o "$bin/nrbf_reader_fuzz"
clang++ -std=c++20 -O1 -I"$root" "${srcs[@]}" "$root/core/cref_save_reference.cpp" \
  "$root/scripts/fuzz/nrbf_seed_writer.cpp" -o "$bin/nrbf_seed_writer"
"$bin/nrbf_seed_writer" "$out/seeds"

fork=()
[ -n "${FUZZ_FORK:-}" ] && fork=("-fork=$FUZZ_FORK")
echo "fuzz-nrbf: fuzzing for ${secs}s"
"$bin/nrbf_reader_fuzz" "${fork[@]}" -max_total_time="$secs" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -dict="$root/scripts/fuzz/nrbf.dict" -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
  "$out/corpus" "$out/seeds"
echo "fuzz-nrbf: no crash in ${secs}s"
