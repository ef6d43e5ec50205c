#!/usr/bin/env bash
# Encode and decode of the board save (60 points of 6 parts) through our codec and through the
# platform's binary formatter (Mono), side by side in one run: the figures and ratios of encode, of
# decode and of the two together.
#   bench/compare-formatter.sh [BUILD_DIR]     (default: build)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
for tool in mcs mono; do
  command -v "$tool" >/dev/null || { echo "compare-formatter: $tool is missing (scripts/install-deps.sh --test)" >&2; exit 1; }
done
[ -f "$build/CMakeCache.txt" ] || { echo "compare-formatter: $build is not a configured build folder" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cmake --build "$build" --target nrbf_bench >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log" >&2; exit 1; }
mcs -nologo -main:FormatterBench -out:"$tmp/Ravelock.exe" \
  "$root/tests/nrbf_interop/Records.cs" "$root/tests/nrbf_interop/Interop.cs" "$root/bench/FormatterBench.cs"

ours="$("$build/bench/nrbf_bench" --benchmark_filter='^BM_MainSaveLoad(Encode|Decode)$' \
  --benchmark_min_time=2 --benchmark_format=csv 2>/dev/null)"
theirs="$(mono "$tmp/Ravelock.exe")"

# CSV rows: name,iterations,real_time,cpu_time,time_unit,...
ns_of() {
  echo "$ours" | awk -F, -v name="\"$1\"" '$1 == name {
    t = $4; u = $5
    if (u == "us") t *= 1000; else if (u == "ms") t *= 1000000
    printf "%.0f", t }'
}
enc_ours="$(ns_of BM_MainSaveLoadEncode)"
dec_ours="$(ns_of BM_MainSaveLoadDecode)"
enc_theirs="$(echo "$theirs" | awk '$1 == "encode_ns" { print $2 }')"
dec_theirs="$(echo "$theirs" | awk '$1 == "decode_ns" { print $2 }')"
bytes="$(echo "$theirs" | awk '$1 == "bytes" { print $2 }')"

echo "MainSaveLoad, 60 points of 6 parts ($bytes bytes)"
printf '%-8s %14s %18s %8s\n' "" "ours (ns)" "formatter (ns)" "ratio"
printf '%-8s %14s %18s %7.1fx\n' encode "$enc_ours" "$enc_theirs" "$(awk -v a="$enc_theirs" -v b="$enc_ours" 'BEGIN { print a / b }')"
printf '%-8s %14s %18s %7.1fx\n' decode "$dec_ours" "$dec_theirs" "$(awk -v a="$dec_theirs" -v b="$dec_ours" 'BEGIN { print a / b }')"
printf '%-8s %14s %18s %7.1fx\n' both "$((enc_ours + dec_ours))" "$((enc_theirs + dec_theirs))" \
  "$(awk -v a="$((enc_theirs + dec_theirs))" -v b="$((enc_ours + dec_ours))" 'BEGIN { print a / b }')"
