#!/bin/sh
# Sets up everything on a fresh Debian 12 machine, builds, then plays the game or runs the tests.
#   ./tandem.sh play    build and start the game in a window
#   ./tandem.sh test    build with ASan and UBSan and run the whole test suite
set -eu
cd "$(dirname "$0")"

PACKAGES="build-essential cmake pkg-config ccache libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev \
libpng-dev libenet-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-comfortaa xvfb xdotool python3"

install_packages() {
  missing=""
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "installing:$missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
}

build() {
  dir="$1"; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

case "${1:-play}" in
  play)
    install_packages
    build build -DCMAKE_BUILD_TYPE=Release
    exec ./build/tandem
    ;;
  test)
    install_packages
    # One build with AddressSanitizer and UndefinedBehaviorSanitizer runs the whole suite.
    # -O1 with line tables only keeps the sanitised build quick; benchmarks build with `play`.
    # A unity build compiles the sources in batches, which halves the time of a clean build.
    build build-test -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DTANDEM_SANITIZE=ON \
      -DTANDEM_WERROR=ON -DTANDEM_BENCH=OFF -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16
    (cd build-test && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$(nproc)")
    ;;
  *)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
