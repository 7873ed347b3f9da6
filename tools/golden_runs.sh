#!/bin/sh
# Plays a fixed set of headless runs and keeps their dumps and screenshots, so that a change meant
# to alter no behaviour can be checked byte for byte:
#   tools/golden_runs.sh BUILD_DIR OUT_DIR      play the set with BUILD_DIR/tandem into OUT_DIR
#   tools/golden_runs.sh compare DIR_A DIR_B    list the files that differ (exit 1 if any)
# The set: world_1 to world_5 played from their kept solutions for 600 frames, the flat test level
# for 300 frames with a few keys, and the menu for 300 frames.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)

if [ "$1" = compare ]; then
  status=0
  for f in "$2"/*; do
    name=$(basename "$f")
    if ! cmp -s "$f" "$3/$name"; then echo "differs: $name"; status=1; fi
  done
  [ "$status" = 0 ] && echo "all $(ls "$2" | wc -l) files identical"
  exit "$status"
fi

BUILD=$(cd "$1" && pwd)
OUT=$2
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Every run starts from a fresh copy of the game data, so no run sees another's settings or progress.
fresh() {
  rm -rf "$WORK/data"
  cp -r "$BUILD/gamedata" "$WORK/data"
  cp -r "$ROOT/tests/data/levels/test" "$WORK/data/levels/test"
}

for n in 1 2 3 4 5; do
  fresh
  "$BUILD/tandem" --headless --data "$WORK/data" --level "levels\\world_$n.lvl" \
    --input "$ROOT/data/solutions/world_$n.rec" --frames 600 \
    --dump "$OUT/world_$n.json" --screenshot "$OUT/world_$n.png" >/dev/null
done

cat >"$WORK/flat.txt" <<'KEYS'
seed 7
20 key down 205
90 key up 205
100 key down 200
104 key up 200
KEYS
fresh
"$BUILD/tandem" --headless --data "$WORK/data" --level "levels\\test\\flat.lvl" \
  --input "$WORK/flat.txt" --frames 300 --dump "$OUT/flat.json" --screenshot "$OUT/flat.png" >/dev/null

fresh
"$BUILD/tandem" --headless --data "$WORK/data" --menu --seed 3 --frames 300 \
  --dump "$OUT/menu.json" --screenshot "$OUT/menu.png" >/dev/null
echo "wrote $(ls "$OUT" | wc -l) files to $OUT"
