#!/bin/sh
# The online soak, not part of the tests: builds tandem_online_soak optimised in build-soak and plays
# the shipped levels online in one process (an in-memory link at a 150 ms round trip, 5 % loss each
# way) at nice 19, with every frame's hash on both sides compared with a local run.
#   tools/online_soak.sh [--frames N] [--seed S]
# Defaults: 36000 frames (ten minutes of game time) shared out over the shipped levels.
# Prints one line per level (ms per frame for both sides, rollbacks, the deepest) and PASS or FAIL.
set -eu
cd "$(dirname "$0")/.."
BUILD=${TANDEM_SOAK_BUILD:-build-soak}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTANDEM_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"${JOBS:-2}" --target tandem_online_soak gamedata >&2
nice -n 19 "$BUILD/tandem_online_soak" --data "$BUILD/gamedata" "$@"
