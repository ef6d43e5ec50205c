#!/usr/bin/env bash
# Installs the Debian packages Ravelock needs. Safe to run again: packages already present are
# left alone and the package lists are refreshed at most once per run.
#   scripts/install-deps.sh          build and run the game
#   scripts/install-deps.sh --test   also what the tests need (Xvfb, xdotool, Mono's formatter, clang, clang-format)
set -euo pipefail

build_pkgs=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libglew-dev libimgui-dev libglm-dev libbullet-dev
  nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libcli11-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core libgl1-mesa-dri gnuplot-nox
)
test_pkgs=(xvfb xauth xdotool mono-mcs mono-runtime clang libclang-rt-14-dev clang-format)

want=("${build_pkgs[@]}")
case "${1:-}" in
  --test) want+=("${test_pkgs[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#want[@]} packages present"
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
