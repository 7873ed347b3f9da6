#!/bin/sh
# The soak run, not part of the tests: builds tandem_soak optimised in build-soak and plays a scene
# headless at nice 19 with random input for both players, on a copy of the game data.
#   tools/soak.sh [--level PATH | --pile BOXES] [--frames N] [--seed S] [--every N]
# Defaults: levels\world_1.lvl for 216000 frames (one hour of game time), a sample every 3600.
# Prints one line per sample (frame, resident KB, ms per frame, table sizes) and PASS or FAIL.
set -eu
cd "$(dirname "$0")/.."
BUILD=${TANDEM_SOAK_BUILD:-build-soak}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTANDEM_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"${JOBS:-2}" --target tandem_soak gamedata >&2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cp -r "$BUILD/gamedata/." "$data/"
nice -n 19 "$BUILD/tandem_soak" --data "$data" "$@"
